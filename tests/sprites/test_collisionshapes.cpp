// Collision shapes: tags, reading "collision" blocks (and refusing broken ones), placing,
// cloning and finding shapes, the pair test and the chain test's rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "blocktext.h"
#include "collisionshape.h"
#include "console.h"
#include "dataerror.h"
#include "tempfolder.h"

namespace
{
// Renders a tag as four characters, high byte first, with '.' for each zero byte, so an expected
// string can show padding: MakeTag("GU") prints as "GU..".
std::string Tag(CollisionTag tag)
{
    std::string text;
    for (int32_t shift = 24; shift >= 0; shift -= 8)
    {
        // The shift binds tighter than the mask, so this is (tag >> shift) & 0xFF. Shifts 24, 16,
        // 8 and 0 take the bytes from the high end down.
        const char c = static_cast<char>(tag >> shift & 0xFF);
        text += c != '\0' ? c : '.';
    }
    return text;
}

// %g prints the shortest form up to six significant digits, so 50.0f reads "50" and a 45 degree
// angle in radians reads "0.785398". The expected strings below depend on this.
std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

// One line per shape: kind, size, offset and the optional tag, angle and disabled flag.
std::string Describe(const CCollisionShape& root)
{
    // Walks the chain from the given shape through GetNext, so called on a root it lists the root
    // first and then every shape behind it in chain order.
    std::string out;
    for (const CCollisionShape* pShape = &root; pShape; pShape = pShape->GetNext())
    {
        if (!out.empty())
            out += " | ";
        if (pShape->IsCircle())
        {
            // The root circle is told apart by IsRoot, so the expected strings show which circle
            // heads the chain.
            out += pShape->IsRoot() ? "root " : "circle ";
            out += Number(static_cast<const CCollisionCircle*>(pShape)->GetRadius());
        }
        else
        {
            // Any shape that is not a circle is taken to be a CCollisionRect here.
            const auto* pRect = static_cast<const CCollisionRect*>(pShape);
            out += "rect " + Number(pRect->GetWidth()) + "x" + Number(pRect->GetHeight());
            // An angle of zero is left out, so unrotated rectangles read simply "rect WxH".
            if (pRect->GetAngle() != 0.0f)
                out += " angle " + Number(pRect->GetAngle());
        }
        out += " at " + Number(pShape->GetOffset().x) + "," + Number(pShape->GetOffset().y);
        // A tag of zero counts as no tag; MakeTag of an empty or null text gives zero.
        if (pShape->GetTag() != 0)
            out += " tag " + Tag(pShape->GetTag());
        if (pShape->IsDisabled())
            out += " off";
    }
    return out;
}

// A collision block of the given shapes, "numObj" counting them unless told otherwise.
std::string CollisionBlock(const std::vector<std::string>& shapes, int numObj = -1)
{
    // A negative numObj means "count the shapes given". An explicit value lets a test write a
    // count that disagrees with the blocks, such as 1 with two shapes or 3 with two.
    const size_t count = numObj < 0 ? shapes.size() : static_cast<size_t>(numObj);
    std::string text = "collision\n{\n\tnumObj\t" + std::to_string(count) + "\n";
    for (size_t i = 0; i < shapes.size(); ++i)
        text += "\tshape" + std::to_string(i) + "\n\t{\n" + shapes[i] + "\t}\n";
    return text + "}\n";
}

// The smallest valid root circle, radius 50 at offset 0,0, which Describe shows as "root 50 at
// 0,0".
const char* const kRoot = "\t\ttype\trootCircle\n\t\tradius\t50\n\t\toffset\t0, 0\n";

std::unique_ptr<CCollisionCircle> MakeCircle(bool root, float radius, CVector2 offset = {})
{
    // The constructor's flag makes the circle a root or an ordinary circle.
    auto pCircle = std::make_unique<CCollisionCircle>(root);
    pCircle->SetRadius(radius);
    pCircle->SetOffset(offset);
    return pCircle;
}

std::unique_ptr<CCollisionRect> MakeRect(float width, float height, float angle, CVector2 offset = {})
{
    auto pRect = std::make_unique<CCollisionRect>();
    pRect->SetSize(width, height);
    pRect->SetAngle(angle);
    pRect->SetOffset(offset);
    return pRect;
}

// A root circle with circles behind it, placed at a position.
std::unique_ptr<CCollisionShape> MakeChain(CVector2 position, float rootRadius,
                                           const std::vector<std::pair<CVector2, float>>& circles)
{
    // The root sits at offset zero and the circles are appended in the order given. SetPosition
    // comes last so every appended shape gets a world position. Shapes appended after this call
    // need another SetPosition.
    std::unique_ptr<CCollisionShape> pRoot = MakeCircle(true, rootRadius);
    for (const auto& [offset, radius] : circles)
        pRoot->Append(MakeCircle(false, radius, offset));
    pRoot->SetPosition(position);
    return pRoot;
}

void ExpectNear(const CVector2& expected, const CVector2& actual, const std::string& what)
{
    // World positions come from float sums, so they are compared within 1e-3 rather than exactly.
    EXPECT_NEAR(expected.x, actual.x, 1e-3f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-3f) << what;
}
} // namespace

