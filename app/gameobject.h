#pragma once
// The base of everything that lives in the world. The object manager, the quadtree and the
// warps drive every object through the virtual operations below, in this order of slots.
#include <cstdint>

#include "objectid.h"
#include "physicsbody.h"
#include "vector2.h"

class CBlock;
template <class T> class CLinkedList;

constexpr uint16_t kNotInQuadTree = 0xFFFF;

// Identity and state flags of an object.
struct CObjectHeader
{
    ObjectId m_id = 0;
    int32_t m_kind = 0;
    int32_t m_radarBlip = 0;
    int16_t m_team = 3;
    uint16_t m_quadTreeLeaf = kNotInQuadTree;
    uint8_t m_drawPlane = 0;
    int32_t m_dockMode = 0; // 0 in play, 1 warping out, 2 warping in
    // Not read by the object core. The object classes keep their damageable flag here: damage
    // is refused while it is clear.
    bool m_spareFlag = true;
    bool m_collidable = true;
    bool m_noFlowImprint = true;
    bool m_active = true;
    // The zone's node store keeps no live record of the object.
    bool m_zoneSkip = false;
    bool m_frozen = false;
};

class CGameObject
{
public:
    explicit CGameObject(int32_t kind);
    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;
    // Takes the object's imprint out of the flow grid.
    virtual ~CGameObject();

    virtual void Update() {}
    virtual bool Move() { return false; }
    virtual void PostMove() {}
    virtual void Die() {}
    virtual void OnCollisionResponse(CGameObject& other, const CVector2& point,
                                     const CVector2& normal);
    virtual void OnCollision(CGameObject& other);
    // Collisions use damage kind 0, forced destruction 1, blast waves 2.
    virtual bool Damage(int32_t attackerKind, CGameObject* attacker, int32_t damageKind,
                        int32_t amount);
    virtual void SetActive(bool active);
    virtual void SetFrozen(bool frozen);
    virtual void SetDocked(int32_t mode);
    virtual void ReadProperties(CBlock& block);
    virtual void ReadDefinition(const char16_t* text, CLinkedList<const char16_t*>& blockStarts);
    virtual void Load(const char* text);
    virtual void SetDrawPlane(uint8_t plane) { m_header.m_drawPlane = plane; }
    virtual void EmptyHook() {}
    virtual bool AffectsFlowField() { return true; }
    virtual void RestoreState(uint32_t state);
    virtual void SaveState(uint32_t& state);
    virtual bool QueryState() { return false; }
    virtual float* GetRadius() { return &m_body.m_radius; }
    virtual int32_t GetStateValue() { return 0; }

    // Facts other objects ask of this one, answered by the classes that have them.
    // The variety of its kind that its data gave it: a mothership's configuration, an
    // asteroid's kind, the queen among fighters; -1 for an object without one.
    virtual int32_t GetConfiguration() const { return -1; }
    // How many times its plain contact damage a body contact with it deals (a magma boss's arm
    // in contact, a crushing mothership); before the doubling every contact gets.
    virtual int32_t GetContactDamageScale() const { return 1; }

    ObjectId GetId() const { return m_header.m_id; }
    int32_t GetKind() const { return m_header.m_kind; }
    CObjectHeader& GetHeader() { return m_header; }
    const CObjectHeader& GetHeader() const { return m_header; }
    CPhysicsBody& GetBody() { return m_body; }
    const CPhysicsBody& GetBody() const { return m_body; }
    CVector2& GetPosition() { return m_body.m_position; }
    float& GetAngle() { return m_body.m_angle; }
    bool& GetMovedFlag() { return m_body.m_moved; }
    uint8_t& GetDrawPlaneAddress() { return m_header.m_drawPlane; }
    CShapeChain* GetCollisionShapes() { return m_body.m_pCollisionShapes.get(); }
    void SetScale(const CVector2& scale) { m_body.m_scale = scale; }
    // The data definition of classes that are built from one (an asteroid's rock type); none
    // for the others. The class knows the definition's type.
    void* GetDefinition() const { return m_pDefinition; }

protected:
    void SetDefinition(void* definition) { m_pDefinition = definition; }

    CObjectHeader m_header;
    CPhysicsBody m_body;

private:
    void* m_pDefinition = nullptr;
};
