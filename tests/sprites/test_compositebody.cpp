// Composite bodies read from a block fixture and run on the real sprite manager over a
// recording renderer: the body and its parts glued to the owner, hits on tagged shapes that
// cost parts health, flash them and destroy them (their death effects recorded by a fake
// effect manager at the part), flash timing by the game clock, and the blocks refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "blocktext.h"
#include "collisionshape.h"
#include "compositebody.h"
#include "dataerrorcases.h"
#include "recordingeffects.h"
#include "recordingobject.h"
#include "spritefixture.h"
#include "testgamecontext.h"

namespace
{
// The shapes: the root, two ARM1 circles right, an ARM2 circle left, a CORE box below, a LEG1
// circle above and an untagged circle further below.
const char* const kCollision = "collision\n{\nnumObj\t7\n"
                                "s0\n{\ntype\trootCircle\nradius\t80\noffset\t0, 0\n}\n"
                                "s1\n{\ntype\tcircle\nradius\t5\noffset\t30, 0\ntag\tARM1\n}\n"
                                "s2\n{\ntype\tcircle\nradius\t5\noffset\t30, 12\ntag\tARM1\n}\n"
                                "s3\n{\ntype\tcircle\nradius\t5\noffset\t-30, 0\ntag\tARM2\n}\n"
                                "s4\n{\ntype\trectangle\nwidth\t5\nheight\t5\noffset\t0, 30\ntag\tCORE\n}\n"
                                "s5\n{\ntype\tcircle\nradius\t5\noffset\t0, -30\ntag\tLEG1\n}\n"
                                "s6\n{\ntype\tcircle\nradius\t5\noffset\t0, 60\n}\n"
                                "}\n";
// Test fixture on the sprite test base, whose m_manager, m_renderer and WriteSheet the tests use;
// each test loads m_body against m_owner and reads back sprites, parts, shapes and recorded
// effects.
class CompositeBodyTest : public CSpriteTest
{
protected:
    void SetUp() override
    {
        // The base's setup runs first so the sprite manager and renderer exist before any sheet is
        // written or body loaded.
        CSpriteTest::SetUp();
        // With the recording effect manager in the game context, a destroyed part's death effect
        // shows up in m_effects.m_emitters instead of running.
        m_game.m_pEffects = &m_effects;
        // Flash ends are counted from this clock: a flash started at 1000 ends at 1050, which the
        // flash test checks.
        m_game.m_gameTime = 1000;
        // Only "armblast" is known, so ARM1's death effect spawns and ARM2's "nosuch" spawns
        // nothing.
        m_effects.m_known = {"armblast"};
        // Writes the sheet that the body and its parts load; the test without pictures passes
        // "dummy" instead, and no file of that name is written.
        m_sheet = WriteSheet("enemy.spr", 2, 32, 32, {{64, 64}},
                             {{0, 0.0f, 0.0f}, {0, 0.0f, 0.5f}, {0, 0.5f, 0.0f}, {0, 0.5f, 0.5f}});
        // The body's layer is taken from this plane and each part adds its own drawPlane: ARM1
        // gets 5 + 2 = 7 and the decoration gets 5 + 3 = 8.
        m_owner.GetHeader().m_drawPlane = 5;
        // Shapes are placed here, so ARM1's offset (30, 0) puts its shape and its death effect at
        // (230, 100).
        m_owner.GetPosition() = CVector2(200.0f, 100.0f);
        // A per-frame velocity; the death effect is expected to get it times 25, so (2, -1)
        // becomes (50, -25).
        m_owner.GetBody().m_velocity = CVector2(2.0f, -1.0f);
    }

