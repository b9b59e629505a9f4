// The keys of a cinematic's tracks and the track that holds them. Every property of a cinematic
// item (a sprite's position, a sound's volume...) is a track: keys in strictly increasing frame
// order, the first at frame 0, each giving its value from its own frame until the next key's.
// Nothing is interpolated. While the item plays, a cursor marks the key in force.
//
// In a ".cas" file a track is its key count followed by the keys, each its frame and then its
// values, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bytereader.h"
#include "file.h"
#include "mathutil.h"

// POS: a position on the virtual 640 x 480 screen (y down); the first key's z is the layer.
struct CAnimPosKey
{
    static constexpr size_t kBytes = 16;
    uint32_t m_frame = 0;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;

    bool ReadValues(CByteReader& reader)
    {
        return reader.ReadFloat(m_x) && reader.ReadFloat(m_y) && reader.ReadFloat(m_z);
    }
    bool WriteValues(CFileBase& file) const
    {
        return file.WriteFloat(m_x) && file.WriteFloat(m_y) && file.WriteFloat(m_z);
    }
};

// ROT: the render sprite's angle in radians.
struct CAnimAngleKey
{
    static constexpr size_t kBytes = 8;
    uint32_t m_frame = 0;
    float m_angle = 0.0f;

    bool ReadValues(CByteReader& reader) { return reader.ReadFloat(m_angle); }
    bool WriteValues(CFileBase& file) const { return file.WriteFloat(m_angle); }
};

// SCA: the scale on both axes.
struct CAnimScaleKey
{
    static constexpr size_t kBytes = 12;
    uint32_t m_frame = 0;
    float m_x = 1.0f;
    float m_y = 1.0f;

    bool ReadValues(CByteReader& reader) { return reader.ReadFloat(m_x) && reader.ReadFloat(m_y); }
    bool WriteValues(CFileBase& file) const { return file.WriteFloat(m_x) && file.WriteFloat(m_y); }
};

// COL: alpha, red, green and blue, 0 to 255 each, rounded into a 0xAARRGGBB colour.
struct CAnimColourKey
{
    static constexpr size_t kBytes = 20;
    uint32_t m_frame = 0;
    float m_c[4] = {};

    bool ReadValues(CByteReader& reader)
    {
        return reader.ReadFloat(m_c[0]) && reader.ReadFloat(m_c[1]) && reader.ReadFloat(m_c[2]) &&
               reader.ReadFloat(m_c[3]);
    }
    bool WriteValues(CFileBase& file) const
    {
        return file.WriteFloat(m_c[0]) && file.WriteFloat(m_c[1]) && file.WriteFloat(m_c[2]) &&
               file.WriteFloat(m_c[3]);
    }
    float GetAlpha() const { return m_c[0]; }
    // 0xAARRGGBB: each value rounded to the nearest integer (halves to even) and held to
    // 0-255, so no value spills into its neighbour's byte.
    uint32_t GetColour() const
    {
        uint32_t colour = 0;
        for (float value : m_c)
        {
            const int rounded = FloatToInt(value);
            colour = colour << 8 | static_cast<uint32_t>(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
        }
        return colour;
    }
};

// FRA (frame of the sheet), VIS (shown unless 0) and SET (a sound on while its low byte is set).
struct CAnimUIntKey
{
    static constexpr size_t kBytes = 8;
    uint32_t m_frame = 0;
    uint32_t m_value = 0;

    bool ReadValues(CByteReader& reader) { return reader.ReadUInt(m_value); }
    bool WriteValues(CFileBase& file) const { return file.WriteUInt(m_value); }
};

// VOL (0 to 1) and PAN (-1 left to 1 right).
struct CAnimFloatKey
{
    static constexpr size_t kBytes = 8;
    uint32_t m_frame = 0;
    float m_value = 0.0f;

    bool ReadValues(CByteReader& reader) { return reader.ReadFloat(m_value); }
    bool WriteValues(CFileBase& file) const { return file.WriteFloat(m_value); }
};

template <class Key> class CCasTrack
{
public:
    // Refuses an empty track, a first key after frame 0 and keys out of frame order: the
    // cursors rely on all three. The count is checked against the bytes left before anything
    // is allocated.
    bool Read(CByteReader& reader)
    {
        uint32_t count = 0;
        if (!reader.ReadUInt(count) || count == 0 || count > reader.Remaining() / Key::kBytes)
            return false;
        std::vector<Key> keys(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            Key& key = keys[i];
            if (!reader.ReadUInt(key.m_frame) || !key.ReadValues(reader))
                return false;
            if (i == 0 ? key.m_frame != 0 : key.m_frame <= keys[i - 1].m_frame)
                return false;
        }
        m_keys = std::move(keys);
        m_cursor = 0;
        return true;
    }
    bool Write(CFileBase& file) const
    {
        if (!file.WriteUInt(static_cast<uint32_t>(m_keys.size())))
            return false;
        for (const Key& key : m_keys)
            if (!file.WriteUInt(key.m_frame) || !key.WriteValues(file))
                return false;
        return true;
    }

    // The key in force; a default key for a track that has none (only a track still being
    // built can be empty).
    const Key& GetCurrent() const
    {
        static const Key kNone{};
        return m_keys.empty() ? kNone : m_keys[m_cursor];
    }
    void Rewind() { m_cursor = 0; }
    // The item's frame has moved on to frame: the next key takes over when it starts there.
    void Advance(uint32_t frame)
    {
        if (m_cursor + 1 < m_keys.size() && m_keys[m_cursor + 1].m_frame == frame)
            ++m_cursor;
    }
    // The frame the next key starts at, when that lies after the given frame; otherwise the
    // largest frame: the last key is in force, or the item has played past the end of its range
    // and its cursors no longer move.
    uint32_t GetNextKeyFrame(uint32_t after) const
    {
        return m_cursor + 1 < m_keys.size() && m_keys[m_cursor + 1].m_frame > after ? m_keys[m_cursor + 1].m_frame
                                                                                    : UINT32_MAX;
    }

    std::vector<Key>& GetKeys() { return m_keys; }
    const std::vector<Key>& GetKeys() const { return m_keys; }

private:
    std::vector<Key> m_keys;
    size_t m_cursor = 0;
};
