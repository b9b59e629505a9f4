#pragma once
// An object that answers what others ask of it as the test says: its configuration (a
// mothership's config, an asteroid's kind, the queen among fighters) and how many times its body
// contact hurts.
#include <cstdint>

#include "gameobject.h"

class CFactObject final : public CGameObject
{
public:
    explicit CFactObject(int32_t kind, int32_t configuration = -1, int32_t contactScale = 1)
        : CGameObject(kind), m_configuration(configuration), m_contactScale(contactScale)
    {
    }
    int32_t GetConfiguration() const override { return m_configuration; }
    int32_t GetContactDamageScale() const override { return m_contactScale; }

    int32_t m_configuration;
    int32_t m_contactScale;
};