    std::string BodyText(const std::string& sheet)
    {
        // Six parts: ARM1 with health 3, damage-only ARM2 with health 5, invulnerable CORE, two
        // LEG1 parts with health 4 (the second moving its shape), and an untagged decoration.
        // Where no health is given the part reads back 1.
        return "ENEMY\n{\nmass\t40\nhealth\t300\ninertialDamping\t0.9\nvelocitylimit\t120\n"
               "bodySprite\n{\nspriteFile\t" + sheet + "\nnumFrames\t4\nangle\t90\nplayRate\t10\nstartFrame\t1\n}\n" +
               kCollision +
               "extraSprites\n{\nnumDefs\t1\ndef0\n{\nspriteFile\t" + sheet + "\n}\nnumSprites\t6\n"
               "sprite0\n{\ndrawPlane\t2\nrelativePos\ttrue\npos\t30, 0\ncollisionTag\tARM1\nhealth\t3\n"
               "deathEffect\tarmblast\n}\n"
               "sprite1\n{\ndrawPlane\t1\nrelativePos\ttrue\npos\t-30, 0\ncollisionTag\tARM2\nhealth\t5\n"
               "damageOnly\ttrue\ndeathEffect\tnosuch\n}\n"
               "sprite2\n{\ndrawPlane\t1\nrelativePos\ttrue\npos\t0, 30\ncollisionTag\tCORE\ninvulnerable\ttrue\n}\n"
               "sprite3\n{\nrelativePos\ttrue\npos\t0, -30\ncollisionTag\tLEG1\nhealth\t4\n}\n"
               "sprite4\n{\nrelativePos\ttrue\npos\t0, -30\ncollisionTag\tLEG1\nhealth\t4\nmoveCollisionObj\ttrue\n}\n"
               "sprite5\n{\ndrawPlane\t3\nrelativePos\ttrue\npos\t10, 0\nplayRate\t5\nangle\t45\n"
               "invisible\ttrue\n}\n}\n}\n";
    }

    // Loads the body and gives its chain to the owner, placed.
    void LoadBody(const std::string& sheet)
    {
        std::unique_ptr<CBlock> block = ParseBlockText(BodyText(sheet));
        ASSERT_TRUE(block);
        m_body.Load(*block, m_owner);
        // Hands the shape chain to the owner; afterwards TakeCollisionShapes on the body returns
        // nullptr, which the first test checks.
        m_owner.GetBody().m_pCollisionShapes = m_body.TakeCollisionShapes();
        ASSERT_NE(Shapes(), nullptr);
        // Moves the chain to the owner's position so shape offsets become world points, which is
        // where HitAt aims.
        Shapes()->SetPosition(m_owner.GetPosition());
    }

    CCollisionShape* Shapes() { return GetObjectShapes(m_owner); }

    // A small probe touching the owner at a point: the chain test leaves the owner's root
    // naming its shape there.
    bool HitAt(const CVector2& offset)
    {
        // The probe is a root circle with one inner circle, both of radius 2. The bounding root
        // lets the chain test go on to the inner shapes. At offset (0, 75) it lies inside the
        // owner's root of radius 80 but misses the untagged circle, which only reaches 65.
        auto probe = std::make_unique<CCollisionCircle>(true);
        probe->SetRadius(2.0f);
        auto inner = std::make_unique<CCollisionCircle>(false);
        inner->SetRadius(2.0f);
        probe->Append(std::move(inner));
        probe->SetPosition(m_owner.GetPosition() + offset);
        CVector2 point;
        CVector2 normal;
        // The result is ignored by the tests; what they need is the shape the chain test leaves
        // marked on the owner's root, which DamagePartByTag then reads.
        return CollideShapeLists(*Shapes(), *probe, point, normal, nullptr);
    }

    // One entry per shape in chain order, s0 to s6, so seven entries for kCollision.
    std::vector<bool> DisabledShapes()
    {
        std::vector<bool> disabled;
        for (CCollisionShape* shape = Shapes(); shape != nullptr; shape = shape->GetNext())
            disabled.push_back(shape->IsDisabled());
        return disabled;
    }

    // Tests the flash bit on the render sprite; callers only pass sprites that have one.
    bool Flashing(const CSpriteInstance& sprite) const
    {
        return (sprite.GetRenderSprite()->m_flags & RENDERSPRITE_FLASH) != 0;
    }

    CTestGameContext m_game;
    CRecordingEffects m_effects;
    CRecordingObject m_owner{6};
    std::string m_sheet;
    // Declared last, m_body is destroyed before the effects, owner and game context declared above
    // it.
    CCompositeBody m_body;
};
} // namespace

