/*
 * Packs the fields of one stored asteroid into a single word and reads them back with masks and
 * shifts. Each setter clears and rewrites only its own bits, so the fields can be set in any
 * order.
 */
#include "sectorobjectrecord.h"

#include <cmath>

namespace
{

// Maps a float coordinate onto the 12-bit field. For example, 3.7 gives 3 and 5000 gives 4095.
uint32_t ToCoordinate(float value)
{
    // NaN and negatives go to 0, anything past the field to its top; truncation toward zero.
    if (!(value > 0.0f))
        return 0;
    if (value >= static_cast<float>(CSectorObjectRecord::kMaxCoordinate))
        return CSectorObjectRecord::kMaxCoordinate;
    return static_cast<uint32_t>(value);
}

} // namespace

void CSectorObjectRecord::SetLive(bool live)
{
    m_packed = live ? (m_packed | 1u) : (m_packed & ~1u);
}

void CSectorObjectRecord::SetKind(int32_t kind)
{
    m_packed = (m_packed & ~0x1Eu) | ((static_cast<uint32_t>(kind) << 1) & 0x1Eu);
}

void CSectorObjectRecord::SetVariant(int32_t variant)
{
    m_packed = (m_packed & ~0x60u) | ((static_cast<uint32_t>(variant) << 5) & 0x60u);
}

void CSectorObjectRecord::SetPosition(const CVector2& position)
{
    // The low byte (live, kind, variant and the reserved bit) is kept and both coordinates are
    // replaced; x = 100 shifted by 20 lands in bits 20 to 31.
    m_packed = (m_packed & 0x000000FFu) | (ToCoordinate(position.x) << 20) | (ToCoordinate(position.y) << 8);
}

CVector2 CSectorObjectRecord::GetPosition() const
{
    CVector2 position;
    position.x = static_cast<float>((m_packed & 0xFFF00000u) >> 20);
    position.y = static_cast<float>((m_packed & 0x000FFF00u) >> 8);
    return position;
}

bool CSectorObjectRecord::IsUsable(int32_t worldWidth) const
{
    if (GetKind() > kMaxRecordedKind)
        return false;
    const CVector2 position = GetPosition();
    // Positions come back as whole numbers, so a world width of 1000 accepts 0 to 999 on each
    // axis.
    return position.x < static_cast<float>(worldWidth) && position.y < static_cast<float>(worldWidth);
}
