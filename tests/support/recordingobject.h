#pragma once
// A game object that writes what the object core asks of it into a shared log, and can be
// built for any kind while installed.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gameobject.h"
#include "objectfactory.h"
#include "objectid.h"

class CRecordingObject : public CGameObject
{
public:
    static std::vector<std::string>* s_pLog;
    // Called from Update, so a test can act in the middle of the pass.
    static std::function<void(CRecordingObject&)> s_onUpdate;

    explicit CRecordingObject(int32_t kind) : CGameObject(kind) {}
    ~CRecordingObject() override { Record("D"); }

    void Update() override
    {
        Record("U");
        if (s_onUpdate)
            s_onUpdate(*this);
    }
    bool Move() override
    {
        Record("M");
        if (m_integrate)
            IntegrateBody(m_body);
        return m_body.m_moved;
    }
    void PostMove() override { Record("P"); }
    void OnCollision(CGameObject& other) override
    {
        if (s_pLog)
            Record("C" + std::to_string(GetObjectIdSlot(other.GetId())));
        m_collisions.push_back(&other);
    }
    bool Damage(int32_t attackerKind, CGameObject*, int32_t damageKind, int32_t amount) override
    {
        m_damage.push_back({attackerKind, damageKind, amount});
        return false;
    }
    void SetActive(bool active) override { m_header.m_active = active; }
    void SetFrozen(bool frozen) override { m_header.m_frozen = frozen; }
    void Load(const char* text) override { m_loaded = text; }
    void SetDocked(int32_t mode) override { m_header.m_dockMode = mode; }
    bool AffectsFlowField() override { return m_affectsFlow; }
    int32_t GetConfiguration() const override { return m_configuration; }

    void Record(const std::string& event)
    {
        if (s_pLog)
            s_pLog->push_back(event + ":" + std::to_string(GetObjectIdSlot(GetId())));
    }

    // What it answers when asked for its configuration (a mothership's config, an asteroid's kind).
    int32_t m_configuration = -1;

    struct CDamage
    {
        int32_t m_attackerKind;
        int32_t m_damageKind;
        int32_t m_amount;
    };
    bool m_integrate = false;
    bool m_affectsFlow = true;
    std::string m_loaded;
    std::vector<CGameObject*> m_collisions;
    std::vector<CDamage> m_damage;
};

// Builds recording objects for every kind from 1 to 14 while it lives.
class CRecordingKinds
{
public:
    CRecordingKinds()
    {
        for (int32_t kind = 1; kind < OBJECT_KIND_COUNT; ++kind)
            m_previous[kind] = SetObjectConstructor(kind, &Construct);
    }
    ~CRecordingKinds()
    {
        for (int32_t kind = 1; kind < OBJECT_KIND_COUNT; ++kind)
            SetObjectConstructor(kind, m_previous[kind]);
        CRecordingObject::s_pLog = nullptr;
        CRecordingObject::s_onUpdate = nullptr;
    }

private:
    static std::unique_ptr<CGameObject> Construct(int32_t kind)
    {
        return std::make_unique<CRecordingObject>(kind);
    }
    std::array<ObjectConstructor, OBJECT_KIND_COUNT> m_previous{};
};