TEST_F(CompositeBodyTest, ReadsTheBodyItsShapesAndItsParts)
{
    LoadBody(m_sheet);
    EXPECT_EQ(m_body.m_mass, 40);
    EXPECT_EQ(m_body.m_health, 300);
    EXPECT_FLOAT_EQ(m_body.m_inertialDamping, 0.9f);
    EXPECT_FLOAT_EQ(m_body.m_velocityLimit, 120.0f);

    CSpriteInstance* body = m_body.GetBodySprite();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->GetRenderSprite(), nullptr);
    // Layer 5 is the owner's drawPlane, since the body sprite adds none.
    EXPECT_EQ(body->GetRenderSprite()->m_layer, 5);
    EXPECT_TRUE(body->GetRenderSprite()->IsVisible());
    // The block's 90 degrees is read as radians, π/2.
    EXPECT_FLOAT_EQ(body->GetRenderSprite()->m_angle, 3.1415927f / 2.0f);
    // A playRate of 10 makes the body animated, running forwards and looped from startFrame 1.
    EXPECT_TRUE(m_body.IsAnimated());
    EXPECT_EQ(body->m_playRate, 10);
    EXPECT_TRUE(body->m_forwards);
    EXPECT_TRUE(body->m_looping);
    EXPECT_EQ(body->GetRenderSprite()->m_frame, 1);
    // The chain went to the owner; the body keeps none.
    EXPECT_EQ(m_body.TakeCollisionShapes(), nullptr);
    // numObj 7 gives all seven shapes on the owner's chain.
    EXPECT_EQ(DisabledShapes().size(), 7u);

    struct
    {
        int32_t m_layer;
        const char* m_tag;
        int32_t m_health;
        const char* m_effect;
        bool m_damageOnly;
        bool m_invulnerable;
        bool m_moves;
    } const parts[] = {
        {7, "ARM1", 3, "armblast", false, false, false}, {6, "ARM2", 5, "nosuch", true, false, false},
        {6, "CORE", 1, "", false, true, false},          {5, "LEG1", 4, "", false, false, false},
        {5, "LEG1", 4, "", false, false, true},          {8, nullptr, 1, "", false, false, false},
    };
    // Each expected layer is 5 plus the part's drawPlane, or 5 where none is given. An untagged
    // part has tag 0, and CORE and the decoration give no health, so they read 1.
    ASSERT_EQ(m_body.GetPartCount(), 6);
    for (int32_t i = 0; i < 6; ++i)
    {
        const CCompositePart& part = *m_body.GetPart(i);
        ASSERT_NE(part.m_sprite.GetRenderSprite(), nullptr) << i;
        EXPECT_EQ(part.m_sprite.GetRenderSprite()->m_layer, parts[i].m_layer) << i;
        EXPECT_EQ(part.m_collisionTag, parts[i].m_tag != nullptr ? MakeTag(parts[i].m_tag) : 0u) << i;
        EXPECT_EQ(part.m_health, parts[i].m_health) << i;
        EXPECT_EQ(part.m_deathEffect, parts[i].m_effect) << i;
        EXPECT_EQ(part.m_damageOnly, parts[i].m_damageOnly) << i;
        EXPECT_EQ(part.m_invulnerable, parts[i].m_invulnerable) << i;
        EXPECT_EQ(part.m_moveCollisionShape, parts[i].m_moves) << i;
        // Shown whatever "invisible" says, at the owner.
        EXPECT_TRUE(part.m_sprite.GetRenderSprite()->IsVisible()) << i;
    }
    // An index outside 0 to 5, on either side, gives nullptr rather than a part.
    EXPECT_EQ(m_body.GetPart(6), nullptr);
    EXPECT_EQ(m_body.GetPart(-1), nullptr);
    // A part with a rate runs looped from its start frame, turned by its angle.
    const CSpriteInstance& decoration = m_body.GetPart(5)->m_sprite;
    EXPECT_EQ(decoration.m_playRate, 5);
    EXPECT_TRUE(decoration.m_looping);
    // Unlike the body, the decoration does not run forwards, though it loops.
    EXPECT_FALSE(decoration.m_forwards);
    // 45 degrees read as π/4 radians.
    EXPECT_FLOAT_EQ(decoration.GetRenderSprite()->m_angle, 3.1415927f / 4.0f);
    // Seven live sprites: the body plus six parts.
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 7);

    // Freed, every sprite and sheet goes; the owner's chain stays.
    m_body.Free();
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
    // Free also releases the sheet's texture from the recording renderer.
    EXPECT_TRUE(m_renderer.m_textures.empty());
    EXPECT_NE(Shapes(), nullptr);
}

