#pragma once
// Collision shapes. Every object that can touch another carries a chain of them in its
// physics body: a root circle that bounds the object, then smaller circles and rotated
// rectangles at offsets from it. The root is a cheap first test; only shapes behind roots
// that touch are tested against each other, and of all touching pairs the one nearest a
// given point is reported. Shapes carry a four-character tag so that game code can find
// them again (the parts of a composite body, turrets, animated sprites) and switch them off.
#include <cstdint>
#include <memory>

#include "physicsbody.h"
#include "vector2.h"

class CBlock;
class CGameObject;

// Four characters packed with the first in the high byte; 0 is no tag.
using CollisionTag = uint32_t;

// Packs the first four bytes of a text (c0 << 24 | c1 << 16 | c2 << 8 | c3). A shorter text
// is padded with zero bytes, so "AB" packs as 'A', 'B', 0, 0; none gives 0.
CollisionTag MakeTag(const char* text);

enum CollisionShapeType : int32_t
{
    COLLISION_SHAPE_ROOT_CIRCLE = 0,
    COLLISION_SHAPE_CIRCLE = 1,
    COLLISION_SHAPE_RECT = 2,
};

// One shape of a chain; the chain is owned by its first shape, each shape owning the next, so
// deleting the first deletes the chain. Offsets do not turn with the object; a rectangle
// keeps its own angle.
class CCollisionShape : public CShapeChain
{
public:
    ~CCollisionShape() override;
    CCollisionShape(const CCollisionShape&) = delete;
    CCollisionShape& operator=(const CCollisionShape&) = delete;

    // Called on the first shape: its world position = position + offset + animation offset;
    // every following shape's = the first's world position + its own offset and animation
    // offset. Returns the number of following shapes.
    int32_t SetPosition(const CVector2& position) override;

    // The physics' contact test between two objects' chains. A chain of another
    // implementation never touches.
    bool Collide(CShapeChain& other, CVector2& point, CVector2& normal, const CVector2* source) override;
    // The chain test (CollideShapeLists) when this shape or the other has a next shape, else
    // the pair test (CollideShapes, which has no use for the source).
    bool Collide(CCollisionShape& other, CVector2& point, CVector2& normal, const CVector2* source);

    // The chain as collision shapes, or none when it is another implementation (or none).
    static CCollisionShape* FromChain(CShapeChain* chain);

    // A copy of this one shape with its tag, without next shape or contact.
    virtual std::unique_ptr<CCollisionShape> Clone() const = 0;
    // A copy of the whole chain from this shape on, tags and rectangle angles included (the
    // player ship flies a clone of its hull's shapes).
    std::unique_ptr<CCollisionShape> CloneList() const;

    // Called on the first shape. A text, when given, is packed into the tag. The first shape
    // is returned when it carries the tag, whatever the index; otherwise the index-th of the
    // following shapes that carry it (counting from 0), or the first of them for index -1.
    CCollisionShape* FindByTag(CollisionTag tag, const char* text, int32_t index);

    // Puts a shape (with whatever follows it) at the end of the chain; returns the shape.
    CCollisionShape& Append(std::unique_ptr<CCollisionShape> shape);

    CCollisionShape* GetNext() const { return m_pNext.get(); }
    // Set by the contact tests: a shape of the last hit points to itself; after a chain test
    // the first shape points to the shape of its chain that made the reported contact, and
    // to none after a miss.
    CCollisionShape* GetContact() const { return m_pContact; }

    int32_t GetType() const { return m_type; }
    bool IsCircle() const { return m_type != COLLISION_SHAPE_RECT; }
    bool IsRoot() const { return m_type == COLLISION_SHAPE_ROOT_CIRCLE; }

    // From the object's position for the first shape, from the first shape's place for the others.
    const CVector2& GetOffset() const { return m_offset; }
    void SetOffset(const CVector2& offset) { m_offset = offset; }
    // A second offset that an animation track moves the shape by, (0, 0) otherwise.
    const CVector2& GetAnimationOffset() const { return m_animationOffset; }
    void SetAnimationOffset(const CVector2& offset) { m_animationOffset = offset; }
    const CVector2& GetWorldPosition() const { return m_worldPosition; }

