/*
 * Finds the running controller by casting the game's front end to this interface.
 */
#include "pagehost.h"

#include "game.h"

CPageHost* FindPageHost()
{
    CGame* game = GetGame();
    return game != nullptr ? dynamic_cast<CPageHost*>(game->GetFrontEnd()) : nullptr;
}