TEST_F(CompositeBodyTest, PartsFollowTheOwnerScaledAndAnimate)
{
    LoadBody(m_sheet);
    m_owner.SetScale(CVector2(2.0f, 2.0f));
    m_owner.GetPosition() = CVector2(300.0f, 200.0f);
    m_body.Update(m_owner);
    CVector2 where;
    m_body.GetPart(5)->m_sprite.GetPosition(where);
    // The part's offset is scaled by the owner: (10, 0) times 2 is (20, 0) from (300, 200).
    EXPECT_EQ(where, CVector2(320.0f, 200.0f)) << "offset (10, 0) at scale 2";
    m_body.GetPart(0)->m_sprite.GetPosition(where);
    // ARM1's offset (30, 0) at scale 2 lands 60 to the right.
    EXPECT_EQ(where, CVector2(360.0f, 200.0f));
    EXPECT_EQ(m_body.GetPart(0)->m_sprite.GetRenderSprite()->m_scaleX, 2.0f);
    EXPECT_EQ(m_body.GetBodySprite()->GetRenderSprite()->m_scaleY, 2.0f);
    // The body runs forwards from frame 1; its first frame was due at once.
    EXPECT_EQ(m_body.GetBodySprite()->GetRenderSprite()->m_frame, 2);

    // An animation moves a part that carries its shape: the first shape with its tag follows.
    m_body.GetPart(4)->m_sprite.m_offset = CVector2(5.0f, -40.0f);
    m_body.Update(m_owner);
    // The first LEG1 shape, s5, takes the part's offset as set, (5, -40), not doubled by the
    // owner's scale of 2.
    EXPECT_EQ(Shapes()->FindByTag(MakeTag("LEG1"), nullptr, -1)->GetOffset(), CVector2(5.0f, -40.0f));

    // Parts keep their drawPlane on top of the new layer: ARM1 10 + 2 = 12, and part 3, with none,
    // stays at 10.
    m_body.SetDrawLayer(10);
    EXPECT_EQ(m_body.GetBodySprite()->GetRenderSprite()->m_layer, 10);
    EXPECT_EQ(m_body.GetPart(0)->m_sprite.GetRenderSprite()->m_layer, 12);
    EXPECT_EQ(m_body.GetPart(3)->m_sprite.GetRenderSprite()->m_layer, 10);

    // Pixel snapping is set on the body and on every part, tagged or not.
    m_body.SnapToPixels();
    EXPECT_NE(m_body.GetPart(2)->m_sprite.GetRenderSprite()->m_flags & RENDERSPRITE_PIXEL_SNAP, 0u);
    EXPECT_NE(m_body.GetBodySprite()->GetRenderSprite()->m_flags & RENDERSPRITE_PIXEL_SNAP, 0u);
}