    CollisionTag GetTag() const { return m_tag; }
    void SetTag(CollisionTag tag) { m_tag = tag; }
    // A disabled shape never touches anything; a disabled first shape stops its whole chain.
    bool IsDisabled() const { return m_disabled; }
    void SetDisabled(bool disabled) { m_disabled = disabled; }

protected:
    // A circle type made as a root becomes a root circle.
    CCollisionShape(CollisionShapeType type, bool root);
    // The fields every shape has, tag and type included; next and contact become none.
    void CopyFrom(const CCollisionShape& source);

private:
    friend bool CollideShapes(CCollisionShape& a, CCollisionShape& b, CVector2& point, CVector2& normal);
    friend bool CollideShapeLists(CCollisionShape& a, CCollisionShape& b, CVector2& point, CVector2& normal,
                                  const CVector2* source);

    std::unique_ptr<CCollisionShape> m_pNext;
    CCollisionShape* m_pContact = nullptr;
    CVector2 m_offset;
    CVector2 m_worldPosition;
    CVector2 m_animationOffset;
    CollisionShapeType m_type;
    CollisionTag m_tag = 0;
    bool m_disabled = false;
};

class CCollisionCircle : public CCollisionShape
{
public:
    explicit CCollisionCircle(bool root);

    std::unique_ptr<CCollisionShape> Clone() const override;
    // Root or plain circle as the source is; next and contact become none.
    void CopyFrom(const CCollisionCircle& source);

    float GetRadius() const { return m_radius; }
    void SetRadius(float radius) { m_radius = radius; }

private:
    float m_radius = 0.0f;
};

// A rotated box. Width and height are handed to the geometry tests as the box's half extents.
class CCollisionRect : public CCollisionShape
{
public:
    CCollisionRect();

    std::unique_ptr<CCollisionShape> Clone() const override;
    void CopyFrom(const CCollisionRect& source);

    float GetWidth() const { return m_width; }
    float GetHeight() const { return m_height; }
    void SetSize(float width, float height)
    {
        m_width = width;
        m_height = height;
    }
    // Radians.
    float GetAngle() const { return m_angle; }
    void SetAngle(float radians) { m_angle = radians; }

private:
    float m_width = 0.0f;
    float m_height = 0.0f;
    float m_angle = 0.0f;
};

// One touching pair of a chain test: where, which way, and the shape of each chain.
struct CCollisionContact
{
    CVector2 m_point;
    CVector2 m_normal;
    CCollisionShape* m_pShapeA = nullptr;
    CCollisionShape* m_pShapeB = nullptr;
};

// The contacts of the last chain test. Further contacts of a test that finds more are not
// recorded. Main thread only: chain tests must not run concurrently or nest.
constexpr int32_t kMaxCollisionContacts = 20;
extern CCollisionContact g_collisionContacts[kMaxCollisionContacts];
extern int32_t g_collisionContactCount;

// The most shapes a collision block gives behind its root circle; further ones are ignored.
constexpr int32_t kMaxCollisionShapes = 40;

// One pair of shapes. Circles and rectangles go to the geometry tests, which write the
// contact point and the normal: from b towards a, except for a rectangle a against a circle
// b (the circle goes first), where it runs from a towards b. A disabled shape never touches.
bool CollideShapes(CCollisionShape& a, CCollisionShape& b, CVector2& point, CVector2& normal);

// Two chains. Nothing is reported unless a's first shape touches b's first shape and at
// least one shape behind it; a shape of a that misses b's first shape is tested against
// nothing else of b; hits of root circles are only gates. Of the touching pairs the one whose
// contact point is nearest the source (without one, a's world position) is reported, the
// earlier one on equal distances, and the first shapes' contacts name its two shapes.
bool CollideShapeLists(CCollisionShape& a, CCollisionShape& b, CVector2& point, CVector2& normal,
                       const CVector2* source);

// Reads a chain from a "collision" block: "numObj" child blocks, each with a "type" of
// "rootCircle", "circle" or "rectangle" (a type text that begins with a keyword counts as
// it; others are skipped), "radius" or "width" and "height", "offset", and the optional
// "angle" (degrees), "tag" and "disable". A missing child block or required value, or no
// root circle at all, is a fatal data error. Never returns none.
std::unique_ptr<CCollisionShape> ReadCollisionShapes(const CBlock& block);

// The shape chain of an object's body, or none when it has none.
CCollisionShape* GetObjectShapes(CGameObject& object);
