/*
 * Edits the player's options through the COptions object the front end holds. Activate reads the
 * current settings into it, and ShowSettings puts them into the list buttons. Left and right on a
 * video or sound choice only mark the options dirty and enable Apply and Cancel. On Apply,
 * StoreSettings reads the list buttons back and ApplyOptions puts them into effect. The three
 * volumes go straight to the audio system as they change, and activating a choice moves the focus
 * down a fixed column.
 */
#include "optionsscreen.h"

#include "coreaudio.h"
#include "game.h"
#include "options.h"
#include "pagehost.h"
#include "screentexts.h"
#include "uilistbutton.h"

namespace
{
// A missing list button reads as selection 0.
uint32_t Selection(int32_t controlId)
{
    const auto* list = FindScreenControl<CUIListButton>(controlId);
    return list != nullptr ? list->GetSelection() : 0;
}

// Negative selections are clamped to 0 before the unsigned store.
void Select(int32_t controlId, int32_t selection)
{
    if (auto* list = FindScreenControl<CUIListButton>(controlId))
        list->SetSelection(static_cast<uint32_t>(selection < 0 ? 0 : selection));
}

// Activating a choice moves on down the column.
struct CNextFocus
{
    int32_t m_control;
    int32_t m_next;
};
// Activating the control in the left column moves the focus to the one on the right. Music Volume
// has its own case in OnActivate, and Voice Volume has no entry, so its focus stays where it is.
constexpr CNextFocus kNextFocus[] = {
    {COptionsScreen::OPTIONS_SCREEN_SIZE, COptionsScreen::OPTIONS_FULLSCREEN},
    {COptionsScreen::OPTIONS_FULLSCREEN, COptionsScreen::OPTIONS_TEXTURES},
    {COptionsScreen::OPTIONS_TEXTURES, COptionsScreen::OPTIONS_COLOUR},
    {COptionsScreen::OPTIONS_COLOUR, COptionsScreen::OPTIONS_SOUND},
    {COptionsScreen::OPTIONS_SOUND, COptionsScreen::OPTIONS_EFFECTS_VOLUME},
    {COptionsScreen::OPTIONS_EFFECTS_VOLUME, COptionsScreen::OPTIONS_MUSIC_VOLUME},
};

// The controls that take left, right and back input: ids 14002 to 14007, plus Screen Size and
// Voice Volume, which lie outside that range.
bool IsChoice(int32_t controlId)
{
    return (controlId >= COptionsScreen::OPTIONS_FULLSCREEN && controlId <= COptionsScreen::OPTIONS_MUSIC_VOLUME) ||
           controlId == COptionsScreen::OPTIONS_SCREEN_SIZE || controlId == COptionsScreen::OPTIONS_VOICE_VOLUME;
}
} // namespace

COptions& COptionsScreen::Options()
{
    return m_frontEnd.GetPlayerOptions();
}

void COptionsScreen::Load()
{
    LoadLayout(kLayout);
    m_rootWindow = FindControl(SCREEN_OPTIONS);
    ShowControl(SCREEN_OPTIONS, false);
}

void COptionsScreen::Activate()
{
    ShowControl(SCREEN_OPTIONS, true);
    InstallEvents();
    Focus(OPTIONS_SCREEN_SIZE);
    // The list buttons show the current settings on each visit, and Apply and Cancel stay disabled
    // until a choice changes.
    Options().ReadCurrentSettings();
    ShowSettings();
    EnableApply(false);
    StartInputGuard();
    if (CGame* game = GetGame())
        game->ShowFrontEndBackground(true);
}

void COptionsScreen::Deactivate()
{
    CScreen::Deactivate();
    if (CGame* game = GetGame())
        game->ShowFrontEndBackground(false);
}

void COptionsScreen::EnableApply(bool enable)
{
    EnableControl(OPTIONS_APPLY, enable);
    EnableControl(OPTIONS_CANCEL, enable);
}

void COptionsScreen::ShowSettings()
{
    const COptions& options = Options();
    Select(OPTIONS_FULLSCREEN, options.m_fullscreen ? 1 : 0);
    Select(OPTIONS_SCREEN_SIZE, options.m_largeScreen ? 1 : 0);
    Select(OPTIONS_TEXTURES, options.m_hiQualityTextures ? 1 : 0);
    Select(OPTIONS_COLOUR, options.m_colourBits == 32 ? 1 : 0);
    // Selection 0 means no sound; otherwise the selection is the frequency id plus 1, so id 2
    // shows as selection 3.
    Select(OPTIONS_SOUND, options.m_audioDisabled ? 0 : options.m_outputFrequencyId + 1);
    // When audio is off, the volumes are disabled and left unset.
    for (int32_t id : {OPTIONS_EFFECTS_VOLUME, OPTIONS_VOICE_VOLUME, OPTIONS_MUSIC_VOLUME})
        EnableControl(id, !options.m_audioDisabled);
    if (options.m_audioDisabled)
        return;
    int32_t level = 0;
    if (g_pAudio != nullptr)
    {
        // The effects and voice levels come from the audio system, while the music level comes
        // from the stored options.
        g_pAudio->GetFxVolume(level);
        Select(OPTIONS_EFFECTS_VOLUME, level);
        g_pAudio->GetVoiceVolume(level);
        Select(OPTIONS_VOICE_VOLUME, level);
    }
    Select(OPTIONS_MUSIC_VOLUME, m_frontEnd.GetPlayerOptions().GetMusic().m_musicLevel);
}

