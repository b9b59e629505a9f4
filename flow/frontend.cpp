#include "frontend.h"

#include "missioncontroller.h"

void CFrontEnd::UpdateFlow()
{
    if (CMissionController* missions = GetMissionController())
        missions->Update();
}
