// A watch over the story's chats for the playthrough tests. It reads the mission state only.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game.h"
#include "missionstate.h"

// The story's chats as a player meets them, watched frame by frame from the mission state: when
// each starts and ends on the game's clock, and what else was waiting to be told at its start.
// Two rules of the story's telling are checked over the whole run: after a chat in flight the
// next one waits three seconds of game time (a chat window over a screen needs no pause), and
// of two chats whose triggers hold at once, the one earlier in the order is told first.
class CChatWatch
{
public:
    static constexpr uint32_t kPauseMs = 3000;

    // A chat, from the game time it was first seen running to the last (the watch sees whole
    // frames, and a click may run a few: a pause measured from the last sight of the chat before
    // to the first sight of the next is never shorter than the real one).
    struct CTold
    {
        int32_t m_chat = kNoChat;
        uint32_t m_start = 0;
        uint32_t m_end = 0;
        bool m_ended = false;
    };

    // Once a frame (or more often: nothing changes in between).
    void Observe()
    {
        CGame* game = GetGame();
        if (game == nullptr)
            return;
        const CMissionState& now = GetMissionState();
        const uint32_t time = game->GetGameTime();
        if (now.m_mode == MISSION_MODE_TUTORIAL && now.m_chatId != kNoChat)
            m_duringTutorial.push_back(now.m_chatId);
        const int32_t current = m_told.empty() || m_told.back().m_ended ? kNoChat : m_told.back().m_chat;
        if (current != kNoChat && now.m_chatId != current)
            m_told.back().m_ended = true;
        else if (current != kNoChat)
            m_told.back().m_end = time;
        if (now.m_chatId != kNoChat && now.m_chatId != current)
        {
            m_told.push_back(CTold{now.m_chatId, time, time, false});
            // A chat waiting before and after the start, with its done flag still clear, was passed over.
            for (const int32_t earlier : Waiting(m_last, now.m_chatId))
                if (IsWaiting(now, earlier))
                    m_passedOver.push_back(std::to_string(earlier) + " before " + std::to_string(now.m_chatId));
        }
        m_last = now;
    }

    // The rules, over everything told so far.
    void Check() const
    {
        EXPECT_TRUE(m_duringTutorial.empty()) << "a story chat spoke in the tutorial: " << m_duringTutorial.front();
        EXPECT_TRUE(m_passedOver.empty()) << "told out of order: " << m_passedOver.front();
        for (size_t i = 1; i < m_told.size(); ++i)
        {
            const CTold& before = m_told[i - 1];
            if (IsWindowChat(before.m_chat) || !before.m_ended)
                continue;
            EXPECT_GE(m_told[i].m_start - before.m_end, kPauseMs)
                << "chat " << m_told[i].m_chat << " came " << m_told[i].m_start - before.m_end << " ms after chat "
                << before.m_chat << " ended";
        }
    }

    const std::vector<CTold>& Told() const { return m_told; }

private:
    // Chat windows over the front end's screens.
    static bool IsWindowChat(int32_t chat) { return chat >= 70 && chat <= 80; }

    // Whether a chat whose trigger is a flag of the mission state was ready to be told.
    static bool IsWaiting(const CMissionState& state, int32_t chat)
    {
        const CAlienChatFlags& alien = state.m_alienChat;
        const CFrontEndChatFlags& frontEnd = state.m_frontEndChat;
        switch (chat)
        {
        case 21: return alien.m_minelayerPresent && !alien.m_minelayerChatDone;
        case 22: return alien.m_dronePresent && !alien.m_droneChatDone;
        case 23: return alien.m_crusherPresent && !alien.m_crusherChatDone;
        case 24: return alien.m_interdictorPresent && !alien.m_interdictorChatDone;
        case 25: return alien.m_spiralPresent && !alien.m_spiralChatDone;
        case 56: return state.m_permissions.m_equipmentPodEvent && !alien.m_podChatDone;
        case 59: return alien.m_wormSeen && !alien.m_wormChatDone;
        default: break;
        }
        if (chat >= 70 && chat < 70 + kResearchEvents)
            return frontEnd.m_researchEvent[chat - 70] && !frontEnd.m_researchChatDone[chat - 70];
        if (chat >= 75 && chat < 75 + kZoneMapEvents)
            return frontEnd.m_zoneMapEvent[chat - 75] && !frontEnd.m_zoneMapChatDone[chat - 75];
        return false;
    }

    // The chats told before this one when both wait, in the order the story tries them, of
    // those whose trigger is a flag (that were ready in the given state).
    static std::vector<int32_t> Waiting(const CMissionState& state, int32_t chat)
    {
        static const std::vector<int32_t> kOrders[] = {
            {21, 22, 23, 24, 25, 56, 59},    // the encounters in flight
            {70, 71, 72, 73, 74},            // the research screen's windows
            {75, 76, 77, 78, 79},            // the zone map's windows
        };
        std::vector<int32_t> earlier;
        for (const std::vector<int32_t>& order : kOrders)
        {
            const auto at = std::find(order.begin(), order.end(), chat);
            if (at == order.end())
                continue;
            for (auto it = order.begin(); it != at; ++it)
                if (IsWaiting(state, *it))
                    earlier.push_back(*it);
        }
        return earlier;
    }

    std::vector<CTold> m_told;
    std::vector<int32_t> m_duringTutorial;
    std::vector<std::string> m_passedOver;
    CMissionState m_last;
};
