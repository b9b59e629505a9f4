/*
 * Turns a PROC block into a front-end background of turning, growing, fading tiles. Load finds the
 * block, CProcBackgroundDef::Parse checks every count and layer, and Build loads one CSpriteDef
 * per sheet and one CSpriteInstance per tile, each layer's grid covering a 700 by 500 view around
 * a centre jittered at random. ApplyLook places, scales, tints and turns every tile of a layer for
 * an age in ms, using ComputeProcLook, which depends only on the layer and the age. Update adds
 * one frame's 40 ms to the clock and reapplies the look, counting from the random start offset
 * that Build chose.
 */
#include "procbackground.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "blockcounts.h"
#include "blockfile.h"
#include "blocktree.h"
#include "console.h"
#include "dataerror.h"
#include "gamecontext.h"
#include "linkedlist.h"
#include "mathutil.h"
#include "random.h"
#include "rendersprite.h"
#include "spritedef.h"
#include "spriteinstance.h"
#include "textparse.h"
#include "vector3.h"

namespace
{
// The nesting limit handed to LoadBlockFileList.
constexpr int kBlockNesting = 8;
// The size of the buffer a sheet's file name is read into.
constexpr uint32_t kPathLength = 260;

// Tiles across or down to cover a span with tiles of a size; 0 for a size that needs too many.
int32_t TilesToCover(float span, float size)
{
    // For example a span of 700 with tiles of 100 gives 7; tiles of 0.1 would need 7000, over
    // kMaxTiles, so 0. The negated test also catches NaN.
    const float tiles = std::ceil(span / size);
    if (!(tiles >= 1.0f) || tiles > static_cast<float>(CProcBackgroundDef::kMaxTiles))
        return 0;
    return static_cast<int32_t>(tiles);
}

bool ReadLayer(const CBlock& block, int32_t defs, CProcLayerDef& layer, std::string& problem)
{
    // The getters' results are not checked; the tests below judge the values as they stand after
    // the reads.
    block.GetInt("defIdx", layer.m_defIdx);
    block.GetInt("frame", layer.m_frame);
    CVector2 size;
    block.GetVector2("widthHeight", size);
    layer.m_width = size.x;
    layer.m_height = size.y;
    block.GetVector2("scaleSec", layer.m_scaleSec);
    CVector2 rotate;
    block.GetVector2("rotate", rotate);
    layer.m_rotateMin = rotate.x;
    layer.m_rotateMax = rotate.y;
    CVector3 fade(0.0f);
    block.GetVector3("fade", fade);
    layer.m_fadeIn = fade.x;
    layer.m_hold = fade.y;
    layer.m_fadeOut = fade.z;
    // defIdx indexes the sheets Parse has already read, so it must be below their count.
    if (layer.m_defIdx < 0 || layer.m_defIdx >= defs)
    {
        problem = "\"defIdx\" " + std::to_string(layer.m_defIdx) + " names no sprite";
        return false;
    }
    // A negative frame is moved to 0 instead of refusing the layer.
    if (layer.m_frame < 0)
        layer.m_frame = 0;
    if (!(layer.m_width > 0.0f) || !(layer.m_height > 0.0f))
    {
        problem = "\"widthHeight\" must be above 0";
        return false;
    }
    // The product is taken in 64 bits. For example tiles of 10 by 10 need 70 by 50, 3500, and
    // pass; tiles 8 wide need 88 by 50, 4400, and are refused.
    if (static_cast<int64_t>(TilesToCover(CProcBackground::kCoverWidth, layer.m_width)) *
            TilesToCover(CProcBackground::kCoverHeight, layer.m_height) >
            CProcBackgroundDef::kMaxTiles ||
        TilesToCover(CProcBackground::kCoverWidth, layer.m_width) == 0 ||
        TilesToCover(CProcBackground::kCoverHeight, layer.m_height) == 0)
    {
        problem = "\"widthHeight\" needs more than " + std::to_string(CProcBackgroundDef::kMaxTiles) + " tiles";
        return false;
    }
    const float cycle = layer.m_fadeIn + layer.m_hold + layer.m_fadeOut;
    // Written as negated comparisons, so a NaN time fails as well.
    if (!(layer.m_fadeIn >= 0.0f) || !(layer.m_hold >= 0.0f) || !(layer.m_fadeOut >= 0.0f) || !(cycle > 0.0f) ||
        !std::isfinite(cycle))
    {
        problem = "\"fade\" must be three times of 0 or more with a cycle of some length";
        return false;
    }
    // These values feed tile positions and the integer range of the random turn rate in Build, so
    // infinities and NaN are refused here.
    if (!std::isfinite(layer.m_scaleSec.x) || !std::isfinite(layer.m_scaleSec.y) ||
        !std::isfinite(layer.m_rotateMin) || !std::isfinite(layer.m_rotateMax))
    {
        problem = "\"scaleSec\" and \"rotate\" must be numbers";
        return false;
    }
    return true;
}
} // namespace

