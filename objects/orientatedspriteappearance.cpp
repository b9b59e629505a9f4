#include "orientatedspriteappearance.h"

#include "particle.h"
#include "rendersprite.h"

void COrientatedSpriteAppearance::UpdateParticle(CParticle& particle, uint32_t, const CVector2* world)
{
    if (CRenderSprite* sprite = particle.m_pSprite)
    {
        // The reader keeps the end frame at or after the start frame.
        const int32_t frames = m_endFrame - m_startFrame + 1;
        // Frame 0 faces up, a quarter turn from the zero angle.
        const float heading = particle.m_direction.GetAngle() + 90.0f;
        int32_t angle = static_cast<int32_t>(heading) % 360;
        if (angle < 0)
            angle += 360;
        const int32_t step = 360 / frames;
        int32_t index = step > 0 ? angle / step : 0;
        if (index >= frames)
            index = 0;
        sprite->m_frame = m_startFrame + index;
    }
    PlaceAndAge(particle, world);
}