TEST(CollisionTag, PacksTheFirstFourCharactersHighByteFirst)
{
    // Each text is packed as its first four bytes in ASCII, high byte first. "ARMOUR" keeps only
    // "ARMO", whose last byte is 'O' = 0x4F.
    const struct
    {
        const char* m_pText;
        CollisionTag m_expected;
    } cases[] = {
        {"ARM1", 0x41524D31u},
        {"ARMOUR", 0x41524D4Fu},
        {"ARM", 0x41524D00u},
        // Shorter texts are padded, never read past their end.
        {"AB", 0x41420000u},
        {"A", 0x41000000u},
        {"", 0u},
        {nullptr, 0u},
        // A byte above 127 stays in its own place.
        {"A\xE9" "BC", 0x41E94243u},
    };
    for (const auto& test : cases)
        EXPECT_EQ(test.m_expected, MakeTag(test.m_pText)) << (test.m_pText ? test.m_pText : "(none)");
}

TEST(ReadCollisionShapes, ReadsEveryKindOfShape)
{
    // The cases pin the reader's rules. A type is matched by its leading keyword ("circleX" reads
    // as a circle). Unknown types are dropped even when they lack radius and offset. Reading stops
    // after numObj child blocks. Value lines such as "note" and "colour" are neither counted nor
    // read, and child blocks can have any name.
    const struct
    {
        const char* m_pWhat;
        std::string m_text;
        std::string m_expected;
    } cases[] = {
        {"root only", CollisionBlock({kRoot}), "root 50 at 0,0"},
        {"shapes in order behind the root",
         CollisionBlock({kRoot, "\t\ttype\tcircle\n\t\tradius\t8\n\t\toffset\t10, -4\n\t\ttag\tARM1\n",
                         "\t\ttype\trectangle\n\t\twidth\t20\n\t\theight\t5\n\t\toffset\t-3, 2\n"
                         "\t\tdisable\ttrue\n"}),
         "root 50 at 0,0 | circle 8 at 10,-4 tag ARM1 | rect 20x5 at -3,2 off"},
        {"the root comes first wherever it stands",
         CollisionBlock({"\t\ttype\tcircle\n\t\tradius\t8\n\t\toffset\t1, 1\n", kRoot}),
         "root 50 at 0,0 | circle 8 at 1,1"},
        {"a later root replaces an earlier one",
         CollisionBlock({kRoot, "\t\ttype\trootCircle\n\t\tradius\t70\n\t\toffset\t5, 0\n\t\ttag\tCORE\n"}),
         "root 70 at 5,0 tag CORE"},
        {"a type that begins with a keyword counts as it",
         CollisionBlock({kRoot, "\t\ttype\tcircleX\n\t\tradius\t3\n\t\toffset\t0, 0\n"}),
         "root 50 at 0,0 | circle 3 at 0,0"},
        {"other types are skipped, required values and all",
         CollisionBlock({kRoot, "\t\ttype\ttriangle\n"}), "root 50 at 0,0"},
        {"short tags are padded",
         CollisionBlock({kRoot, "\t\ttype\tcircle\n\t\tradius\t3\n\t\toffset\t0, 0\n\t\ttag\tGU\n"}),
         "root 50 at 0,0 | circle 3 at 0,0 tag GU.."},
        {"only numObj child blocks are read",
         CollisionBlock({kRoot, "\t\ttype\tcircle\n\t\tradius\t3\n\t\toffset\t0, 0\n"}, 1), "root 50 at 0,0"},
        {"value lines between the blocks do not count",
         "collision\n{\n\tnumObj\t2\n\tnote\tbody\n\ta\n\t{\n" + std::string(kRoot) +
             "\t}\n\tcolour\tgrey\n\tb\n\t{\n\t\ttype\tcircle\n\t\tradius\t4\n\t\toffset\t1, 2\n\t}\n}\n",
         "root 50 at 0,0 | circle 4 at 1,2"},
    };
    for (const auto& test : cases)
    {
        // ASSERT_TRUE ends the whole test if the text fails to parse, so ReadCollisionShapes never
        // sees a null block.
        std::unique_ptr<CBlock> pBlock = ParseBlockText(test.m_text);
        ASSERT_TRUE(pBlock) << test.m_pWhat;
        std::unique_ptr<CCollisionShape> pRoot = ReadCollisionShapes(*pBlock);
        EXPECT_EQ(test.m_expected, Describe(*pRoot)) << test.m_pWhat;
    }
}