TEST_F(CompositeBodyTest, HitsOnTaggedShapesCostTheirParts)
{
    // Each row loads a fresh body, hits one point and checks the five tagged parts' health, flash
    // and visibility, the seven shapes' disabled flags and the effects spawned.
    struct
    {
        const char* m_what;
        CVector2 m_hit;
        int32_t m_damage;
        bool m_result;
        int32_t m_index;
        std::vector<int32_t> m_health;
        std::vector<bool> m_flashing;
        std::vector<bool> m_disabled;
        int32_t m_effects;
    } const hits[] = {
        {"a part with 3 hit for 3 is destroyed, every shape with its tag switched off", CVector2(30.0f, 0.0f), 3,
         true, 0, {0, 5, 1, 4, 4}, {true, false, false, false, false},
         {false, true, true, false, false, false, false}, 1},
        {"hit for 2 it flashes and keeps 1", CVector2(30.0f, 12.0f), 2, true, 0, {1, 5, 1, 4, 4},
         {true, false, false, false, false}, {false, false, false, false, false, false, false}, 0},
        {"a damage-only part keeps its shapes; an unknown effect spawns nothing", CVector2(-30.0f, 0.0f), 9, true,
         1, {3, 0, 1, 4, 4}, {false, true, false, false, false}, {false, false, false, false, false, false, false},
         0},
        {"an invulnerable part reports the hit and takes nothing", CVector2(0.0f, 30.0f), 50, true, 2,
         {3, 5, 1, 4, 4}, {false, false, false, false, false}, {false, false, false, false, false, false, false},
         0},
        {"two living parts with the tag both take it; the later is named", CVector2(0.0f, -30.0f), 1, true, 4,
         {3, 5, 1, 3, 3}, {false, false, false, true, true}, {false, false, false, false, false, false, false}, 0},
        {"an untagged shape damages nothing", CVector2(0.0f, 60.0f), 9, false, -7, {3, 5, 1, 4, 4},
         {false, false, false, false, false}, {false, false, false, false, false, false, false}, 0},
        {"no contact at all", CVector2(0.0f, 75.0f), 9, false, -7, {3, 5, 1, 4, 4},
         {false, false, false, false, false}, {false, false, false, false, false, false, false}, 0},
    };
    for (const auto& test : hits)
    {
        // Emitters are cleared per row so each row counts only its own death effects.
        m_effects.m_emitters.clear();
        // Reloading per row, with Free at the end of the loop, makes every row start from full
        // health and enabled shapes.
        LoadBody(m_sheet);
        m_body.Update(m_owner);
        // The hit marks the touched shape on the owner's root; DamagePartByTag acts on that
        // shape's tag.
        HitAt(test.m_hit);
        // -7 is no index a part can have, so rows without a hit show the out-parameter left
        // untouched.
        int32_t index = -7;
        // Row one: ARM1 holds 3 and takes 3, falls to 0 and both ARM1 shapes, s1 and s2, are
        // disabled. Row five: both LEG1 parts fall from 4 to 3 and index names part 4.
        EXPECT_EQ(m_body.DamagePartByTag(m_owner, test.m_damage, index), test.m_result) << test.m_what;
        EXPECT_EQ(index, test.m_index) << test.m_what;
        // Only the five tagged parts are checked; the decoration, part 5, has no tag and takes no
        // hits.
        for (int32_t i = 0; i < 5; ++i)
        {
            const CCompositePart& part = *m_body.GetPart(i);
            EXPECT_EQ(part.m_health, test.m_health[static_cast<size_t>(i)]) << test.m_what << ", part " << i;
            EXPECT_EQ(Flashing(part.m_sprite), test.m_flashing[static_cast<size_t>(i)])
                << test.m_what << ", part " << i;
            // A part stays shown only while its health is above zero, so a destroyed part is
            // hidden even though it is still flashing.
            EXPECT_EQ(part.m_sprite.GetRenderSprite()->IsVisible(), part.m_health > 0) << test.m_what << ", part " << i;
        }
        EXPECT_EQ(DisabledShapes(), test.m_disabled) << test.m_what;
        ASSERT_EQ(m_effects.m_emitters.size(), static_cast<size_t>(test.m_effects)) << test.m_what;
        if (test.m_effects == 1)
        {
            // Where the part was, moving with the owner (per frame to per second), started, the
            // manager's to keep.
            const CRecordingEffects::CEmitter& effect = m_effects.m_emitters[0];
            EXPECT_EQ(effect.m_name, "armblast");
            EXPECT_EQ(effect.m_pOwner, &m_owner);
            EXPECT_TRUE(effect.m_recyclable);
            EXPECT_FALSE(effect.m_callerOwned || effect.m_callerOwnedRecyclable);
            // The owner at (200, 100) plus ARM1's offset (30, 0).
            EXPECT_EQ(effect.m_position, CVector2(230.0f, 100.0f));
            // The owner's (2, -1) per frame times 25.
            EXPECT_EQ(effect.m_velocity, CVector2(50.0f, -25.0f));
            EXPECT_TRUE(effect.m_started);
        }
        m_body.Free();
    }
}

