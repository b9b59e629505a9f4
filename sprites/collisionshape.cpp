/*
 * Builds, places and tests chains of collision shapes: a root circle that owns, through m_pNext, a
 * list of further circles and rectangles. ReadCollisionShapes creates such a chain from data
 * blocks, SetPosition must then place it each frame, and Collide tests two chains, taking a
 * single-pair test when neither has followers and the list test otherwise. The list test fills the
 * global contact table, keeps the hit nearest a reference point, and leaves m_pContact on both
 * roots pointing at the shapes of that hit. FromChain turns a physics chain back into a shape only
 * when the chain carries this file's marker address.
 */
#include "collisionshape.h"

#include <cstring>

#include "blocktree.h"
#include "collision.h"
#include "console.h"
#include "datablocks.h"
#include "dataerror.h"
#include "gameobject.h"
#include "mathutil.h"

// Shared by every list test: CollideShapeLists resets the count and refills the table, so entries
// only hold until the next list test.
CCollisionContact g_collisionContacts[kMaxCollisionContacts];
int32_t g_collisionContactCount = 0;

namespace
{
// Whose address marks a chain of the physics as collision shapes.
const char g_shapeImplementation = 0;
// Where a chain test puts the hits that find the table full: they still open gates, but
// are not recorded.
CCollisionContact g_overflowContact;
} // namespace

// Packs up to four characters with the first in the highest byte, so "ab" gives 'a' in the top
// byte, 'b' below it and two zero bytes; a null text gives 0.
CollisionTag MakeTag(const char* text)
{
    // Stops reading at the terminator: a short text is padded, never read past its end.
    CollisionTag tag = 0;
    bool ended = text == nullptr;
    for (int32_t i = 0; i < 4; ++i)
    {
        uint8_t c = 0;
        if (!ended)
        {
            c = static_cast<uint8_t>(text[i]);
            ended = c == 0;
        }
        tag = tag << 8 | c;
    }
    return tag;
}

// Only a circle becomes a root; the root flag is ignored for other types. The marker address
// passed to the chain base is what FromChain checks.
CCollisionShape::CCollisionShape(CollisionShapeType type, bool root)
    : CShapeChain(&g_shapeImplementation),
      m_type(type == COLLISION_SHAPE_CIRCLE && root ? COLLISION_SHAPE_ROOT_CIRCLE : type)
{
}

// Each assignment detaches the next shape after moving its successor out, so the detached shape is
// destroyed with an empty m_pNext.
CCollisionShape::~CCollisionShape()
{
    // Unlinks the chain one shape at a time, so a long chain is not deleted by deep recursion.
    while (m_pNext)
        m_pNext = std::move(m_pNext->m_pNext);
}

// Copies only this shape's own fields. The copy starts unlinked and without a contact, so
// CloneList can append it as a fresh tail.
void CCollisionShape::CopyFrom(const CCollisionShape& source)
{
    m_pNext.reset();
    m_pContact = nullptr;
    m_offset = source.m_offset;
    m_worldPosition = source.m_worldPosition;
    m_animationOffset = source.m_animationOffset;
    m_type = source.m_type;
    m_tag = source.m_tag;
    m_disabled = source.m_disabled;
}

// Followers are placed from the first shape's world position, not from their predecessor. With
// position (10,0), an offset of (2,0) puts the first shape at (12,0), and a follower with offset
// (0,5) lands at (12,5). Returns the number of followers.
int32_t CCollisionShape::SetPosition(const CVector2& position)
{
    m_worldPosition = position + m_offset + m_animationOffset;
    int32_t count = 0;
    for (CCollisionShape* pShape = m_pNext.get(); pShape; pShape = pShape->m_pNext.get())
    {
        pShape->m_worldPosition = m_worldPosition + pShape->m_offset + pShape->m_animationOffset;
        ++count;
    }
    return count;
}

// The cast happens only on chains built by the CCollisionShape constructor; null and foreign
// chains give null.
CCollisionShape* CCollisionShape::FromChain(CShapeChain* chain)
{
    if (chain == nullptr || chain->GetImplementation() != &g_shapeImplementation)
        return nullptr;
    return static_cast<CCollisionShape*>(chain);
}

// A chain from another implementation never collides.
bool CCollisionShape::Collide(CShapeChain& other, CVector2& point, CVector2& normal, const CVector2* source)
{
    CCollisionShape* pOther = FromChain(&other);
    return pOther != nullptr && Collide(*pOther, point, normal, source);
}

