// A sprite manager started on a recording renderer (800 x 600, OpenGL's vertex order unless a
// test sets the half-pixel flag), with sheets written to a temporary folder and loaded, and
// the console the manager logs to.
#pragma once

#include "console.h"
#include "recordingrenderer.h"
#include "spritemanager.h"
#include "spritesheetwriter.h"
#include "tempfolder.h"
#include "tgaloader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Writes the sheet's file; false when it cannot be encoded or written.
inline bool WriteSheetFile(const std::string& path, const CSpriteSheetSource& source)
{
    std::vector<uint8_t> bytes;
    if (!EncodeSpriteSheet(source, bytes))
        return false;
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// Draws the sprite layers with a real renderer and reads them back through a screenshot, taken as
// the game takes one: asked for at a frame's start, when OpenGL writes the frame about to be
// drawn and Direct3D the one just shown; the scene is drawn twice, so both see it.
inline bool CaptureSpriteFrame(CRenderer& renderer, CSpriteManager& manager, const std::string& path, int32_t& width,
                               int32_t& height, std::unique_ptr<uint32_t[]>& pixels)
{
    for (int frame = 0; frame < 2; ++frame)
    {
        renderer.StartFrame();
        if (frame == 1 && !renderer.SaveScreenshot(path.c_str()))
            return false;
        renderer.BeginScene();
        manager.Render();
        renderer.EndScene();
    }
    return LoadTGA(path.c_str(), width, height, pixels);
}

// Places a sprite, on a frame, white and unscaled.
inline void PlaceSprite(CRenderSprite& sprite, float x, float y, int32_t frame = 0)
{
    sprite.m_x = x;
    sprite.m_y = y;
    sprite.m_frame = frame;
    sprite.m_colour = 0xFFFFFFFFu;
    sprite.m_scaleX = 1.0f;
    sprite.m_scaleY = 1.0f;
}

// A shown sprite placed so, in a layer or in a group; null (with a failure) when none is made.
inline CRenderSprite* AddShownSprite(CSpriteManager& manager, int32_t layer, SpriteSheetHandle sheet, float x,
                                     float y, int32_t frame = 0)
{
    CRenderSprite* sprite = nullptr;
    EXPECT_TRUE(manager.CreateSprite(layer, sheet, sprite));
    if (sprite == nullptr)
        return nullptr;
    PlaceSprite(*sprite, x, y, frame);
    sprite->SetVisible(true);
    return sprite;
}

inline CRenderSprite* AddShownGroupSprite(CSpriteManager& manager, CSpriteGroup* group, SpriteSheetHandle sheet,
                                          float x, float y, int32_t frame = 0)
{
    CRenderSprite* sprite = nullptr;
    EXPECT_TRUE(manager.CreateGroupSprite(group, sheet, sprite));
    if (sprite == nullptr)
        return nullptr;
    PlaceSprite(*sprite, x, y, frame);
    sprite->SetVisible(true);
    return sprite;
}

class CSpriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previousConsole = g_pConsole;
        g_pConsole = &m_console;
        m_renderer.m_vars.width = 800;
        m_renderer.m_vars.height = 600;
        ASSERT_TRUE(m_manager.Initialise(&m_renderer));
    }
    void TearDown() override
    {
        m_manager.Shutdown();
        g_pConsole = m_previousConsole;
    }

    // Writes a sheet of raw pages (each page's pixels all the page's number plus one, opaque)
    // and returns its path.
    std::string WriteSheet(const std::string& name, uint32_t blend, int32_t frameWidth, int32_t frameHeight,
                           const std::vector<std::pair<int32_t, int32_t>>& pages,
                           const std::vector<CSheetFramePlace>& frames)
    {
        CSpriteSheetSource source;
        source.m_blendMode = blend;
        source.m_frameWidth = frameWidth;
        source.m_frameHeight = frameHeight;
        for (const auto& size : pages)
        {
            CSheetPage page;
            page.m_width = size.first;
            page.m_height = size.second;
            page.m_pixels.assign(static_cast<size_t>(size.first) * static_cast<size_t>(size.second),
                                 0xFF000000u | static_cast<uint32_t>(source.m_pages.size() + 1));
            source.m_pages.push_back(page);
        }
        source.m_frames = frames;
        const std::string path = m_folder.File(name);
        EXPECT_TRUE(WriteSheetFile(path, source));
        return path;
    }

    // One page of 64 x 64 with four 32 x 32 frames.
    SpriteSheetHandle LoadSheet(const std::string& name, uint32_t blend = 2)
    {
        const std::string path = WriteSheet(name, blend, 32, 32, {{64, 64}},
                                            {{0, 0.0f, 0.0f}, {0, 0.0f, 0.5f}, {0, 0.5f, 0.0f}, {0, 0.5f, 0.5f}});
        SpriteSheetHandle handle = -1;
        EXPECT_TRUE(m_manager.LoadDefinition(path.c_str(), false, handle));
        return handle;
    }

    CRenderSprite* Shown(int32_t layer, SpriteSheetHandle sheet, float x, float y, int32_t frame = 0)
    {
        return AddShownSprite(m_manager, layer, sheet, x, y, frame);
    }

    std::string LastConsoleLine() const
    {
        return m_console.GetNumLines() > 0 ? m_console.GetLine(m_console.GetNumLines() - 1) : "";
    }

    // In the working folder: the data the tests write names its sheets as the game's data does.
    CTempFolder m_folder{CTempFolder::Place::WorkingFolder};
    CConsole m_console;
    CConsole* m_previousConsole = nullptr;
    CRecordingRenderer m_renderer;
    CSpriteManager m_manager;
};
