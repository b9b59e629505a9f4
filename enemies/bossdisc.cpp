#include "bossdisc.h"

#include <cmath>
#include <new>

#include "blocktree.h"
#include "discboss.h"
#include "enemyeffects.h"
#include "gamecontext.h"
#include "objectbody.h"
#include "objectfactory.h"
#include "objectmanager.h"
#include "random.h"
#include "spriteinstance.h"

CBossDisc::CBossDisc() : CGameObject(OBJECT_KIND_BOSS_DISC)
{
    m_header.m_team = TEAM_ENEMY;
    m_header.m_drawPlane = GetObjectKindDrawPlane(OBJECT_KIND_BOSS_DISC);
    m_maxSpin = static_cast<float>(Random() % 24 + 6);
    m_spinChange = static_cast<float>(Random() % 100 - 100) / 300.0f;
}

CBossDisc::~CBossDisc() = default;

void CBossDisc::Read(const CBlock& block, CGameObject& owner, int32_t slot)
{
    m_compositeBody.Load(block, *this);
    if (CSpriteInstance* sprite = m_compositeBody.GetBodySprite())
        sprite->m_forceRotate = true;
    m_deathEffect = ReadEffectName(block, "deathEffect");
    m_body.m_mass = m_compositeBody.m_mass;
    m_body.m_health = m_compositeBody.m_health;
    m_body.m_velocityLimit = kVelocityLimit;
    m_body.m_damping = kDamping;
    TakeCollisionChain(*this, m_compositeBody);
    m_owner = owner.GetId();
    m_slot = slot;
}

void CBossDisc::Update()
{
    if (m_deathTime != 0 && GameTimeNow() > m_deathTime)
    {
        Die();
        return;
    }
    // The decoration (part 0) spins, faster and slower by turns.
    if (CCompositePart* decoration = m_compositeBody.GetPart(0))
    {
        float angle = decoration->m_sprite.GetAngle() + m_spin;
        if (angle > 360.0f)
            angle -= 360.0f;
        else if (angle < 0.0f)
            angle += 360.0f;
        decoration->m_sprite.m_forceRotate = true;
        decoration->m_sprite.SetAngle(angle);
    }
    m_spin += m_spinChange;
    if (std::fabs(m_spin) > m_maxSpin)
        m_spinChange = -m_spinChange;
}

bool CBossDisc::Move()
{
    CPhysicsBody& body = m_body;
    const auto* boss = dynamic_cast<const CDiscBoss*>(FindGameObject(m_owner));
    // Its slot in the boss says where it is this frame; without the boss the disc flies on as
    // it went.
    if (boss != nullptr)
        body.m_position = boss->GetSlotTarget(m_slot);
    // A placed disc is held inside the world by its slot (1 to W - 1 on each axis). The body's
    // own walls, a radius in from the edge, would push it off every frame it runs along the
    // edge, and each push would come back as speed through the displacement below.
    body.m_bounded = boss == nullptr;
    // The step after the jump carries only what pushed it (a knock from a collision): its
    // velocity is that step's displacement, not the path the slot laid.
    IntegrateBody(body);
    if (body.m_pCollisionShapes)
        body.m_pCollisionShapes->SetPosition(body.m_position);
    m_compositeBody.Update(*this);
    body.m_moved = true;
    body.m_velocity = body.m_position - body.m_previousPosition;
    body.m_heading = body.m_velocity;
    body.m_heading.Normalise();
    return true;
}

void CBossDisc::PostMove()
{
    if (CSpriteInstance* sprite = m_compositeBody.GetBodySprite())
        sprite->SetPosition(m_body.m_position, 1.0f, 1.0f);
}

void CBossDisc::Die()
{
    if (CObjectManager* objects = GetGameContext().GetObjectManager())
        objects->QueueDelete(GetId());
}

void CBossDisc::OnCollision(CGameObject& other)
{
    if (TouchAsEnemy(*this, other))
        m_hit = true;
}

bool CBossDisc::Damage(int32_t attackerKind, CGameObject*, int32_t, int32_t amount)
{
    if (m_body.m_health <= 0 || !m_header.m_spareFlag || ObjectKindSide(attackerKind) == m_header.m_team)
        return false;
    const int64_t left = static_cast<int64_t>(m_body.m_health) - amount;
    m_body.m_health = left < 0 ? 0 : static_cast<int32_t>(left);
    m_compositeBody.Flash(false);
    if (m_body.m_health > 0)
        return false;
    m_deathTime = GameTimeNow() + kDeathDelay;
    StartEnemyEffect(m_deathEffect.c_str(), nullptr, m_body.m_position);
    // A disc pays no points and counts as no kill.
    return true;
}

std::unique_ptr<CGameObject> ConstructBossDisc(int32_t)
{
    return std::unique_ptr<CGameObject>(new (std::nothrow) CBossDisc());
}