bool CCollisionShape::Collide(CCollisionShape& other, CVector2& point, CVector2& normal,
                              const CVector2* source)
{
    if (m_pNext || other.m_pNext)
        return CollideShapeLists(*this, other, point, normal, source);
    return CollideShapes(*this, other, point, normal);
}

// pTail is always the last clone, and clones have no successor, so each Append walks a single
// step.
std::unique_ptr<CCollisionShape> CCollisionShape::CloneList() const
{
    std::unique_ptr<CCollisionShape> pRoot = Clone();
    CCollisionShape* pTail = pRoot.get();
    for (const CCollisionShape* pShape = m_pNext.get(); pShape; pShape = pShape->m_pNext.get())
        pTail = &pTail->Append(pShape->Clone());
    return pRoot;
}

// A text, when given, replaces the tag. This shape matches first whatever the index. Among
// followers, -1 takes the first match, and any other index counts matches from 0: with follower
// tags X, Y, X, index 1 returns the third.
CCollisionShape* CCollisionShape::FindByTag(CollisionTag tag, const char* text, int32_t index)
{
    if (text != nullptr)
        tag = MakeTag(text);
    if (m_tag == tag)
        return this;
    int32_t matches = 0;
    for (CCollisionShape* pShape = m_pNext.get(); pShape; pShape = pShape->m_pNext.get())
    {
        if (pShape->m_tag != tag)
            continue;
        if (index == -1 || index == matches)
            return pShape;
        ++matches;
    }
    return nullptr;
}

// Walks from this shape to the end of its chain, then returns the appended shape; that shape keeps
// any followers of its own.
CCollisionShape& CCollisionShape::Append(std::unique_ptr<CCollisionShape> shape)
{
    CCollisionShape* pTail = this;
    while (pTail->m_pNext)
        pTail = pTail->m_pNext.get();
    pTail->m_pNext = std::move(shape);
    return *pTail->m_pNext;
}

CCollisionCircle::CCollisionCircle(bool root) : CCollisionShape(COLLISION_SHAPE_CIRCLE, root)
{
}

std::unique_ptr<CCollisionShape> CCollisionCircle::Clone() const
{
    auto pCopy = std::make_unique<CCollisionCircle>(IsRoot());
    pCopy->CopyFrom(*this);
    return pCopy;
}

// Hides the base CopyFrom by name, copies the shared fields through it, then adds the radius.
void CCollisionCircle::CopyFrom(const CCollisionCircle& source)
{
    CCollisionShape::CopyFrom(source);
    m_radius = source.m_radius;
}

CCollisionRect::CCollisionRect() : CCollisionShape(COLLISION_SHAPE_RECT, false)
{
}

std::unique_ptr<CCollisionShape> CCollisionRect::Clone() const
{
    auto pCopy = std::make_unique<CCollisionRect>();
    pCopy->CopyFrom(*this);
    return pCopy;
}

// Same pattern as the circle: shared fields first, then size and angle.
void CCollisionRect::CopyFrom(const CCollisionRect& source)
{
    CCollisionShape::CopyFrom(source);
    m_width = source.m_width;
    m_height = source.m_height;
    m_angle = source.m_angle;
}

// Both contacts are cleared before anything else, so a miss or a disabled shape leaves them null.
// A shape that is not a circle is read as a rectangle. On a hit, each shape's contact points to
// itself.
bool CollideShapes(CCollisionShape& a, CCollisionShape& b, CVector2& point, CVector2& normal)
{
    a.m_pContact = nullptr;
    b.m_pContact = nullptr;
    if (a.m_disabled || b.m_disabled)
        return false;

    bool hit = false;
    if (a.IsCircle())
    {
        const auto& circleA = static_cast<const CCollisionCircle&>(a);
        if (b.IsCircle())
        {
            const auto& circleB = static_cast<const CCollisionCircle&>(b);
            hit = IntersectCircles(a.m_worldPosition, circleA.GetRadius(), b.m_worldPosition,
                                   circleB.GetRadius(), normal, point);
        }
        else
        {
            const auto& rectB = static_cast<const CCollisionRect&>(b);
            hit = IntersectCircleBox(a.m_worldPosition, circleA.GetRadius(), b.m_worldPosition,
                                     rectB.GetAngle(), rectB.GetWidth(), rectB.GetHeight(), normal, point);
        }
    }
    else
    {
        const auto& rectA = static_cast<const CCollisionRect&>(a);
        if (b.IsCircle())
        {
            // The circle goes first, so the normal runs from the rectangle a towards b.
            const auto& circleB = static_cast<const CCollisionCircle&>(b);
            hit = IntersectCircleBox(b.m_worldPosition, circleB.GetRadius(), a.m_worldPosition,
                                     rectA.GetAngle(), rectA.GetWidth(), rectA.GetHeight(), normal, point);
        }
        else
        {
            const auto& rectB = static_cast<const CCollisionRect&>(b);
            hit = IntersectBoxes(a.m_worldPosition, rectA.GetAngle(), rectA.GetWidth(), rectA.GetHeight(),
                                 b.m_worldPosition, rectB.GetAngle(), rectB.GetWidth(), rectB.GetHeight(),
                                 normal, point);
        }
    }
    if (!hit)
        return false;
    a.m_pContact = &a;
    b.m_pContact = &b;
    return true;
}

