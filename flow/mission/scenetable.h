// The table of scenes: every cinematic of the game, from the start-up logo to the endings, and
// every animated backdrop behind a front-end screen. Callers name a scene by its index here;
// the mission controller plays it.
#pragma once

#include <cstdint>

struct CSceneDef
{
    // The ".cas" file, relative to the working folder; null for a reserved entry.
    const char* m_file;
    // Sprite layers added to the cinematic when it is first loaded for a scene with the offset.
    int32_t m_layerOffset;
    // While it plays, the world is not updated and the user interface gets no keys.
    bool m_stopsWorld;
    // Repeats for ever: it neither ends by itself nor can be skipped.
    bool m_looping;
    // Every text is drawn centred on the middle of the screen.
    bool m_centreTexts;
};

constexpr int32_t kNumScenes = 27;
enum : int32_t
{
    SCENE_LOGO = 0,
    SCENE_INTRO = 2,
    // The backdrops, the bridge and the menu's still hold nothing up: scenes 10 to 22.
    SCENE_FIRST_NONBLOCKING = 10,
    SCENE_LAST_NONBLOCKING = 22,
    // The ship select and ship construct screens' backdrop.
    SCENE_STAR_BAY = 20,
};

// Null for an index outside the table or a reserved entry.
const CSceneDef* GetSceneDef(int32_t index);
