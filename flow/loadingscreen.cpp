#include "loadingscreen.h"

#include "application.h"
#include "appservices.h"
#include "clock.h"
#include "fontinterface.h"
#include "renderer.h"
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
    // The manager the sprite and the sheet belong to: a manager that has gone took them along.
    CSpriteManager* m_pManager = nullptr;
    SpriteSheetHandle m_sheet = -1;
    CRenderSprite* m_pSprite = nullptr;
    uint32_t m_shownAt = 0;
};

CLoadingScreen s_loading;

bool OwnsPicture()
{
    return s_loading.m_pSprite != nullptr && s_loading.m_pManager == g_pSpriteManager;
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

void LoadPicture(CSpriteManager& sprites)
{
    SpriteSheetHandle sheet = -1;
    // Without its sheet the loading screen is a black frame: nothing to fail start-up over.
    if (!sprites.LoadDefinition(kLoadingSheet, true, sheet))
        return;
    CRenderSprite* sprite = nullptr;
    if (!sprites.CreateSprite(kLoadingLayer, sheet, sprite))
    {
        sprites.ReleaseDefinition(sheet);
        return;
    }
    sprite->SetScreenScaled();
    s_loading.m_pManager = &sprites;
    s_loading.m_sheet = sheet;
    s_loading.m_pSprite = sprite;
}
} // namespace

void ShowLoadingScreen(bool firstTime)
{
    CSpriteManager* sprites = g_pSpriteManager;
    if (firstTime && sprites != nullptr)
    {
        ReleaseLoadingScreen();
        LoadPicture(*sprites);
    }
    if (OwnsPicture())
    {
        CRenderSprite& sprite = *s_loading.m_pSprite;
        sprite.m_frame = 0;
        sprite.m_x = kLoadingX;
        sprite.m_y = kLoadingY;
        sprite.m_scaleX = 1.0f;
        sprite.m_scaleY = 1.0f;
        sprite.m_colour = 0xFFFFFFFFu;
        sprite.SetVisible(true);
    }
    if (CShellUIManager* ui = GetUIManager())
        while (ui->ShowMouseCursor(false) > 0)
        {
        }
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
    s_loading.m_shownAt = GetClock().GetMilliseconds();
}

void HideLoadingScreen()
{
    CClock& clock = GetClock();
    const uint32_t shownFor = clock.GetMilliseconds() - s_loading.m_shownAt;
    if (shownFor < kMinimumShowMs)
        clock.Sleep(kMinimumShowMs - shownFor);
    if (OwnsPicture())
        s_loading.m_pSprite->SetVisible(false);
    if (CShellUIManager* ui = GetUIManager())
        ui->ShowMouseCursor(true);
}

void ReleaseLoadingScreen()
{
    if (s_loading.m_pManager != nullptr && s_loading.m_pManager == g_pSpriteManager)
    {
        s_loading.m_pManager->DeleteSprite(s_loading.m_pSprite);
        s_loading.m_pManager->ReleaseDefinition(s_loading.m_sheet);
    }
    s_loading = CLoadingScreen();
}