TEST(ReadCollisionShapes, RectangleAnglesAreDegreesInTheData)
{
    std::unique_ptr<CBlock> pBlock = ParseBlockText(CollisionBlock(
        {kRoot, "\t\ttype\trectangle\n\t\twidth\t2\n\t\theight\t1\n\t\toffset\t0, 0\n\t\tangle\t90\n"}));
    std::unique_ptr<CCollisionShape> pRoot = ReadCollisionShapes(*pBlock);
    ASSERT_NE(nullptr, pRoot->GetNext());
    // An angle of 90 in the data comes back in radians, pi/2 as a float. The rectangle is the
    // first shape behind the root.
    EXPECT_FLOAT_EQ(1.5707964f, static_cast<CCollisionRect*>(pRoot->GetNext())->GetAngle());
}

TEST(ReadCollisionShapesDeathTest, MissingPiecesEndTheProgramNamingFileAndKey)
{
    const std::string circle = "\t\ttype\tcircle\n\t\tradius\t3\n\t\toffset\t0, 0\n";
    // Each case must end the program with kDataErrorExitCode and a message naming the file and the
    // missing key. Shapes are numbered from 0 in block order: with numObj 3 and two blocks, shape
    // 2 is the one reported missing.
    const struct
    {
        const char* m_pWhat;
        std::string m_text;
        const char* m_pMessage;
    } cases[] = {
        {"fewer blocks than numObj", CollisionBlock({kRoot, circle}, 3),
         "ships\\.txt: \"numObj\" is 3 but collision shape 2 is missing"},
        {"no type", CollisionBlock({kRoot, "\t\tradius\t3\n\t\toffset\t0, 0\n"}),
         "ships\\.txt: collision shape 1: no \"type\""},
        {"root without radius", CollisionBlock({"\t\ttype\trootCircle\n\t\toffset\t0, 0\n"}),
         "ships\\.txt: collision shape 0: no \"radius\""},
        {"root without offset", CollisionBlock({"\t\ttype\trootCircle\n\t\tradius\t5\n"}),
         "ships\\.txt: collision shape 0: no \"offset\""},
        {"circle without radius", CollisionBlock({kRoot, "\t\ttype\tcircle\n\t\toffset\t0, 0\n"}),
         "ships\\.txt: collision shape 1: no \"radius\""},
        {"rectangle without height",
         CollisionBlock({kRoot, "\t\ttype\trectangle\n\t\twidth\t3\n\t\toffset\t0, 0\n"}),
         "ships\\.txt: collision shape 1: no \"height\""},
        {"rectangle without offset",
         CollisionBlock({kRoot, "\t\ttype\trectangle\n\t\twidth\t3\n\t\theight\t3\n"}),
         "ships\\.txt: collision shape 1: no \"offset\""},
        {"no root circle", CollisionBlock({circle}),
         "ships\\.txt: collision shapes without a \"rootCircle\""},
        {"no shapes at all", "collision\n{\n}\n", "ships\\.txt: collision shapes without a \"rootCircle\""},
    };
    for (const auto& test : cases)
    {
        std::unique_ptr<CBlock> pBlock = ParseBlockText(test.m_text);
        ASSERT_TRUE(pBlock) << test.m_pWhat;
        // EXPECT_EXIT runs the block in a child process. The CDataFileScope opened inside it
        // supplies the "ships.txt" prefix for the message.
        EXPECT_EXIT(
            {
                CDataFileScope file("ships.txt");
                ReadCollisionShapes(*pBlock);
            },
            ::testing::ExitedWithCode(kDataErrorExitCode), test.m_pMessage)
            << test.m_pWhat;
    }
}

TEST(ReadCollisionShapes, ShapesPastTheFortiethAreIgnoredAndLogged)
{
    // One root, then kMaxCollisionShapes + 5 circles with radii 1, 2, 3 and so on, then a second
    // root of radius 90. The later root replaces the first, as in the reading test above.
    std::vector<std::string> shapes = {kRoot};
    for (int i = 0; i < kMaxCollisionShapes + 5; ++i)
        shapes.push_back("\t\ttype\tcircle\n\t\tradius\t" + std::to_string(i + 1) + "\n\t\toffset\t0, 0\n");
    // The root after the extras still counts.
    shapes.push_back("\t\ttype\trootCircle\n\t\tradius\t90\n\t\toffset\t0, 0\n");
    std::unique_ptr<CBlock> pBlock = ParseBlockText(CollisionBlock(shapes));

    // The console writes its log into the working folder: use a folder of the test's own.
    CTempFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    CConsole console;
    // The reader logs through g_pConsole. It is cleared again before the console on this stack
    // frame goes away.
    g_pConsole = &console;
    std::unique_ptr<CCollisionShape> pRoot;
    {
        // The inner braces end the file scope, which gives the "boss.txt" prefix, before the
        // console is detached.
        CDataFileScope file("boss.txt");
        pRoot = ReadCollisionShapes(*pBlock);
    }
    g_pConsole = nullptr;
    std::filesystem::current_path(previous);

    EXPECT_EQ(90.0f, static_cast<CCollisionCircle*>(pRoot.get())->GetRadius());
    // SetPosition returns the number of shapes behind the root; here it serves as a count of the
    // shapes kept.
    EXPECT_EQ(kMaxCollisionShapes, pRoot->SetPosition(CVector2()));
    const CCollisionShape* pLast = pRoot.get();
    while (pLast->GetNext())
        pLast = pLast->GetNext();
    // The last shape kept has radius 40, so it is the five circles at the end, radii 41 to 45,
    // that are dropped, not the first ones.
    EXPECT_EQ(static_cast<float>(kMaxCollisionShapes),
              static_cast<const CCollisionCircle*>(pLast)->GetRadius());
    ASSERT_EQ(1, console.GetNumLines());
    EXPECT_STREQ("boss.txt: 5 collision shapes past the first 40 ignored", console.GetLine(0));
}

