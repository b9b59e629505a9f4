// A conversation of one page of one line, written by a test into the working folder's data and
// loaded into a conversation slot: the mission scripts' tests play these in place of the chats'
// own files, whose pictures and speech they do not need.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "conversationmanager.h"

// A conversation of one page of one line, written for a test and loaded into its slot.
inline bool LoadTestChat(CConversationManager& chats, int32_t slot)
{
    std::filesystem::create_directories("data/chat");
    const std::string path = "data/chat/test" + std::to_string(slot) + ".txt";
    std::ofstream(path) << "CONVERSATION\n{\n\tx\t16\n\ty\t12\n\twidth\t440\n"
                           "\timageheight\t0\n\ttextheight\t64\n\tEnglish\n\t{\n"
                           "\t\tpage0\n\t\t{\n\t\t\tline0\tListen.\n\t\t}\n\t}\n}\n";
    return chats.LoadInto(path.c_str(), 0, slot);
}