bool CProcBackgroundDef::Parse(const CBlock& block, std::string& problem)
{
    *this = CProcBackgroundDef();
    // Both counts are read and bounded before any numbered block is looked for.
    int32_t defs = 0;
    int32_t layers = 0;
    if (!ReadBoundedCount(block, "numDefs", kMaxDefs, defs, problem) ||
        !ReadBoundedCount(block, "numLayers", kMaxLayers, layers, problem))
        return false;
    for (int32_t i = 0; i < defs; ++i)
    {
        // Sprite blocks are found by their number, 0 up to the count less one.
        const std::string name = NumberedKey("sprite", i);
        const CBlock* sprite = nullptr;
        char sheet[kPathLength] = {};
        if (!block.FindBlock(name.c_str(), sprite) || !sprite->GetString("spriteFile", sheet, kPathLength))
        {
            problem = "no \"" + name + "\" block with a \"spriteFile\"";
            return false;
        }
        // A sheet outside the game's data is not read: its layer draws nothing.
        m_sheets.emplace_back(AcceptDataFileName(sheet) ? sheet : "");
    }
    for (int32_t i = 0; i < layers; ++i)
    {
        const std::string name = NumberedKey("layer", i);
        const CBlock* layer = nullptr;
        if (!block.FindBlock(name.c_str(), layer))
        {
            problem = "no \"" + name + "\" block";
            return false;
        }
        CProcLayerDef read;
        // A layer's problem comes back without the layer's name, which is put in front of it
        // below.
        if (!ReadLayer(*layer, defs, read, problem))
        {
            problem = name + ": " + problem;
            return false;
        }
        m_layers.push_back(read);
    }
    return true;
}

CProcLook ComputeProcLook(const CProcLayerDef& layer, int32_t frameWidth, int32_t frameHeight, int32_t age)
{
    CProcLook look;
    const float cycle = layer.m_fadeIn + layer.m_hold + layer.m_fadeOut;
    // The age arrives in ms and the fade times are in seconds.
    float t = static_cast<float>(age) / 1000.0f;
    // Into the cycle: a time on a cycle's end stays there (the end of a fade out), so that the
    // look matches stepping back one cycle at a time.
    if (cycle > 0.0f && t > cycle)
    {
        // With a 3 s cycle, an age of 7000 gives t 7, reduced to 1; an age of 6000 gives t 6,
        // which reduces to 0 and is set to 3, the end of the fade out. A t of exactly 3 is not
        // reduced at all.
        const float reduced = std::fmod(t, cycle);
        t = reduced > 0.0f ? reduced : cycle;
    }
    look.m_cycleTime = t;
    // A frame size of 0 or less counts as 1, so the divisions below never divide by 0.
    const float width = frameWidth > 0 ? static_cast<float>(frameWidth) : 1.0f;
    const float height = frameHeight > 0 ? static_cast<float>(frameHeight) : 1.0f;
    // The base scale makes a frame draw at the layer's size and grows by scaleSec each second:
    // width 100 over a 50-pixel frame, scaleSec.x 0.1 and t 2 give 2.2.
    look.m_scaleX = layer.m_width / width + t * layer.m_scaleSec.x;
    look.m_scaleY = layer.m_height / height + t * layer.m_scaleSec.y;
    float brightness = 0.0f;
    // With fade in 1, hold 2 and fade out 1: t 0.5 gives 127, t 2 gives 255 and t 3.5 gives 127. A
    // fade in of 0 skips the first branch, since t is not below 0 for an age of 0 or more.
    if (t < layer.m_fadeIn)
        brightness = t / layer.m_fadeIn * 255.0f;
    else if (t < layer.m_fadeIn + layer.m_hold)
        brightness = 255.0f;
    else if (layer.m_fadeOut > 0.0f)
        brightness = (1.0f - (t - layer.m_fadeIn - layer.m_hold) / layer.m_fadeOut) * 255.0f;
    // Clamped to 0 to 255 and then truncated to an integer.
    look.m_brightness = static_cast<int32_t>(std::max(0.0f, std::min(255.0f, brightness)));
    return look;
}