void COptionsScreen::StoreSettings()
{
    COptions& options = Options();
    options.m_fullscreen = Selection(OPTIONS_FULLSCREEN) == 1;
    options.m_largeScreen = Selection(OPTIONS_SCREEN_SIZE) == 1;
    options.m_hiQualityTextures = Selection(OPTIONS_TEXTURES) == 1;
    options.m_colourBits = Selection(OPTIONS_COLOUR) == 1 ? 32 : 16;
    // The reverse of ShowSettings: selection 3 gives frequency id 2, and selection 0 turns audio
    // off while keeping the old id.
    const uint32_t sound = Selection(OPTIONS_SOUND);
    options.m_audioDisabled = sound == 0;
    if (sound != 0)
        options.m_outputFrequencyId = static_cast<int32_t>(sound) - 1;
}

void COptionsScreen::OnEvent(int32_t controlId, int32_t event, int32_t param)
{
    if (event == UI_EVENT_ACTIVATE)
    {
        OnActivate(controlId);
        return;
    }
    // Any other input is handled only for the choice controls.
    if (event != UI_EVENT_INPUT || !IsChoice(controlId))
        return;
    if (param == UI_ACTION_BACK)
    {
        const CUIControl* back = GetControl(OPTIONS_BACK);
        if (back != nullptr && back->IsEnabled())
            Focus(OPTIONS_BACK);
    }
    else if (param == UI_ACTION_LEFT || param == UI_ACTION_RIGHT)
    {
        OnLeftRight(controlId);
    }
}

void COptionsScreen::OnActivate(int32_t controlId)
{
    COptions& options = Options();
    switch (controlId)
    {
    case OPTIONS_BACK:
        ShowControl(SCREEN_OPTIONS, false);
        m_frontEnd.SetScreen(ScreenIndex(SCREEN_MAIN_MENU));
        if (CGame* game = GetGame())
            game->ShowFrontEndBackground(false);
        return;
    case OPTIONS_CONTROLS:
        ShowControl(SCREEN_OPTIONS, false);
        m_frontEnd.SetScreen(ScreenIndex(SCREEN_CONTROLS));
        return;
    case OPTIONS_APPLY:
        // There is nothing to apply when no video or sound choice has changed since the last Apply
        // or Cancel.
        if (!options.m_videoDirty && !options.m_audioDirty)
            return;
        StoreSettings();
        options.ApplyOptions();
        ShowSettings();
        EnableApply(false);
        Focus(OPTIONS_BACK);
        if (m_frontEnd.IsGameInProgress())
            if (CGame* game = GetGame())
                if (CGameHud* hud = game->GetHud())
                    hud->SetVisible(false);
        StartInputGuard();
        return;
    case OPTIONS_CANCEL:
        // Cancel drops the pending changes and rereads the settings, so the list buttons go back
        // to what is in force.
        options.m_videoDirty = false;
        options.m_audioDirty = false;
        options.ReadCurrentSettings();
        ShowSettings();
        EnableApply(false);
        Focus(OPTIONS_BACK);
        return;
    case OPTIONS_MUSIC_VOLUME:
    {
        const CUIControl* apply = GetControl(OPTIONS_APPLY);
        // Music Volume is last in the column: focus moves on to Apply when a change is pending,
        // and to Controls otherwise.
        Focus(apply != nullptr && apply->IsEnabled() ? OPTIONS_APPLY : OPTIONS_CONTROLS);
        return;
    }
    default:
        for (const CNextFocus& next : kNextFocus)
            if (next.m_control == controlId)
                Focus(next.m_next);
        return;
    }
}

void COptionsScreen::OnLeftRight(int32_t controlId)
{
    COptions& options = Options();
    switch (controlId)
    {
    case OPTIONS_SCREEN_SIZE:
    case OPTIONS_FULLSCREEN:
    case OPTIONS_TEXTURES:
    case OPTIONS_COLOUR:
        // Video and sound choices are only marked dirty here; StoreSettings reads their values
        // from the list buttons at Apply.
        options.m_videoDirty = true;
        EnableApply(true);
        break;
    case OPTIONS_SOUND:
        options.m_audioDirty = true;
        EnableApply(true);
        break;
    case OPTIONS_EFFECTS_VOLUME:
        // The volumes take effect at once and need no Apply.
        if (g_pAudio != nullptr)
            g_pAudio->SetFxVolume(static_cast<int32_t>(Selection(controlId)));
        break;
    case OPTIONS_MUSIC_VOLUME:
    {
        const int32_t level = static_cast<int32_t>(Selection(controlId));
        if (g_pAudio != nullptr)
            g_pAudio->SetMusicVolume(level);
        // The music level is also stored in the options, which is where ShowSettings reads it
        // from.
        options.GetMusic().m_musicLevel = level;
        break;
    }
    case OPTIONS_VOICE_VOLUME:
        if (g_pAudio != nullptr)
            g_pAudio->SetVoiceVolume(static_cast<int32_t>(Selection(controlId)));
        break;
    default: break;
    }
}
