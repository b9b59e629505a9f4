#include "missioncontroller.h"

#include <cstdio>

#include "animationmanager.h"
#include "appservices.h"
#include "console.h"
#include "conversationmanager.h"
#include "file.h"
#include "fontinterface.h"
#include "game.h"
#include "missiongameplay.h"
#include "missionrecord.h"
#include "overlaytext.h"
#include "pagehost.h"
#include "runningservices.h"
#include "screenwindows.h"
#include "stringtable.h"
#include "uialertbox.h"
#include "uimanager.h"
#include "worldinterface.h"

namespace
{
constexpr int32_t kObjectiveFont = 0;
constexpr int32_t kObjectiveX = 2;
constexpr int32_t kObjectiveY = 455;
// The objective of the docked ship's equipment pod.
constexpr StringHandle kPodHintText = 0xA1000005;


// The objective of a tutorial step as the player sees it: in play, in the front end, and in the
// sub-states that show another text. 0 for none.
struct CObjective
{
    int32_t m_step;
    StringHandle m_text;
    // Another text in these sub-states (-1: none).
    int32_t m_subStateA;
    int32_t m_subStateB;
    StringHandle m_subStateText;
    bool m_playOnly;
    // In the front end, this text instead (0: the same rule as in play).
    StringHandle m_frontEndText;
};
constexpr CObjective kObjectives[] = {
    {1, 0x47000003, -1, -1, 0, false, 0},
    {2, 0x41000005, -1, -1, 0, false, 0},
    {3, 0x8C000005, 2, 4, 0x8A000003, false, 0},
    {4, 0x6A000003, -1, -1, 0, false, 0},
    {5, 0x11000007, -1, -1, 0, false, 0},
    {7, 0x42000006, 5, -1, 0x17000005, false, 0},
    {9, 0x69000003, -1, -1, 0, false, 0},
    {10, 0x8F000002, -1, -1, 0, true, 0},
    {21, 0x6C000003, -1, -1, 0, false, 0},
    {22, 0xA2000003, 3, -1, 0x44000005, true, 0},
    {23, 0xA4000003, -1, -1, 0, false, 0x6F000003},
    {24, 0x89000003, -1, -1, 0, false, 0},
    {25, 0xF4000005, -1, -1, 0, false, 0},
    {26, 0xF2000004, -1, -1, 0, false, 0},
    {27, 0x8C000006, -1, -1, 0, false, 0},
};

// The text of the step's objective now; 0 for none.
StringHandle ObjectiveFor(int32_t step, int32_t subState, bool inPlay)
{
    for (const CObjective& objective : kObjectives)
    {
        if (objective.m_step != step)
            continue;
        if (objective.m_subStateText != 0 && (subState == objective.m_subStateA || subState == objective.m_subStateB))
            return objective.m_subStateText;
        if (!inPlay && objective.m_frontEndText != 0)
            return objective.m_frontEndText;
        if (objective.m_playOnly && !inPlay)
            return 0;
        return objective.m_text;
    }
    return 0;
}

void DrawHandle(StringHandle handle)
{
    CTextFont* font = GetFontInterface().GetFont(kObjectiveFont);
    const CWideString* text = nullptr;
    if (font != nullptr && g_pStringTable != nullptr && g_pStringTable->GetString(handle, text))
        DrawOverlayText(*font, kObjectiveX, kObjectiveY, text->GetBuffer(), 0xFFFFFFFFu);
}

// The controller whose chat window is open: the chat's events reach it whatever user data the
// reporting control carries (the screen below keeps its own).
CMissionController* g_pChatOwner = nullptr;
} // namespace

CMissionController* FindMissionController()
{
    CGame* game = GetGame();
    return game != nullptr ? dynamic_cast<CMissionController*>(game->GetMissionController()) : nullptr;
}

CMissionController::CMissionController()
    : m_pPlay(std::make_unique<CGameMissionPlay>()), m_pScenePlayer(std::make_unique<CAnimationManager>())
{
    m_events.Subscribe(*this);
}

CMissionController::~CMissionController()
{
    if (g_pChatOwner == this)
        g_pChatOwner = nullptr;
    if (CShellConversations* conversations = GetConversations())
        conversations->FreeAll();
}

void CMissionController::Reset()
{
    m_state = CMissionState();
    m_skipGuardTime = 0;
    m_objectiveShown = false;
    m_chatEndPending = false;
    m_waitedConversation = -1;
    m_waitedChatWindow.clear();
    m_nextChatTime = 0;
    m_chatObject = kNoObjectId;
}

bool CMissionController::IsControlEnabled(ShipControl control)
{
    return IsShipControlPermitted(m_state.m_permissions, control);
}

void CMissionController::Update()
{
    UpdateScene();
    AcceptChatEnd();
    if (IsQuickGame() || IsSurvivalGame())
        return;
    // The events of the zone just left do not carry over into the next.
    CGame* game = GetGame();
    CGameWorld* world = game != nullptr ? game->GetZoneManager() : nullptr;
    const int32_t zone = world != nullptr ? world->GetCurrentZone() : m_lastZone;
    if (zone != m_lastZone)
    {
        m_lastZone = zone;
        m_state.m_alienChat.m_wormSeen = false;
        m_state.m_alienChat.m_wormSeenInZone = false;
        m_state.m_alienStation.m_ownMothershipEvent = false;
        m_state.m_bossChat.m_bossRevealEvent = false;
    }
    if (m_state.m_mode == MISSION_MODE_TUTORIAL)
        UpdateTutorial();
    else if (m_state.m_mode == MISSION_MODE_STORY)
        UpdateChatEvents();
}

