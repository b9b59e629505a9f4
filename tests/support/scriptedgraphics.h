// A graphics adapter that a test scripts in place of the OpenGL-backed one: its display modes
// and desktop mode, the texture formats it supports, devices it refuses, the answers of the
// device before a frame and after a present (loss and not-reset sequences); and what the
// renderer did with it: devices made, states set, draws, presents, objects alive.
#pragma once

#include "graphicsdevice.h"

#include <deque>
#include <memory>
#include <vector>

struct CScriptedDraw
{
    DevicePrimitive type = DevicePrimitive::TriangleList;
    uint32_t primitives = 0;
    uint32_t vertexFormat = 0;
    bool indexed = false;
    bool fromMemory = false;
    uint32_t vertexCount = 0;             // indexed: the vertices the draw may read
    std::vector<uint16_t> indices;        // indexed: what the index buffer held
    std::vector<uint8_t> vertices;        // the bytes drawn (not for indexed draws)
    bool textured = false;                // a texture was set on stage 0
};

struct CScriptedStageState
{
    uint32_t stage;
    TextureStageState state;
    uint32_t value;
};

struct CGraphicsScript
{
    // What the adapter offers.
    bool systemRefused = false;  // no graphics system at all
    CDisplayMode desktop{1024, 768, 60, SURFACEFORMAT_X8R8G8B8};
    std::vector<CDisplayMode> modes = {{640, 480, 60, SURFACEFORMAT_X8R8G8B8}, {800, 600, 60, SURFACEFORMAT_X8R8G8B8}};
    std::vector<SurfaceFormat> textureFormats = {SURFACEFORMAT_A8R8G8B8, SURFACEFORMAT_X8R8G8B8,
                                                 SURFACEFORMAT_R5G6B5,   SURFACEFORMAT_X1R5G5B5,
                                                 SURFACEFORMAT_A1R5G5B5, SURFACEFORMAT_A4R4G4B4};
    int refusedDevices = 0;  // how many device creations to refuse next; -1 every one
    bool refuseVertexBuffers = false;
    bool refuseCapture = false;
    uint32_t maxTextureStages = 8;
    // Answers before frames and after presents, in order; Ready once they run out.
    std::deque<DeviceState> cooperativeLevels;
    std::deque<DeviceState> presentResults;

    // What the renderer did.
    std::vector<CPresentParams> devicesMade;
    int devicesAlive = 0;
    int texturesAlive = 0;
    int vertexBuffersAlive = 0;
    int indexBuffersAlive = 0;
    std::vector<uint32_t> indexBufferSizes;  // bytes, as made
    std::vector<std::pair<DeviceRenderState, uint32_t>> renderStates;
    std::vector<CScriptedStageState> stageStates;
    std::vector<DeviceTransform> transforms;
    std::vector<CScriptedDraw> draws;
    int clears = 0;
    int scenes = 0;
    int presents = 0;
    int captures = 0;

    // The last value set for a render state or a stage state; -1 when never set.
    int64_t RenderState(DeviceRenderState state) const;
    int64_t StageState(uint32_t stage, TextureStageState state) const;
};

// Puts the scripted adapter in place of the OpenGL-backed one for its lifetime.
class CScriptedGraphics
{
public:
    CScriptedGraphics();
    ~CScriptedGraphics();
    CScriptedGraphics(const CScriptedGraphics&) = delete;
    CScriptedGraphics& operator=(const CScriptedGraphics&) = delete;

    CGraphicsScript m_script;
};