TEST(CollisionShape, SetPositionPlacesEveryShapeFromTheRoot)
{
    // The circles at offsets (10, 0) and (0, -20) from a root placed at (100, 100) land at (110,
    // 100) and (100, 80).
    std::unique_ptr<CCollisionShape> pRoot = MakeChain({}, 40, {{{10, 0}, 5}, {{0, -20}, 5}});
    EXPECT_EQ(2, pRoot->SetPosition({100, 100}));
    CCollisionShape* pFirst = pRoot->GetNext();
    CCollisionShape* pSecond = pFirst->GetNext();
    ExpectNear({100, 100}, pRoot->GetWorldPosition(), "root");
    ExpectNear({110, 100}, pFirst->GetWorldPosition(), "circle");
    ExpectNear({100, 80}, pSecond->GetWorldPosition(), "second circle");

    // The root's own offsets move the chain; a shape's animation offset moves only it.
    pRoot->SetOffset({1, 2});
    // The root's offset (1, 2) and animation offset (3, 4) together shift every shape by (4, 6).
    // The second circle's own animation offset (-5, 0) then gives it 100 + 4 - 5 = 99 and 100 + 6
    // - 20 = 86.
    pRoot->SetAnimationOffset({3, 4});
    pSecond->SetAnimationOffset({-5, 0});
    pRoot->SetPosition({100, 100});
    ExpectNear({104, 106}, pRoot->GetWorldPosition(), "root with offsets");
    ExpectNear({114, 106}, pFirst->GetWorldPosition(), "circle follows the root");
    ExpectNear({99, 86}, pSecond->GetWorldPosition(), "animated circle");

    // A single shape for a one-off test is placed the same way.
    CCollisionCircle probe(false);
    // A lone shape has nothing behind it, so SetPosition returns 0.
    EXPECT_EQ(0, probe.SetPosition({7, 8}));
    ExpectNear({7, 8}, probe.GetWorldPosition(), "probe");
}

TEST(CollisionShape, FindByTag)
{
    std::unique_ptr<CCollisionShape> pRoot =
        MakeChain({}, 40, {{{1, 0}, 1}, {{2, 0}, 1}, {{3, 0}, 1}, {{4, 0}, 1}});
    pRoot->SetTag(MakeTag("CORE"));
    std::vector<CCollisionShape*> shapes;
    for (CCollisionShape* pShape = pRoot->GetNext(); pShape; pShape = pShape->GetNext())
        shapes.push_back(pShape);
    // GUN1 goes on shapes 0, 1 and 3, so matches 0, 1 and 2 map to shapes[0], shapes[1] and
    // shapes[3], skipping the untagged shapes[2].
    shapes[0]->SetTag(MakeTag("GUN1"));
    shapes[1]->SetTag(MakeTag("GUN1"));
    shapes[3]->SetTag(MakeTag("GUN1"));

    EXPECT_EQ(pRoot.get(), pRoot->FindByTag(MakeTag("CORE"), nullptr, 0));
    // For the root's tag, index 3 finds the root just as index 0 does. For the inner shapes the
    // index picks the n-th match, and -1 behaves like 0.
    EXPECT_EQ(pRoot.get(), pRoot->FindByTag(MakeTag("CORE"), nullptr, 3));
    EXPECT_EQ(shapes[0], pRoot->FindByTag(MakeTag("GUN1"), nullptr, -1));
    EXPECT_EQ(shapes[0], pRoot->FindByTag(MakeTag("GUN1"), nullptr, 0));
    EXPECT_EQ(shapes[1], pRoot->FindByTag(MakeTag("GUN1"), nullptr, 1));
    EXPECT_EQ(shapes[3], pRoot->FindByTag(MakeTag("GUN1"), nullptr, 2));
    EXPECT_EQ(nullptr, pRoot->FindByTag(MakeTag("GUN1"), nullptr, 3));
    // A text given takes the place of the tag.
    EXPECT_EQ(shapes[1], pRoot->FindByTag(0, "GUN1", 1));
    EXPECT_EQ(nullptr, pRoot->FindByTag(0, "WING", -1));
}

