#include "loadingscreen.h"

#include "application.h"
#include "appservices.h"
#include "clock.h"
#include "fontinterface.h"
#include "renderer.h"
#include "screen.h"
#include "rendersprite.h"
#include "spritedef.h"
#include "spriteinstance.h"
#include "spritemanager.h"
#include "stringtable.h"
#include "widestring.h"

namespace
{
constexpr const char* kLoadingSheet = "data/frontend/loading.spr";
constexpr int32_t kLoadingLayer = 19;
// Where the picture's centre lies on the virtual screen.
constexpr float kLoadingX = 300.0f;
constexpr float kLoadingY = 240.0f;
constexpr uint32_t kMinimumShowMs = 2000;
// "Loading...", drawn in the user interface's first font with its right edge at x 415.
constexpr StringHandle kCaptionText = 0x7A000004;
constexpr int32_t kCaptionRight = 415;
constexpr int32_t kCaptionY = 290;

struct CLoadingScreen
{
    // Declared after the definition it points into, so that it goes first.
    CSpriteDef m_def;
    CSpriteInstance m_picture;
    uint32_t m_shownAt = 0;
};

// Made on first use, so that the picture does not ask the game's clock during static start-up.
CLoadingScreen& GetLoadingScreen()
{
    static CLoadingScreen s_loading;
    return s_loading;
}

// Until the user interface has loaded its fonts there is nothing to write the caption with.
void DrawCaption()
{
    CTextFont* font = GetFontInterface().GetFont(0);
    const CWideString* text = nullptr;
    if (font == nullptr || g_pStringTable == nullptr || !g_pStringTable->GetString(kCaptionText, text))
        return;
    int32_t width = 0;
    font->GetStringWidthW(text->GetBuffer(), width);
    font->DrawStringW(kCaptionRight - width, kCaptionY, 0.0f, text->GetBuffer(), 0xFFFFFFFFu, -1);
}

// Without its sheet the loading screen is a black frame: nothing to fail start-up over.
void LoadPicture(CLoadingScreen& loading)
{
    loading.m_def.LoadFile(kLoadingSheet, true);
    loading.m_picture.Create(&loading.m_def, kLoadingLayer);
    if (CRenderSprite* sprite = loading.m_picture.GetRenderSprite())
        sprite->SetScreenScaled();
}
} // namespace

void ShowLoadingScreen(bool firstTime)
{
    CLoadingScreen& loading = GetLoadingScreen();
    CSpriteManager* sprites = g_pSpriteManager;
    if (firstTime && sprites != nullptr)
    {
        ReleaseLoadingScreen();
        LoadPicture(loading);
    }
    loading.m_picture.SetPosition(CVector2(kLoadingX, kLoadingY), 1.0f, 1.0f);
    if (CRenderSprite* sprite = loading.m_picture.GetRenderSprite())
    {
        sprite->m_frame = 0;
        sprite->m_scaleX = 1.0f;
        sprite->m_scaleY = 1.0f;
        sprite->m_colour = 0xFFFFFFFFu;
    }
    loading.m_picture.Show();
    HideMouseCursor();
    if (sprites != nullptr)
        sprites->SetScroll(0, 0);
    if (g_pRenderer != nullptr)
    {
        g_pRenderer->BeginScene();
        if (g_pRenderer->IsDeviceReady())
        {
            if (sprites != nullptr)
                sprites->Render();
            DrawCaption();
        }
        g_pRenderer->EndScene();
    }
    loading.m_shownAt = GetClock().GetMilliseconds();
}

void HideLoadingScreen()
{
    CLoadingScreen& loading = GetLoadingScreen();
    CClock& clock = GetClock();
    const uint32_t shownFor = clock.GetMilliseconds() - loading.m_shownAt;
    if (shownFor < kMinimumShowMs)
        clock.Sleep(kMinimumShowMs - shownFor);
    loading.m_picture.Hide();
    if (CShellUIManager* ui = GetUIManager())
        ui->ShowMouseCursor(true);
}

void ReleaseLoadingScreen()
{
    CLoadingScreen& loading = GetLoadingScreen();
    loading.m_picture.Release();
    loading.m_def.Release();
}
