#include "cargohold.h"

void CCargoHold::SetCapacity(int32_t hullIndex, int32_t cargoPods)
{
    int32_t base = kBaseCapacity;
    if (hullIndex == 2)
        base = 30;
    else if (hullIndex == 3)
        base = 40;
    else if (hullIndex == 4)
        base = 50;
    m_capacity = base + cargoPods * static_cast<int32_t>(static_cast<float>(base) * 0.25f);
}