TEST(CollisionShape, CloneListCopiesEveryShapeTagsAndAnglesIncluded)
{
    std::unique_ptr<CBlock> pBlock = ParseBlockText(CollisionBlock(
        {"\t\ttype\trootCircle\n\t\tradius\t60\n\t\toffset\t2, 3\n\t\ttag\tHULL\n",
         "\t\ttype\tcircle\n\t\tradius\t8\n\t\toffset\t10, -4\n\t\ttag\tARM1\n\t\tdisable\tyes\n",
         "\t\ttype\trectangle\n\t\twidth\t20\n\t\theight\t5\n\t\toffset\t-3, 2\n\t\tangle\t45\n"
         "\t\ttag\tWING\n"}));
    std::unique_ptr<CCollisionShape> pOriginal = ReadCollisionShapes(*pBlock);
    // The animation offset is set before cloning so the test can check it is copied along with the
    // rest.
    pOriginal->GetNext()->SetAnimationOffset({1, 1});
    pOriginal->SetPosition({300, 200});

    std::unique_ptr<CCollisionShape> pClone = pOriginal->CloneList();
    EXPECT_EQ(Describe(*pOriginal), Describe(*pClone));
    // "angle 45" in the data shows as 0.785398 radians, and "disable yes" reads as disabled, just
    // as "true" does.
    EXPECT_EQ("root 60 at 2,3 tag HULL | circle 8 at 10,-4 tag ARM1 off"
              " | rect 20x5 angle 0.785398 at -3,2 tag WING",
              Describe(*pClone));
    ExpectNear(pOriginal->GetNext()->GetWorldPosition(), pClone->GetNext()->GetWorldPosition(),
               "world position");
    ExpectNear({1, 1}, pClone->GetNext()->GetAnimationOffset(), "animation offset");

    // The copy is its own: changing it leaves the original alone.
    const CCollisionShape* pCopy = pClone.get();
    // Each cloned shape must be a separate object from its counterpart, checked pair by pair along
    // both chains.
    for (const CCollisionShape* pShape = pOriginal.get(); pShape; pShape = pShape->GetNext())
    {
        EXPECT_NE(pShape, pCopy);
        pCopy = pCopy->GetNext();
    }
    pClone->GetNext()->SetDisabled(false);
    pClone->SetPosition({0, 0});
    EXPECT_TRUE(pOriginal->GetNext()->IsDisabled());
    // The original root keeps its offset (2, 3) plus its position (300, 200), so (302, 203),
    // although the clone was moved to (0, 0).
    ExpectNear({302, 203}, pOriginal->GetWorldPosition(), "original stays");
}

TEST(CollideShapes, PairsOfEveryKind)
{
    // The rectangle is 10 by 4 (half extents 5 and 2) at (0, 0); the circle of radius 3
    // touches its right side.
    CCollisionCircle circle(false);
    // The circle at x = 7 with radius 3 reaches x = 4. The rectangle's right side is at x = 5, so
    // they overlap by 1. The expected point (4, 0) is the circle's leftmost point.
    circle.SetRadius(3);
    circle.SetPosition({7, 0});
    CCollisionRect rect;
    rect.SetSize(5, 2);
    rect.SetPosition({0, 0});

    // Whichever goes first, the same point and a normal from the rectangle to the circle.
    for (bool circleFirst : {true, false})
    {
        CVector2 point;
        CVector2 normal;
        CCollisionShape& a = circleFirst ? static_cast<CCollisionShape&>(circle) : rect;
        CCollisionShape& b = circleFirst ? static_cast<CCollisionShape&>(rect) : circle;
        // Swapping the arguments must not flip the normal. It still points from the rectangle to
        // the circle.
        ASSERT_TRUE(CollideShapes(a, b, point, normal)) << circleFirst;
        ExpectNear({4, 0}, point, "circle and rectangle point");
        ExpectNear({1, 0}, normal, "circle and rectangle normal");
        // A pair that touches records each shape as its own contact.
        EXPECT_EQ(&a, a.GetContact());
        EXPECT_EQ(&b, b.GetContact());
    }

    // Two circles: the normal runs from b towards a.
    CCollisionCircle other(false);
    other.SetRadius(5);
    other.SetPosition({-6, 0});
    CCollisionCircle left(false);
    left.SetRadius(2);
    left.SetPosition({-12, 0});
    CVector2 point;
    CVector2 normal;
    // The other circle spans x -11 to -1 and the left one spans -14 to -10. The overlap from -11
    // to -10 gives the midpoint -10.5, and the normal points from b (other) towards a (left).
    ASSERT_TRUE(CollideShapes(left, other, point, normal));
    ExpectNear({-1, 0}, normal, "circles normal");
    ExpectNear({-10.5f, 0}, point, "circles point");

    // Two rectangles: the normal starts from a defined value, whatever the caller's held.
    CCollisionRect turned;
    // The size (1, 6) turned a quarter turn covers 6 across and 1 up. Placed at y = 2.5 it spans y
    // 1.5 to 3.5, against the first rectangle's -2 to 2. The contact therefore lies between 1.5
    // and 2, and the normal points up, from b to a.
    turned.SetSize(1, 6);
    turned.SetAngle(1.5707964f);
    turned.SetPosition({0, 2.5f});
    // The normal is filled with huge values first, so a result that kept the caller's value would
    // fail the check.
    normal = CVector2(1e30f, -1e30f);
    ASSERT_TRUE(CollideShapes(turned, rect, point, normal));
    ExpectNear({0, 1}, normal, "rectangles normal");
    EXPECT_TRUE(point.y >= 1.5f && point.y <= 2.0f) << point.y;

    // Apart, and disabled: no contact either way.
    left.SetPosition({-30, 0});
    // At x = -30 the left circle spans -32 to -28, well clear of -11 to -1. A miss also clears the
    // shape's contact to null.
    EXPECT_FALSE(CollideShapes(left, other, point, normal));
    EXPECT_EQ(nullptr, left.GetContact());
    circle.SetDisabled(true);
    // A disabled shape misses in either argument order, and the other shape's contact is cleared
    // as well.
    EXPECT_FALSE(CollideShapes(circle, rect, point, normal));
    EXPECT_FALSE(CollideShapes(rect, circle, point, normal));
    EXPECT_EQ(nullptr, rect.GetContact());
}