// Pairs every shape of a with every shape of b, first shapes included. A pair is recorded only
// when neither shape is a root, and only while the table has room. The result is the recorded hit
// nearest the source, or nearest a's world position when there is no source.
bool CollideShapeLists(CCollisionShape& a, CCollisionShape& b, CVector2& point, CVector2& normal,
                       const CVector2* source)
{
    a.m_pContact = nullptr;
    b.m_pContact = nullptr;
    // Starting at zero keeps earlier calls' contacts out of this result.
    g_collisionContactCount = 0;

    for (CCollisionShape* pA = &a; pA; pA = pA->m_pNext.get())
    {
        bool otherHit = false;
        for (CCollisionShape* pB = &b; pB; pB = pB->m_pNext.get())
        {
            // Once the table is full, tests still run into the spare entry, so otherHit still
            // works, but nothing past the table is kept.
            CCollisionContact& entry = g_collisionContactCount < kMaxCollisionContacts
                                           ? g_collisionContacts[g_collisionContactCount]
                                           : g_overflowContact;
            // Each test starts from a defined contact, whatever a geometry test leaves unwritten.
            entry.m_point = CVector2();
            entry.m_normal = CVector2();
            if (!CollideShapes(*pA, *pB, entry.m_point, entry.m_normal))
            {
                // Behind a missed first shape there is nothing this shape can touch.
                if (pB == &b)
                    break;
                continue;
            }
            // Only hits beyond b's first shape count here; b's first shape alone does not let a's
            // followers be tested.
            if (pB != &b)
                otherHit = true;
            if (!pA->IsRoot() && !pB->IsRoot() && g_collisionContactCount < kMaxCollisionContacts)
            {
                entry.m_pShapeA = pA;
                entry.m_pShapeB = pB;
                ++g_collisionContactCount;
            }
        }
        // When a's first shape reaches nothing past b's first shape, a's followers are not tested
        // at all.
        if (pA == &a && !otherHit)
            break;
    }

    // The contacts are cleared again because the last pair tested may have set them.
    if (g_collisionContactCount == 0)
    {
        a.m_pContact = nullptr;
        b.m_pContact = nullptr;
        return false;
    }

    // Compares squared distances, and a tie keeps the earlier entry. From a reference of (0,0), a
    // hit at (3,4) (25) beats one at (5,0) (also 25) only if it was recorded first.
    const CVector2 reference = source != nullptr ? *source : a.m_worldPosition;
    int32_t nearest = 0;
    float nearestDistance = (g_collisionContacts[0].m_point - reference).LengthSquared();
    for (int32_t i = 1; i < g_collisionContactCount; ++i)
    {
        const float distance = (g_collisionContacts[i].m_point - reference).LengthSquared();
        if (distance < nearestDistance)
        {
            nearest = i;
            nearestDistance = distance;
        }
    }
    const CCollisionContact& contact = g_collisionContacts[nearest];
    point = contact.m_point;
    normal = contact.m_normal;
    // Every pair tested overwrote the contacts, so this restores the pair behind the chosen hit.
    a.m_pContact = contact.m_pShapeA;
    b.m_pContact = contact.m_pShapeB;
    return true;
}

namespace
{
// The child block's number and the missing key or keyword, in the fatal report.
[[noreturn]] void EndWithShapeError(uint32_t index, const char* what)
{
    EndWithSpriteDataError("collision shape %u: no \"%s\"", index, what);
}

// Ends the program with the shape's number and the key when the key is absent; otherwise returns
// its value.
float RequireFloat(const CBlock& block, uint32_t index, const char* key)
{
    float value = 0.0f;
    if (!block.GetFloat(key, value))
        EndWithShapeError(index, key);
    return value;
}

CVector2 RequireOffset(const CBlock& block, uint32_t index)
{
    CVector2 offset;
    if (!block.GetVector2("offset", offset))
        EndWithShapeError(index, "offset");
    return offset;
}

// Each keyword is compared on its own length, so "circleX" reads as a circle.
bool TypeIs(const char* type, const char* keyword)
{
    return std::strncmp(type, keyword, std::strlen(keyword)) == 0;
}
} // namespace

