// The game-flow controller, as far as built: once per frame it runs the mission controller,
// which plays the scenes. The screens, the mode changes, the options and the rest of the front
// end come with the game flow; until then it answers as the stand-in does, staying in the front
// end with default options.
#pragma once

#include "standins.h"

class CFrontEnd : public CStandInGameFlow
{
public:
    void UpdateFlow() override;
};