TEST(CollideShapeLists, RootsAreGatesAndNeverReported)
{
    // The roots touch; the shapes behind them point away from each other.
    std::unique_ptr<CCollisionShape> pA = MakeChain({0, 0}, 30, {{{-20, 0}, 8}});
    // The roots (0 to 30 against 20 to 80) overlap. The inner circles sit at -20 and 70, far
    // apart, so no contact is recorded, the table stays empty and the point is left as it was.
    std::unique_ptr<CCollisionShape> pB = MakeChain({50, 0}, 30, {{{20, 0}, 8}});
    CVector2 point(-7, -7);
    CVector2 normal(-7, -7);
    EXPECT_FALSE(CollideShapeLists(*pA, *pB, point, normal, nullptr));
    EXPECT_EQ(nullptr, pA->GetContact());
    EXPECT_EQ(nullptr, pB->GetContact());
    EXPECT_EQ(0, g_collisionContactCount);
    ExpectNear({-7, -7}, point, "point untouched");

    // Past the gate, an inner shape touching only the other's root is no contact either.
    std::unique_ptr<CCollisionShape> pC = MakeChain({0, 0}, 30, {{{22, -15}, 5}});
    // C's circle at (22, -15) lies about 31.8 from D's root, within 35, so it touches D's root.
    // D's circle at (25, 0) lies about 15.3 from C's circle, beyond 13, but touches C's root.
    // Contact with a root alone does not count.
    std::unique_ptr<CCollisionShape> pD = MakeChain({50, 0}, 30, {{{-25, 0}, 8}});
    EXPECT_FALSE(CollideShapeLists(*pC, *pD, point, normal, nullptr));
    EXPECT_EQ(nullptr, pC->GetContact());
    EXPECT_EQ(nullptr, pD->GetContact());

    // Roots apart: the inner shapes are not looked at, even where they would overlap.
    std::unique_ptr<CCollisionShape> pE = MakeChain({0, 0}, 10, {{{40, 0}, 8}});
    // The roots of radius 10 at 0 and 60 are apart. The inner circles, spanning 32 to 48 and 37 to
    // 53, would overlap but are never tested.
    std::unique_ptr<CCollisionShape> pF = MakeChain({60, 0}, 10, {{{-15, 0}, 8}});
    EXPECT_FALSE(CollideShapeLists(*pE, *pF, point, normal, nullptr));

    // A shape that misses the other's root is tested against nothing else of it: g's circle
    // sticks out of its root, and f's first circle touches only that part.
    std::unique_ptr<CCollisionShape> pG = MakeChain({0, 0}, 30, {{{10, 0}, 5}, {{28, 0}, 5}});
    // G's first circle spans 5 to 15 and misses H's root (25 to 85), so it is never tested against
    // H's circle (15 to 35), which it just meets. G's second circle (23 to 33) touches both H's
    // root and H's circle, giving the one contact.
    std::unique_ptr<CCollisionShape> pH = MakeChain({55, 0}, 30, {{{-30, 0}, 10}});
    EXPECT_TRUE(CollideShapeLists(*pG, *pH, point, normal, nullptr));
    EXPECT_EQ(1, g_collisionContactCount);
    EXPECT_EQ(pG->GetNext()->GetNext(), pG->GetContact());
    EXPECT_EQ(pH->GetNext(), pH->GetContact());
}

