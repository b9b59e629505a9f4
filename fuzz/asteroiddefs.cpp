// Builds an ASTEROID_DEFS block from the bytes and hands it to the level's definitions table.
// A block that lacks a required key ends the program as the fatal data error it is, and libFuzzer
// would count that exit as a crash, so every block written here carries each required key; the
// bytes choose everything else: the values (hostile numbers among them), how many defs and of
// which kinds (a sixth variant of one kind too), the effect names up to their longest, big or
// plain sprites, collision chains, spawn sites and unknown extra keys. What the table accepted is
// then used the way the game uses it: look-ups by kind and variant, placement in the spawn sites,
// a node's field laid out with a fixed generator and populated, and asteroids created.
#include "asteroid.h"
#include "asteroiddef.h"
#include "asteroidfield.h"
#include "asteroidfuzz.h"
#include "fuzzinput.h"
#include "objectfactory.h"
#include "random.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// Reads the fuzz bytes in order; past their end every read gives 0.
class CByteSource
{
public:
    CByteSource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint32_t Word()
    {
        uint32_t word = 0;
        for (int i = 0; i < 4; ++i)
            word |= static_cast<uint32_t>(Byte()) << (8 * i);
        return word;
    }
    // Mostly small numbers a level would hold, often the edges of the int and short ranges.
    int32_t Int()
    {
        static const int32_t kEdges[] = {0,     1,      -1,    2,          3,          32767,
                                         32768, -32768, 65536, 2147483647, -2147483647 - 1};
        const uint8_t pick = Byte();
        if (pick < 96)
            return static_cast<int32_t>(pick) - 16;
        if (pick < 96 + 11 * 8)
            return kEdges[(pick - 96) / 8];
        return static_cast<int32_t>(Word());
    }
    // Finite floats only (the text has no spelling for the others), huge and tiny among them.
    float Float()
    {
        static const float kEdges[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, 1e-38f, 1e10f, -1e10f, 3.4e38f, -3.4e38f};
        const uint8_t pick = Byte();
        if (pick < 96)
            return (static_cast<float>(pick) - 16.0f) / 8.0f;
        if (pick < 96 + 10 * 8)
            return kEdges[(pick - 96) / 8];
        uint32_t bits = Word();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof(value));
        return std::isfinite(value) ? value : 0.0f;
    }
    // A word of letters, digits and underscores, up to the given length.
    std::string Name(size_t maxLength)
    {
        static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
        const size_t length = Byte() % (maxLength + 1);
        std::string name;
        for (size_t i = 0; i < length; ++i)
            name += kLetters[Byte() % (sizeof(kLetters) - 1)];
        return name;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

const char* const kTypeNames[kNumAsteroidKinds] = {
    "small",    "medium",   "large",     "normalGem",           "normalGemLarge",     "rareGem",
    "rareGemLarge", "veryRareGem", "veryRareGemLarge", "explosive", "crewSite",        "crewMan",
    "wreckPod", "drivePod", "friendlyAlienStation", "brokenAlienStation", "friendlyAlien", "equipmentPod",
};

std::string IntText(int32_t value)
{
    return std::to_string(value);
}

std::string FloatText(float value)
{
    char text[48];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    return text;
}

std::string Vector2Text(CByteSource& in)
{
    return FloatText(in.Float()) + ", " + FloatText(in.Float());
}

// Unknown keys the reader must pass over; named apart from the required ones, which the reader
// takes at their first line.
std::string ExtraKeys(CByteSource& in)
{
    std::string text;
    const int count = in.Byte() % 4;
    for (int i = 0; i < count; ++i)
    {
        if (in.Byte() % 4 == 0)
            text += "extraBlock" + std::to_string(i) + "\n{\nkey\t" + in.Name(20) + "\n}\n";
        else
            text += "extra" + std::to_string(i) + in.Name(26) + "\t" + in.Name(250) + "\n"; // names hold 32
    }
    return text;
}

std::string SpriteText(CByteSource& in)
{
    return "sprite\n{\nwidth\t" + IntText(in.Int()) + "\nheight\t" + IntText(in.Int()) + "\nnumFrames\t" +
           IntText(in.Int()) + "\nspriteFile\tdummy\n}\n";
}

std::string CollisionText(CByteSource& in)
{
    const int count = 1 + in.Byte() % 3;
    std::string text = "collision\n{\nnumObj\t" + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
    {
        text += "s" + std::to_string(i) + "\n{\n";
        const uint8_t shape = in.Byte() % 3;
        if (i == 0 || shape == 0)
            text += std::string("type\t") + (i == 0 ? "rootCircle" : "circle") + "\nradius\t" + FloatText(in.Float());
        else
            text += "type\trectangle\nwidth\t" + FloatText(in.Float()) + "\nheight\t" + FloatText(in.Float()) +
                    "\nangle\t" + FloatText(in.Float());
        text += "\noffset\t" + Vector2Text(in) + "\n}\n";
    }
    return text + "}\n";
}

std::string DefText(CByteSource& in, int32_t kind)
{
    std::string text = std::string("{\ntype\t") + kTypeNames[kind] + "\n" + ExtraKeys(in);
    text += "health\t" + IntText(in.Int()) + "\nmass\t" + IntText(in.Int()) + "\nminRotSec\t" + IntText(in.Int()) +
            "\nmaxRotSec\t" + IntText(in.Int()) + "\nvelLimit\t" + IntText(in.Int()) + "\ninertialDampening\t" +
            FloatText(in.Float()) + "\nscale\t" + Vector2Text(in) + "\n";
    text += "deathEffect\t" + in.Name(kMaxAsteroidEffectName) + "\ncollisionContactEffect\t" +
            in.Name(kMaxAsteroidEffectName) + "\n";
    // A big definition is a grid of render sprites; a plain one a single sprite.
    if (in.Byte() % 4 == 0)
    {
        const int32_t across = in.Byte() % 9;
        const int32_t down = in.Byte() % 9;
        // A first frame before 0 or running the tiles past the int range is a data error, so the
        // bytes choose one anywhere in what the reader accepts, up to its very end.
        const int64_t lastFirst = INT32_MAX - static_cast<int64_t>(across) * down;
        const int64_t first = static_cast<uint32_t>(in.Int()) % (lastFirst + 1);
        text += "bigSprite\ttrue\nwidth\t" + IntText(across) + "\nheight\t" + IntText(down) + "\nfirstFrame\t" +
                IntText(static_cast<int32_t>(first)) + "\ndisplayLayer\t" + IntText(in.Byte() % 8) + "\n";
    }
    text += SpriteText(in) + CollisionText(in) + ExtraKeys(in);
    return text + "}\n";
}

std::string SitesText(CByteSource& in)
{
    const int count = in.Byte() % 6;
    std::string text = "spawnSites\n{\nnumSites\t" + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
    {
        static const char* const kRandomVel[] = {"no", "yes", "", "nope", " no", "No"};
        text += "site" + std::to_string(i) + "\n{\nrandomVel\t" + kRandomVel[in.Byte() % 6] + "\ninitVelMin\t" +
                Vector2Text(in) + "\ninitVelMax\t" + Vector2Text(in) + "\ncentre\t" + Vector2Text(in) +
                "\nradius\t" + FloatText(in.Float()) + "\n" + ExtraKeys(in) + "}\n";
    }
    return text + "}\n";
}

void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Every look-up the game makes answers inside the table: unknown kinds and variants find nothing.
void CheckLookUps(const CAsteroidDefTable& table)
{
    for (int32_t kind = -2; kind < kNumAsteroidKinds + 2; ++kind)
    {
        const int32_t count = table.GetNumVariants(kind);
        Check(count >= 0 && count <= kMaxAsteroidVariants);
        if (kind < 0 || kind >= kNumAsteroidKinds)
            Check(count == 0);
        for (int32_t variant = -1; variant <= kMaxAsteroidVariants + 1; ++variant)
        {
            const CAsteroidDef* def = table.Find(kind, variant);
            Check((def != nullptr) == (variant >= 0 && variant < count));
            if (def == nullptr)
                continue;
            Check(def->m_kind == kind && def->m_variant == variant);
            Check(def->m_deathEffect.size() <= static_cast<size_t>(kMaxAsteroidEffectName));
            Check(def->m_collision != nullptr);
            volatile int64_t area = static_cast<int64_t>(def->GetFrameWidth()) * def->GetFrameHeight();
            (void)area;
        }
        for (int recorded = 0; recorded < 2; ++recorded)
        {
            const int32_t variant = DrawAsteroidVariant(table, kind, recorded != 0);
            Check(variant == 0 || variant < count);
            if (recorded != 0)
                Check(variant <= CSectorObjectRecord::kMaxVariant);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CQuietOutput quiet;
    static CFieldContext context;
    static const bool ready = [] {
        SetDebugOutputSink(&quiet);
        SetObjectConstructor(OBJECT_KIND_ASTEROID, &ConstructAsteroid);
        SetGameContext(&context);
        return context.m_objects.Init();
    }();
    if (!ready)
        return 0;

    CByteSource in(data, size);
    const int count = in.Byte() % 24;
    std::string text = "ASTEROID_DEFS\n{\n" + ExtraKeys(in) + "numDefs\t" + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
    {
        // A few kinds often, so that some run past five variants.
        const uint8_t pick = in.Byte();
        const int32_t kind = pick < 128 ? pick % 3 : pick % kNumAsteroidKinds;
        text += "def" + std::to_string(i) + "\n" + DefText(in, kind);
    }
    text += SitesText(in) + "}\n";
    const std::unique_ptr<CBlock> block = ParseFuzzBlockText(text);
    if (!block)
        __builtin_trap(); // the writer above makes only well-formed blocks

    CAsteroidDefTable& table = GetAsteroidDefs();
    table.Load(*block);
    CheckLookUps(table);

    const int32_t width = context.GetWorldWidth();
    SeedRandom(in.Word());
    for (int32_t kind = 0; kind < kNumAsteroidKinds; ++kind)
    {
        const CAsteroidDef* def = table.Find(kind, 0);
        const int32_t side = def != nullptr ? std::max(def->GetFrameWidth(), def->GetFrameHeight()) : in.Int();
        const CVector2 place = FindFieldPlace(table.GetSpawnSites(), width, side,
                                              [&](const CVector2&) { return in.Byte() % 4 == 0; });
        Check(place.x >= 1.0f && place.x <= static_cast<float>(width - 1));
        Check(place.y >= 1.0f && place.y <= static_cast<float>(width - 1));
    }

    // A node's field from the level's budget, then made live, as a zone does when it is entered.
    static CSectorObjectRecord records[kMaxSectorObjects];
    for (CSectorObjectRecord& record : records)
        record = CSectorObjectRecord();
    CAsteroidFieldNode node;
    node.m_nodeType = in.Byte() % 8;
    node.m_startNode = in.Byte() % 4 == 0;
    node.m_baseVariant = in.Byte() % 4 == 0;
    CAsteroidFieldLevel level;
    level.m_worldWidth = width;
    level.m_totalAsteroidMass = in.Int();
    level.m_ratioSmall = in.Float();
    level.m_ratioMedium = in.Float();
    const int32_t made = GenerateAsteroidField(records, kMaxSectorObjects, node, level, table);
    Check(made >= 0 && made <= kMaxSectorObjects);
    for (int32_t i = 0; i < made; ++i)
    {
        Check(records[i].IsLive() && records[i].IsUsable(width));
        Check(table.Find(records[i].GetKind(), records[i].GetVariant()) != nullptr);
    }

    CAsteroidSector sector;
    sector.m_nodeType = node.m_nodeType;
    sector.m_pRecords = records;
    SetAsteroidSector(sector);
    PopulateAsteroidField();
    const int creations = in.Byte() % 4;
    for (int i = 0; i < creations; ++i)
    {
        const CVector2 at(in.Float(), in.Float());
        CreateAsteroid(in.Byte() % 2 == 0, in.Byte() % (kNumAsteroidKinds + 2) - 1, nullptr, &at);
    }
    context.m_objects.Clear();
    SetAsteroidSector(CAsteroidSector());
    table.Free();
    return 0;
}