TEST_F(CompositeBodyTest, FlashesEndAtTheFirstUpdatePastFiftyMilliseconds)
{
    LoadBody(m_sheet);
    m_body.Update(m_owner);
    CSpriteInstance& body = *m_body.GetBodySprite();
    CSpriteInstance& decoration = m_body.GetPart(5)->m_sprite;
    CSpriteInstance& arm = m_body.GetPart(0)->m_sprite;

    // Twice in one frame is one flash; tagged parts do not flash with the body.
    m_body.Flash(false);
    // The second flash at 1020 does not push the end out: it stays at 1000 + 50.
    m_game.m_gameTime += 20;
    m_body.Flash(false);
    EXPECT_EQ(m_body.GetBodyFlashEnd(), 1050u);
    EXPECT_EQ(m_body.GetPart(5)->m_flashEnd, 1050u);
    EXPECT_TRUE(Flashing(body));
    EXPECT_TRUE(Flashing(decoration));
    // ARM1 is tagged, so a body flash leaves it; only damage flashes it.
    EXPECT_FALSE(Flashing(arm));
    HitAt(CVector2(30.0f, 0.0f));
    int32_t index = -1;
    // ARM1 drops from 3 to 2 and starts its own flash at 1020.
    ASSERT_TRUE(m_body.DamagePartByTag(m_owner, 1, index));
    EXPECT_TRUE(Flashing(arm));

    // The frames at 1040 keep it, the one at 1080 ends it.
    m_game.m_gameTime = 1040;
    m_body.Update(m_owner);
    EXPECT_TRUE(Flashing(body));
    EXPECT_TRUE(Flashing(decoration));
    EXPECT_TRUE(Flashing(arm));
    m_game.m_gameTime = 1080;
    m_body.Update(m_owner);
    EXPECT_FALSE(Flashing(body));
    EXPECT_FALSE(Flashing(decoration));
    EXPECT_FALSE(Flashing(arm));
    // An ended flash resets the end time to 0.
    EXPECT_EQ(m_body.GetBodyFlashEnd(), 0u);

    // Cut short: the silhouettes go at once and the body's flash is marked to end at the next update.
    m_body.Flash(false);
    m_body.Flash(false);
    m_game.m_gameTime = 1120;
    m_body.Update(m_owner);
    m_body.Flash(true);
    EXPECT_TRUE(Flashing(body)) << "a body flash under way is left to run out";
    EXPECT_TRUE(Flashing(decoration));
    m_game.m_gameTime = 1160;
    m_body.Update(m_owner);
    EXPECT_FALSE(Flashing(body));
    // With nothing flashing, a cut-short flash sets the end to 1, a time before any clock reading,
    // so the next update clears it.
    m_body.Flash(true);
    EXPECT_EQ(m_body.GetBodyFlashEnd(), 1u);
    m_body.Update(m_owner);
    EXPECT_EQ(m_body.GetBodyFlashEnd(), 0u);
}

TEST_F(CompositeBodyTest, AllPartsDestroyedCountsOnlyTaggedParts)
{
    LoadBody(m_sheet);
    m_body.Update(m_owner);
    EXPECT_FALSE(m_body.AllPartsDestroyed());
    // Destroys the five tagged parts; the untagged decoration, part 5, is not counted by
    // AllPartsDestroyed.
    for (int32_t i = 0; i < 5; ++i)
        m_body.DestroyPart(m_owner, i);
    EXPECT_TRUE(m_body.AllPartsDestroyed());
    // Destroyed parts come back into view with the body, until the next update.
    m_body.SetVisible(true);
    EXPECT_TRUE(m_body.GetPart(0)->m_sprite.GetRenderSprite()->IsVisible());
    m_body.Update(m_owner);
    EXPECT_FALSE(m_body.GetPart(0)->m_sprite.GetRenderSprite()->IsVisible());
    // The untagged decoration, never destroyed, stays visible after the update.
    EXPECT_TRUE(m_body.GetPart(5)->m_sprite.GetRenderSprite()->IsVisible());
    m_body.SetVisible(false);
    EXPECT_FALSE(m_body.GetBodySprite()->GetRenderSprite()->IsVisible());
    // An index past the six parts is called with no expectation; the test only needs the call to
    // return.
    m_body.DestroyPart(m_owner, 99);

    // A body of decoration only has nothing left to destroy.
    CCompositeBody plain;
    std::unique_ptr<CBlock> block =
        ParseBlockText("B\n{\nbodySprite\n{\nspriteFile\tdummy\n}\n" + std::string(kCollision) + "}\n");
    plain.Load(*block, m_owner);
    EXPECT_EQ(plain.GetPartCount(), 0);
    EXPECT_TRUE(plain.AllPartsDestroyed());
}