TEST(CollideShapeLists, TheContactNearestTheSourceWins)
{
    // a's two circles, at (5, 5) and (5, -3) in the world, touch b's two at (10, 5) and
    // (10, -3); each also misses the other's far circle.
    std::unique_ptr<CCollisionShape> pB = MakeChain({20, 0}, 40, {{{-5, 5}, 6}, {{-5, -3}, 6}});
    const struct
    {
        const char* m_pWhat;
        CVector2 m_root;
        bool m_useSource;
        CVector2 m_source;
        int32_t m_expected;
    } cases[] = {
        {"contacts 5 and 3 units from the source", {0, 0}, true, {10, 0}, 1},
        {"a source nearer the first", {0, 0}, true, {10, 8}, 0},
        {"no source: measured from a's root", {0, 0}, false, {}, 1},
        {"no source, a's root above both", {0, 20}, false, {}, 0},
    };
    for (const auto& test : cases)
    {
        // The offsets are taken relative to the root, so a's circles stay at the same world spots
        // whichever root position a case uses.
        const CVector2 first = CVector2(5, 5) - test.m_root;
        const CVector2 second = CVector2(5, -3) - test.m_root;
        std::unique_ptr<CCollisionShape> pA = MakeChain(test.m_root, 40, {{first, 6}, {second, 6}});
        CVector2 point;
        CVector2 normal;
        ASSERT_TRUE(CollideShapeLists(*pA, *pB, point, normal, test.m_useSource ? &test.m_source : nullptr))
            << test.m_pWhat;
        // Both touching pairs are recorded in the contact table in the order found. The case names
        // the entry that must win.
        ASSERT_EQ(2, g_collisionContactCount) << test.m_pWhat;
        const CCollisionContact& expected = g_collisionContacts[test.m_expected];
        ExpectNear(test.m_expected == 0 ? CVector2(10, 5) : CVector2(10, -3), point, test.m_pWhat);
        ExpectNear(CVector2(-1, 0), normal, test.m_pWhat);
        ExpectNear(expected.m_point, point, test.m_pWhat);
        EXPECT_EQ(expected.m_pShapeA, pA->GetContact()) << test.m_pWhat;
        EXPECT_EQ(expected.m_pShapeB, pB->GetContact()) << test.m_pWhat;
        // The winning inner shape of a is its first circle for entry 0 and its second for entry 1.
        CCollisionShape* pExpected = test.m_expected == 0 ? pA->GetNext() : pA->GetNext()->GetNext();
        EXPECT_EQ(pExpected, pA->GetContact()) << test.m_pWhat;
    }
}

TEST(CollideShapeLists, EqualDistancesGoToTheEarlierPair)
{
    // The two circles mirror each other about y = 0, so both contact points lie at the same
    // distance from the source (10, 0). The tie goes to a's first circle.
    std::unique_ptr<CCollisionShape> pA = MakeChain({0, 0}, 40, {{{5, 4}, 5}, {{5, -4}, 5}});
    std::unique_ptr<CCollisionShape> pB = MakeChain({20, 0}, 40, {{{-5, 0}, 10}});
    CVector2 point;
    CVector2 normal;
    const CVector2 source(10, 0);
    ASSERT_TRUE(CollideShapeLists(*pA, *pB, point, normal, &source));
    EXPECT_EQ(2, g_collisionContactCount);
    EXPECT_EQ(pA->GetNext(), pA->GetContact());
}

TEST(CollideShapeLists, DisabledShapes)
{
    std::unique_ptr<CCollisionShape> pA = MakeChain({0, 0}, 40, {{{5, 5}, 5}, {{5, -3}, 5}});
    std::unique_ptr<CCollisionShape> pB = MakeChain({20, 0}, 40, {{{-5, 0}, 10}});
    CVector2 point;
    CVector2 normal;
    const CVector2 source(10, 0);

    // A disabled inner shape is skipped while the others still hit.
    CCollisionShape* pNear = pA->GetNext()->GetNext();
    pNear->SetDisabled(true);
    ASSERT_TRUE(CollideShapeLists(*pA, *pB, point, normal, &source));
    EXPECT_EQ(pA->GetNext(), pA->GetContact());
    pNear->SetDisabled(false);

    // A disabled root, of either chain, never touches anything.
    for (CCollisionShape* pRoot : {pA.get(), pB.get()})
    {
        // Disabling either root alone stops both the chain test and Collide, and leaves no contact
        // on either chain.
        pRoot->SetDisabled(true);
        EXPECT_FALSE(CollideShapeLists(*pA, *pB, point, normal, &source));
        EXPECT_FALSE(pA->Collide(*pB, point, normal, &source));
        EXPECT_EQ(nullptr, pA->GetContact());
        EXPECT_EQ(nullptr, pB->GetContact());
        pRoot->SetDisabled(false);
    }
    // After both roots are enabled again, the same chains touch once more. This shows the misses
    // above came from the disabled flags.
    EXPECT_TRUE(CollideShapeLists(*pA, *pB, point, normal, &source));
}

