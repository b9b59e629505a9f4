#pragma once
// The fighter goes for the nearer of the player's ship and station once it is within its arm
// range: it closes in to its defensive range, then lets its pilot turn on the target and fire.
// In a survival game past its first stage every fighter goes for the ship.
#include "behaviour.h"
#include "fighterwanderbehaviour.h"

class CGameObject;
class CVector2;
class CEnemyFighter;

class CFighterAttackBehaviour final : public CBehaviour
{
  public:
    CFighterAttackBehaviour() : CBehaviour(FIGHTER_BEHAVIOUR_ATTACK) {}

    void Score(CBrainState& state) override;
    BrainMode Run(CBrainState& state) override;

  private:
    // The target and the gap to it, as the score sees them; null when there is none. With
    // forRun set, a survival game measures the ship's centre distance instead.
    static CGameObject* FindTarget(CEnemyFighter& fighter, bool forRun, CVector2& direction, float& gap);
};