// Returns the root circle followed by the other shapes in block order. A missing "numObj" leaves
// the count at 0 and so ends in the missing-root error. Unknown types are skipped silently, and
// shapes beyond kMaxCollisionShapes are dropped and reported once.
std::unique_ptr<CCollisionShape> ReadCollisionShapes(const CBlock& block)
{
    uint32_t count = 0;
    block.GetUInt("numObj", count);

    std::unique_ptr<CCollisionShape> pRoot;
    std::unique_ptr<CCollisionShape> pOthers;
    CCollisionShape* pTail = nullptr;
    int32_t numOthers = 0;
    uint32_t numIgnored = 0;
    // A count beyond the child blocks the file holds ends at the first missing one, so i
    // never grows past the block count.
    for (uint32_t i = 0; i < count; ++i)
    {
        const CBlock* pShapeBlock = nullptr;
        if (!block.GetBlock(static_cast<int32_t>(i), pShapeBlock))
            EndWithSpriteDataError("\"numObj\" is %u but collision shape %u is missing", count, i);
        const CBlock& shapeBlock = *pShapeBlock;

        // The zeroed buffer is reused, first for the tag and then for the type.
        char text[CBlockValue::kMaxValue + 1] = {};
        // A shape without "tag" gets tag 0.
        const CollisionTag tag = shapeBlock.GetString("tag", text, sizeof(text)) ? MakeTag(text) : 0;
        bool disabled = false;
        shapeBlock.GetBool("disable", disabled);

        if (!shapeBlock.GetString("type", text, sizeof(text)))
            EndWithShapeError(i, "type");

        std::unique_ptr<CCollisionShape> pShape;
        bool isRoot = false;
        if (TypeIs(text, "rootCircle"))
        {
            auto pCircle = std::make_unique<CCollisionCircle>(true);
            pCircle->SetRadius(RequireFloat(shapeBlock, i, "radius"));
            pCircle->SetOffset(RequireOffset(shapeBlock, i));
            pShape = std::move(pCircle);
            isRoot = true;
        }
        else if (TypeIs(text, "circle"))
        {
            auto pCircle = std::make_unique<CCollisionCircle>(false);
            pCircle->SetRadius(RequireFloat(shapeBlock, i, "radius"));
            pCircle->SetOffset(RequireOffset(shapeBlock, i));
            pShape = std::move(pCircle);
        }
        else if (TypeIs(text, "rectangle"))
        {
            auto pRect = std::make_unique<CCollisionRect>();
            const float width = RequireFloat(shapeBlock, i, "width");
            const float height = RequireFloat(shapeBlock, i, "height");
            pRect->SetSize(width, height);
            pRect->SetOffset(RequireOffset(shapeBlock, i));
            // Without "angle" the rectangle keeps its constructed angle; a given angle is read in
            // degrees and stored in radians.
            float degrees = 0.0f;
            if (shapeBlock.GetFloat("angle", degrees))
                pRect->SetAngle(DegreesToRadians(degrees));
            pShape = std::move(pRect);
        }
        else
        {
            // Skipped shapes count neither toward the cap nor as ignored.
            continue;
        }
        pShape->SetTag(tag);
        pShape->SetDisabled(disabled);

        if (isRoot)
        {
            // A later root circle replaces an earlier one.
            pRoot = std::move(pShape);
        }
        else if (numOthers == kMaxCollisionShapes)
        {
            ++numIgnored;
        }
        else
        {
            // The first kept shape starts pOthers; later ones go after pTail.
            pTail = pTail ? &pTail->Append(std::move(pShape)) : (pOthers = std::move(pShape)).get();
            ++numOthers;
        }
    }

    if (!pRoot)
        EndWithDataError("collision shapes without a \"rootCircle\"");
    if (numIgnored > 0 && g_pConsole != nullptr)
        g_pConsole->Print("%s: %u collision shapes past the first %i ignored", GetCurrentDataFile(),
                          numIgnored, kMaxCollisionShapes);
    // The others are attached only at the end, so the root leads the chain wherever its block
    // appeared.
    if (pOthers)
        pRoot->Append(std::move(pOthers));
    return pRoot;
}

// Null when the object has no chain or its chain belongs to another implementation.
CCollisionShape* GetObjectShapes(CGameObject& object)
{
    return CCollisionShape::FromChain(object.GetCollisionShapes());
}