TEST(CollideShapeLists, RectanglesBehindTheRoots)
{
    // Two bars overlapping end to end; the normal runs from b's bar to a's.
    std::unique_ptr<CCollisionShape> pA = MakeChain({0, 0}, 40, {});
    // The sizes are half extents, as in the pair test: a's bar spans x -10 to 10. b's bar, turned
    // a quarter turn at x = 15, spans 5 to 25, so they overlap from 5 to 10.
    pA->Append(MakeRect(10, 2, 0));
    std::unique_ptr<CCollisionShape> pB = MakeChain({0, 0}, 40, {});
    pB->Append(MakeRect(2, 10, 1.5707964f));
    // MakeChain placed the roots before the bars were appended, so the chains are placed again to
    // give the bars world positions.
    pA->SetPosition({0, 0});
    pB->SetPosition({15, 0});
    CVector2 point;
    CVector2 normal;
    ASSERT_TRUE(CollideShapeLists(*pA, *pB, point, normal, nullptr));
    ExpectNear({-1, 0}, normal, "normal");
    EXPECT_TRUE(point.x >= 5.0f && point.x <= 10.0f) << point.x;
    EXPECT_NEAR(0.0f, point.y, 1e-3f);
    EXPECT_EQ(pB->GetNext(), pB->GetContact());

    // Turned upright, b's bar no longer reaches a's.
    static_cast<CCollisionRect*>(pB->GetNext())->SetAngle(0);
    EXPECT_FALSE(CollideShapeLists(*pA, *pB, point, normal, nullptr));
}

TEST(CollideShapeLists, ContactsPastTheTableAreIgnored)
{
    // Six circles on each side all overlap: 36 touching pairs for a table of 20.
    std::vector<std::pair<CVector2, float>> circles;
    // Radius 10 circles along x 0 to 5 on each side, with b shifted by 5. Every one of the 36
    // pairs overlaps, and the roots overlap too.
    for (int i = 0; i < 6; ++i)
        circles.push_back({CVector2(static_cast<float>(i), 0), 10});
    std::unique_ptr<CCollisionShape> pA = MakeChain({0, 0}, 40, circles);
    std::unique_ptr<CCollisionShape> pB = MakeChain({5, 0}, 40, circles);
    CVector2 point;
    CVector2 normal;
    ASSERT_TRUE(CollideShapeLists(*pA, *pB, point, normal, nullptr));
    // The table stops at kMaxCollisionContacts, and the call still reports a hit.
    EXPECT_EQ(kMaxCollisionContacts, g_collisionContactCount);
    // Recorded in order: a's first four circles against all six of b's, then two more.
    EXPECT_EQ(pA->GetNext()->GetNext()->GetNext()->GetNext(), g_collisionContacts[19].m_pShapeA);
}

TEST(CollisionShape, CollideChoosesThePairOrTheChainTest)
{
    // A one-off probe against an object's chain goes through the chain test, source and all;
    // two single shapes only through the pair test.
    std::unique_ptr<CCollisionShape> pObject = MakeChain({100, 0}, 40, {{{-20, 0}, 10}, {{20, 0}, 10}});
    CCollisionCircle probe(false);
    probe.SetRadius(25);
    probe.SetPosition({100, 0});
    CVector2 point;
    CVector2 normal;
    const CVector2 source(200, 0);
    ASSERT_TRUE(probe.Collide(*pObject, point, normal, &source));
    EXPECT_EQ(pObject->GetNext()->GetNext(), pObject->GetContact());
    // On the probe's side, the probe itself is the contact.
    EXPECT_EQ(&probe, probe.GetContact());

    CCollisionCircle lone(true);
    lone.SetRadius(40);
    lone.SetPosition({100, 0});
    // The table count is set to an odd value so the check can show that the pair test between two
    // single shapes leaves the table alone.
    g_collisionContactCount = 7;
    ASSERT_TRUE(probe.Collide(lone, point, normal, &source));
    EXPECT_EQ(7, g_collisionContactCount);
    EXPECT_EQ(&lone, lone.GetContact());

    // Through the physics' interface a chain of anything else never touches.
    class CForeignChain : public CShapeChain
    {
    public:
        // This chain has no collision shape behind it. FromChain returns null for it, and the
        // object's Collide reports no touch, even though this class's own Collide would answer
        // true.
        CForeignChain() : CShapeChain(this) {}
        int32_t SetPosition(const CVector2&) override { return 0; }
        bool Collide(CShapeChain&, CVector2&, CVector2&, const CVector2*) override { return true; }
    } foreign;
    CShapeChain& chain = *pObject;
    EXPECT_FALSE(chain.Collide(foreign, point, normal, nullptr));
    EXPECT_EQ(nullptr, CCollisionShape::FromChain(&foreign));
    // The neighbour's root at 130 overlaps the object's root, and its circle at 120 overlaps the
    // object's circle at 120. Through the same interface this counts as a touch.
    std::unique_ptr<CCollisionShape> pNeighbour = MakeChain({130, 0}, 40, {{{-10, 0}, 10}});
    EXPECT_TRUE(chain.Collide(static_cast<CShapeChain&>(*pNeighbour), point, normal, nullptr));
}