CProcBackground::CProcBackground() = default;

CProcBackground::~CProcBackground()
{
    Free();
}

void CProcBackground::Free()
{
    // The tiles were made with pointers to these sheets, so the layers are cleared before the
    // sheets.
    m_layers.clear();
    m_defs.clear();
}

void CProcBackground::Load(const char* fileName, const char* blockId)
{
    CLinkedList<CBlock*> blocks;
    // The block list is freed on this path as well, since the loader may have filled it in part.
    if (fileName == nullptr || blockId == nullptr || !LoadBlockFileList(fileName, blocks, kBlockNesting))
    {
        FreeBlockList(blocks);
        return;
    }
    const CBlock* found = nullptr;
    // Returning false ends the walk, so the first block that matches is the one used.
    blocks.ForEach([&found, blockId](CBlock* block) {
        const char16_t* name = block->GetName();
        // The block name is compared without regard to case.
        if (name == nullptr || WideStrICmp(name, u"PROC") != 0)
            return true;
        char id[64] = {};
        if (!block->GetString("id", id, sizeof id) || std::strcmp(id, blockId) != 0)
            return true;
        found = block;
        return false;
    });
    CProcBackgroundDef def;
    std::string problem;
    // The sheets the background names are refused naming its file.
    const CDataFileScope scope(fileName);
    // Build runs only on a parse that succeeded; neither failing branch frees existing layers, so
    // a failed Load leaves whatever was built before. A missing block prints nothing.
    if (found != nullptr && def.Parse(*found, problem))
    {
        Build(def);
    }
    else if (found != nullptr && g_pConsole != nullptr)
    {
        const std::string line = std::string(fileName) + ": PROC " + blockId + ": " + problem;
        g_pConsole->PrintText(line.c_str());
    }
    FreeBlockList(blocks);
}

void CProcBackground::Build(const CProcBackgroundDef& def)
{
    Free();
    // The start offset is 500 to 1499 ms, so the first look is not taken at age 0.
    m_startOffset = Random() % 1000 + 500;
    m_clock = 0;
    for (const std::string& sheet : def.m_sheets)
    {
        auto sprite = std::make_unique<CSpriteDef>();
        sprite->LoadFile(sheet.c_str(), true);
        m_defs.push_back(std::move(sprite));
    }
    for (const CProcLayerDef& read : def.m_layers)
    {
        CLayer layer;
        layer.m_def = read;
        layer.m_columns = TilesToCover(kCoverWidth, read.m_width);
        layer.m_rows = TilesToCover(kCoverHeight, read.m_height);
        // Sheets are loaded one for each name, in order, so the defIdx that Parse checked indexes
        // m_defs.
        const CSpriteDef* sheet = m_defs[static_cast<size_t>(read.m_defIdx)].get();
        // At most kMaxTiles, as Parse checked.
        const int32_t count = layer.m_columns * layer.m_rows;
        layer.m_tiles.resize(static_cast<size_t>(count));
        for (CTile& tile : layer.m_tiles)
        {
            tile.m_instance = std::make_unique<CSpriteInstance>(sheet, 0);
            tile.m_instance->m_forceRotate = true;
            if (CRenderSprite* sprite = tile.m_instance->GetRenderSprite())
            {
                sprite->m_frame = read.m_frame;
                sprite->SetScreenScaled();
            }
        }
        // Each tile turns at its own rate from its own angle, unless the layer has one rate.
        const float range = (read.m_rotateMax - read.m_rotateMin) * 1000.0f;
        for (CTile& tile : layer.m_tiles)
        {
            float rate = read.m_rotateMin;
            // The range tests keep the cast to int in range and the modulus above 0. Rotate 2 to 5
            // gives a range of 3000 and rates of 2.000 to 4.999 degrees a second; with one rate
            // every tile starts at angle 0.
            if (read.m_rotateMin != read.m_rotateMax && range >= 1.0f && range < 2147483647.0f)
            {
                rate = (static_cast<float>(Random() % static_cast<int32_t>(range)) + read.m_rotateMin * 1000.0f) /
                       1000.0f;
                tile.m_angle = DegreesToRadians(static_cast<float>(Random() % 360));
            }
            // Degrees a second to radians per update: 5 degrees a second at 25 updates a second is
            // 0.2 degrees.
            tile.m_step = DegreesToRadians(rate / static_cast<float>(kFrameRate));
            // The step is taken by the first look below.
            tile.m_angle -= tile.m_step;
        }
        // Two draws, x then y, each in a statement of its own: the order of a call's arguments is
        // left to the compiler, and a run must repeat whatever built it.
        const int32_t centreX = 320 + Random() % 128 - 64;
        const int32_t centreY = 240 + Random() % 128 - 64;
        layer.m_centre = CVector2(static_cast<float>(centreX), static_cast<float>(centreY));
        m_layers.push_back(std::move(layer));
        // The first look is applied at once, so the tiles are placed before the first Update.
        ApplyLook(m_layers.back(), m_startOffset);
    }
}