TEST_F(CompositeBodyTest, DeathEffectNamesAreKeptWhole)
{
    // Longer than any fixed buffer a name could be cut to.
    const std::string name = "station_pod_breakup_with_lingering_sparks_and_smoke_trails_01";
    // Made known so the destroyed part's effect is spawned and its name recorded.
    m_effects.m_known = {name};
    std::unique_ptr<CBlock> block = ParseBlockText(
        "B\n{\nbodySprite\n{\nspriteFile\tdummy\n}\n" + std::string(kCollision) +
        "extraSprites\n{\nnumDefs\t1\ndef0\n{\nspriteFile\tdummy\n}\nnumSprites\t1\nsprite0\n{\n"
        "collisionTag\tARM1\ndeathEffect\t" + name + "\n}\n}\n}\n");
    ASSERT_TRUE(block);
    // The chain is never handed over; DestroyPart needs no hit, so the shapes are not needed here.
    m_body.Load(*block, m_owner);
    EXPECT_EQ(m_body.GetPart(0)->m_deathEffect, name);
    m_body.DestroyPart(m_owner, 0);
    ASSERT_EQ(m_effects.m_emitters.size(), 1u);
    EXPECT_EQ(m_effects.m_emitters[0].m_name, name);
}

TEST_F(CompositeBodyTest, WithoutPicturesTheBodyStillWorks)
{
    // No file named "dummy" is written, so nothing is drawn, yet the body still loads its data and
    // shapes.
    LoadBody("dummy");
    EXPECT_EQ(m_manager.GetLiveSpriteCount(), 0);
    // The body sprite exists but has no render sprite; each call below must cope with that.
    EXPECT_EQ(m_body.GetBodySprite()->GetRenderSprite(), nullptr);
    m_body.Update(m_owner);
    m_body.Flash(false);
    m_body.SetDrawLayer(3);
    m_body.SnapToPixels();
    HitAt(CVector2(30.0f, 0.0f));
    int32_t index = -1;
    EXPECT_TRUE(m_body.DamagePartByTag(m_owner, 3, index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(m_body.GetPart(0)->m_health, 0);
    ASSERT_EQ(m_effects.m_emitters.size(), 1u);
    // The effect position comes from the owner and the part's offset, not from a sprite.
    EXPECT_EQ(m_effects.m_emitters[0].m_position, CVector2(230.0f, 100.0f));
}

TEST_F(CompositeBodyTest, BodiesMissingWhatTheyNeedAreRefused)
{
    const std::string body = "bodySprite\n{\nspriteFile\tdummy\n}\n";
    const std::string def = "numDefs\t1\ndef0\n{\nspriteFile\tdummy\n}\n";
    // Each row's text goes inside a DRONE block, read as drone.txt, and must raise its message.
    std::vector<CDataErrorCase> cases = {
        {"no body sprite", kCollision, "drone\\.txt: no \"bodySprite\" block"},
        {"no collision", body, "drone\\.txt: no \"collision\" block"},
        {"a part without its block", body + kCollision + "extraSprites\n{\n" + def + "numSprites\t1\nsprite1\n{\n}\n}\n",
         "drone\\.txt: no \"sprite0\" block"},
        {"a definition without its block", body + kCollision + "extraSprites\n{\nnumDefs\t1\ndef3\n{\n}\n}\n",
         "drone\\.txt: no \"def0\" block"},
        {"a definition index outside", body + kCollision + "extraSprites\n{\n" + def +
                                           "numSprites\t1\nsprite0\n{\ndefIdx\t1\n}\n}\n",
         "drone\\.txt: \"sprite0\": \"defIdx\" 1 names no definition \\(1\\)"},
        {"more parts than blocks", body + kCollision + "extraSprites\n{\nnumSprites\t1000000\n}\n",
         "drone\\.txt: \"numSprites\" is 1000000, more than the 1 the block can hold"},
    };
    for (CDataErrorCase& test : cases)
        test.m_text = "DRONE\n{\n" + test.m_text + "}\n";
    // Each case is loaded by a fresh body with the fixture's owner.
    ExpectDataErrors("drone.txt", cases, [this](const CBlock& block) {
        CCompositeBody refused;
        refused.Load(block, m_owner);
    });
}
