#pragma once
// The graph of a timed project's payments that the research screen shows: time runs from the
// project's start to its projected end across the graph's width, the share of the cost paid
// (counted in gems) rises up its height. The upgrade's line is red, the manufacture's green,
// drawn as a thin band through a small white texture. A screen asks for the graph each frame
// it wants it; the frame draws both projects' lines and then forgets the request.
#include <array>
#include <cstdint>

#include "costhistory.h"
#include "renderer.h"
#include "vector2.h"

class CProjectGraph
{
public:
    // The graph texture's file below the program's folder.
    static constexpr const char* kTextureFile = "data\\targas\\smallwhite.tga";

    // Loads the texture when a renderer runs (else at the first draw).
    CProjectGraph();
    ~CProjectGraph();
    CProjectGraph(const CProjectGraph&) = delete;
    CProjectGraph& operator=(const CProjectGraph&) = delete;

    // This frame's request: the graph's bottom-left corner and size on the virtual screen.
    void Show(const CVector2& position, const CVector2& size);
    void ClearRequest() { m_visible = false; }
    bool IsRequested() const { return m_visible; }
    const CVector2& GetPosition() const { return m_position; }
    const CVector2& GetSize() const { return m_size; }

    // The line of one project's history on the back buffer: its samples placed by time from the
    // start against the projected length, and by the share of the cost paid; the upgrade's line
    // sits 5 left and 4 up of the manufacture's so the two stay apart. False, and no vertices,
    // for fewer than two samples, no crew, nothing to pay, or a projected length of 0: the
    // projection has nothing to divide by.
    bool BuildLine(const CCostHistory& history, const CVector3& total, int32_t rate, uint32_t start, bool upgrade,
                   float scaleX, float scaleY, int32_t& count);
    const CVector2* GetVertices() const { return m_vertices.data(); }

    // Draws a project's line when a screen asked for the graph this frame.
    void Draw(const CCostHistory& history, const CVector3& total, int32_t rate, uint32_t start, bool upgrade);

private:
    void LoadTexture();
    void ReleaseTexture();

    std::array<CVector2, CCostHistory::kMaxSamples> m_vertices{};
    CVector2 m_position = CVector2(0.0f, 0.0f);
    CVector2 m_size = CVector2(0.0f, 0.0f);
    // The renderer that loaded the texture: only it may release it.
    CRenderer* m_pTextureOwner = nullptr;
    TextureHandle m_texture = -1;
    bool m_visible = false;
};