void CMissionController::PreloadChats()
{
    CShellConversations* conversations = GetConversations();
    if (conversations == nullptr)
        return;
    int32_t loaded = 0;
    char path[64];
    for (int32_t chat = 0; chat < kTutorialChats; ++chat)
    {
        std::snprintf(path, sizeof path, "data\\chat\\tutorial%i.txt", static_cast<int>(chat));
        loaded += conversations->Load(chat, path) ? 1 : 0;
    }
    for (int32_t chat = kFirstStoryChat; chat <= kLastStoryChat; ++chat)
    {
        std::snprintf(path, sizeof path, "data\\chat\\ingame%i.txt", static_cast<int>(chat));
        loaded += conversations->Load(chat - kStoryChatSlotShift, path) ? 1 : 0;
    }
    const int32_t all = kTutorialChats + kLastStoryChat - kFirstStoryChat + 1;
    if (loaded < all && g_pConsole != nullptr)
        g_pConsole->Print("Chats: %i of %i loaded; the others' slots stay empty", static_cast<int>(loaded),
                          static_cast<int>(all));
}

bool CMissionController::WriteSection(CFileBase& file)
{
    uint8_t record[kMissionRecordSize] = {};
    WriteMissionRecord(m_state, record);
    return file.Write(record, kMissionRecordSize);
}

bool CMissionController::ReadSection(CFileBase& file)
{
    uint8_t record[kMissionRecordSize] = {};
    uint32_t read = 0;
    if (!file.Read(record, kMissionRecordSize, &read) || read != kMissionRecordSize)
        return false;
    if (!ReadMissionRecord(record, m_state))
        return false;
    // A chat that was under way starts again from its beginning.
    m_objectiveShown = false;
    m_waitedConversation = -1;
    m_waitedChatWindow.clear();
    m_nextChatTime = 0;
    m_chatObject = kNoObjectId;
    return true;
}

void CMissionController::OpenChatWindow(const char* layoutPath)
{
    CUIManager* ui = g_pUIManager;
    if (ui == nullptr)
        return;
    if (CPageHost* frontEnd = FindPageHost())
        frontEnd->GetScreenWindows().LoadLayout(layoutPath, this);
    else
        ui->LoadLayout(layoutPath, this);
    UIHandle window = kNoHandle;
    UIHandle alert = kNoHandle;
    if (!ui->FindHandle(kChatWindowId, window) || !ui->FindHandle(kChatAlertId, alert))
    {
        // A chat layout without its window or alert box has nothing to read: the chat is over.
        if (g_pConsole != nullptr)
            g_pConsole->Print("Chat layout %s has no window %i with an alert box %i", layoutPath,
                              static_cast<int>(kChatWindowId), static_cast<int>(kChatAlertId));
        if (window != kNoHandle)
        {
            m_chatWindow = window;
            CloseChatWindow();
        }
        return;
    }
    m_chatWindow = window;
    ui->GetControl(window)->SetVisible(true);
    m_savedEventCallback = ui->GetEventCallback();
    m_state.m_chatWindowDone = false;
    m_chatEndPending = false;
    g_pChatOwner = this;
    ui->SetEventCallback(&CMissionController::ChatCallback);
    if (auto* box = dynamic_cast<CUIAlertBox*>(ui->GetControl(alert)))
        box->Show();
    else
        ui->GetControl(alert)->SetVisible(true);
}

void CMissionController::ChatCallback(void*, int32_t controlId, int32_t event, int32_t)
{
    // Everything else is swallowed: the screen below hears nothing while the window is open.
    if (g_pChatOwner != nullptr && controlId == kChatAlertId && event == UI_EVENT_ACTIVATE)
    {
        g_pChatOwner->m_chatEndPending = true;
        g_pChatOwner->AcceptChatEnd();
    }
}

void CMissionController::AcceptChatEnd()
{
    // A dismissal that came too soon after the previous chat's end is taken once its time has
    // come: the alert box has hidden itself and nothing else would end the window.
    if (!m_chatEndPending || m_state.m_chatWindowDone)
        return;
    CGame* game = GetGame();
    const uint32_t now = game != nullptr ? game->GetGameTime() : 0;
    if (static_cast<int32_t>(now - m_chatAcceptTime) < 0)
        return;
    m_chatEndPending = false;
    m_state.m_chatWindowDone = true;
    m_chatAcceptTime = now + kChatAcceptMs;
    if (g_pUIManager != nullptr)
        g_pUIManager->SetEventCallback(m_savedEventCallback);
    if (g_pChatOwner == this)
        g_pChatOwner = nullptr;
}

void CMissionController::CloseChatWindow()
{
    CUIManager* ui = g_pUIManager;
    if (ui == nullptr)
        return;
    UIHandle window = kNoHandle;
    if (!ui->FindHandle(kChatWindowId, window))
        return;
    ui->GetControl(window)->SetVisible(false);
    if (CPageHost* frontEnd = FindPageHost())
        frontEnd->GetScreenWindows().Close(window);
    else
        ui->CloseControl(window);
    m_chatWindow = kNoHandle;
}

void CMissionController::DrawObjectiveText()
{
    CGame* game = GetGame();
    const int32_t flowMode = game != nullptr ? game->GetGameFlowMode() : 1;
    if (flowMode == 1)
        m_state.m_podHint = false;
    // Docked, only the equipment pod's hint can show.
    if (game != nullptr && *game->GetFrozenFlag())
    {
        if (m_state.m_podHint)
            DrawHandle(kPodHintText);
        return;
    }
    if (m_state.m_mode != MISSION_MODE_TUTORIAL || !m_objectiveShown)
        return;
    const StringHandle text = ObjectiveFor(m_state.m_tutorialStep, m_state.m_script.m_subState, flowMode == 0);
    if (text != 0)
        DrawHandle(text);
}
