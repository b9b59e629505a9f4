// Every cinematic of the scene table, as the build made it, played by the real program headless:
// each loads and binds with the sheets, sounds and texts it names, the dead screen's endings are
// long enough for the frames the dead screen holds, and each shows a picture of its own (a frame
// of each, taken as a still, differs from every other's).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "animationmanager.h"
#include "headlessprogram.h"
#include "frontend.h"
#include "game.h"
#include "mainmenuscreen.h"
#include "menuflow.h"
#include "missioncontroller.h"
#include "playservices.h"
#include "renderer.h"
#include "screenshothook.h"
#include "scenetable.h"
#include "tgaloader.h"

namespace
{
// A scene and the frame of it that is looked at; the least frames it must have.
struct CSceneCase
{
    int32_t m_index;
    int32_t m_frame;
    uint32_t m_minFrames;
};
const CSceneCase kCases[] = {
    {SCENE_LOGO, 100, 2}, {SCENE_INTRO, 120, 2}, {3, 40, 2},   {4, 90, 2},   {5, 90, 2},   {6, 90, 2},
    {7, 90, 2},           {8, 90, 2},            {10, 10, 2},  {11, 0, 2},   {12, 0, 2},   {13, 0, 2},
    {14, 0, 2},           {15, 0, 2},            {16, 0, 2},   {17, 0, 2},   {18, 20, 2},  {19, 20, 2},
    {20, 20, 2},          {21, 20, 2},           {22, 20, 2},  {23, 259, 260}, {24, 100, 101}, {25, 100, 101},
    {26, 100, 101},
};

// A picture reduced to 20 x 15 blocks of their mean red, green and blue.
using CThumbnail = std::vector<float>;

CThumbnail Reduce(const uint32_t* pixels, int32_t width, int32_t height)
{
    CThumbnail blocks(20 * 15 * 3, 0.0f);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            const size_t block = (static_cast<size_t>(y * 15 / height) * 20 + x * 20 / width) * 3;
            for (int32_t channel = 0; channel < 3; ++channel)
                blocks[block + channel] += static_cast<float>((p >> (16 - 8 * channel)) & 0xFF);
        }
    const float perBlock = static_cast<float>(width / 20) * static_cast<float>(height / 15);
    for (float& block : blocks)
        block /= perBlock;
    return blocks;
}


float Difference(const CThumbnail& a, const CThumbnail& b)
{
    float sum = 0.0f;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::fabs(a[i] - b[i]);
    return sum / static_cast<float>(a.size());
}

using ScenesHeadlessTest = CHeadlessProgramTest;
} // namespace

TEST_F(ScenesHeadlessTest, EverySceneOfTheTablePlaysAPictureOfItsOwn)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(ShowMainMenu());
    // The menu steps aside: only the scenes are drawn.
    FindMainMenu()->Deactivate();
    CMissionController* missions = FindMissionController();
    ASSERT_NE(missions, nullptr);

    std::vector<CThumbnail> thumbnails;
    for (const CSceneCase& c : kCases)
    {
        SCOPED_TRACE(c.m_index);
        const CSceneDef* scene = GetSceneDef(c.m_index);
        ASSERT_NE(scene, nullptr);
        missions->PlayScene(c.m_index, true, c.m_frame);
        ASSERT_TRUE(missions->IsScenePlaying()) << scene->m_file;
        CAnimationManager& player = missions->GetScenePlayer();
        const int32_t slot = player.FindAnimation(scene->m_file);
        ASSERT_NE(slot, -1);
        EXPECT_GE(player.GetFrameCount(static_cast<uint32_t>(slot)), c.m_minFrames) << scene->m_file;

        int32_t width = 0;
        int32_t height = 0;
        const std::unique_ptr<uint32_t[]> pixels = Shot("scene" + std::to_string(c.m_index) + ".tga", width, height);
        ASSERT_NE(pixels, nullptr);
        thumbnails.push_back(Reduce(pixels.get(), width, height));
        // Something is drawn: no scene is a black screen.
        int32_t lit = 0;
        for (int32_t i = 0; i < width * height; ++i)
            lit += std::max({(pixels[i] >> 16) & 0xFF, (pixels[i] >> 8) & 0xFF, pixels[i] & 0xFF}) > 0x60 ? 1 : 0;
        EXPECT_GT(lit, width * height / 200) << scene->m_file;
        missions->StopScene();
    }
    for (size_t a = 0; a < thumbnails.size(); ++a)
        for (size_t b = a + 1; b < thumbnails.size(); ++b)
            EXPECT_GT(Difference(thumbnails[a], thumbnails[b]), 1.5f)
                << "scenes " << kCases[a].m_index << " and " << kCases[b].m_index << " look alike";
    AppShutdown();
}