// The grid is centred on m_centre, and left and top are the centres of the first tile: a 64-pixel
// frame, 7 columns and scale 1 give a left of centre minus 192, and tiles every 64 up to centre
// plus 192.
void CProcBackground::ApplyLook(CLayer& layer, int32_t age)
{
    const CSpriteDef* sheet = m_defs[static_cast<size_t>(layer.m_def.m_defIdx)].get();
    const CProcLook look = ComputeProcLook(layer.m_def, sheet->m_width, sheet->m_height, age);
    const float frameWidth = sheet->m_width > 0 ? static_cast<float>(sheet->m_width) : 1.0f;
    const float frameHeight = sheet->m_height > 0 ? static_cast<float>(sheet->m_height) : 1.0f;
    const uint32_t grey = static_cast<uint32_t>(look.m_brightness);
    // The grey level is copied into all three colour bytes under full alpha: 128 gives 0xFF808080.
    const uint32_t colour = 0xFF000000u + grey * 0x010101u;
    const float left = layer.m_centre.x - frameWidth * static_cast<float>(layer.m_columns) * 0.5f * look.m_scaleX +
                       look.m_scaleX * frameWidth * 0.5f;
    const float top = layer.m_centre.y - frameHeight * static_cast<float>(layer.m_rows) * 0.5f * look.m_scaleY +
                      look.m_scaleY * frameHeight * 0.5f;
    for (int32_t k = 0; k < layer.m_rows; ++k)
        for (int32_t j = 0; j < layer.m_columns; ++j)
        {
            // Tiles are stored row by row, columns across.
            CTile& tile = layer.m_tiles[static_cast<size_t>(layer.m_columns * k + j)];
            // The step is added on every call, so how far a tile has turned follows the number of
            // looks applied, not the age; fmod keeps the angle below a full turn.
            tile.m_angle = std::fmod(tile.m_angle + tile.m_step, 2.0f * kGamePi);
            const CVector2 at(left + frameWidth * static_cast<float>(j) * look.m_scaleX,
                              top + frameHeight * static_cast<float>(k) * look.m_scaleY);
            tile.m_instance->SetPosition(at, 1.0f, 1.0f);
            if (CRenderSprite* sprite = tile.m_instance->GetRenderSprite())
            {
                sprite->m_colour = colour;
                sprite->m_scaleX = look.m_scaleX;
                sprite->m_scaleY = look.m_scaleY;
                sprite->m_angle = tile.m_angle;
            }
        }
}

void CProcBackground::Show(bool show)
{
    for (CLayer& layer : m_layers)
        for (CTile& tile : layer.m_tiles)
            show ? tile.m_instance->Show() : tile.m_instance->Hide();
}

void CProcBackground::Update()
{
    // 1000 / 25 is 40 ms each update.
    m_clock += 1000 / kFrameRate;
    // The clock wraps long before an int would: a day of front end is 86,400,000 ms.
    if (m_clock > 1000000000)
        m_clock = 0;
    for (CLayer& layer : m_layers)
        ApplyLook(layer, m_startOffset + m_clock);
}

int32_t CProcBackground::GetTileCount(int32_t layer) const
{
    // A layer out of range has 0 tiles, so GetTile returns nullptr for it.
    if (layer < 0 || layer >= GetLayerCount())
        return 0;
    return static_cast<int32_t>(m_layers[static_cast<size_t>(layer)].m_tiles.size());
}

CSpriteInstance* CProcBackground::GetTile(int32_t layer, int32_t tile) const
{
    if (tile < 0 || tile >= GetTileCount(layer))
        return nullptr;
    return m_layers[static_cast<size_t>(layer)].m_tiles[static_cast<size_t>(tile)].m_instance.get();
}
