// The batch, the filled rectangles and the OpenGL vertex buffers against a recording GL
// table: when the batch flushes, what it counts, and what GL receives.
#include "glrecorder.h"
#include "oglrenderer.h"
#include "oglvertexbuffer.h"

#include <gtest/gtest.h>

namespace
{
// Fills count vertices with the given x and an increasing second coordinate, so a vertex's first
// field shows which quad it belongs to.
void FillQuad(RenderVertex* v, uint32_t count, float x)
{
    for (uint32_t i = 0; i < count; ++i)
        v[i] = RenderVertex{x, static_cast<float>(i), 0.0f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
}
} // namespace

// 170 reservations of 6 vertices fill the 1020-vertex store exactly; the 171st cannot fit and must
// flush first.
TEST(OGLQuadBatch, TheHundredAndSeventyFirstReservationFlushesFirst)
{
    CGLRecorder gl;
    COGLRenderer r;
    const TextureHandle none = -1;
    ASSERT_TRUE(r.BeginBatch(&none, false, false, false));
    RenderVertex* first = nullptr;
    for (int i = 0; i < 170; ++i)
    {
        RenderVertex* v = nullptr;
        ASSERT_TRUE(r.ReserveBatchVertices(6, v));
        if (i == 0)
            first = v;
        // Reservations are contiguous: the i-th block starts 6 vertices after the previous one.
        EXPECT_EQ(v, first + 6 * i);
        FillQuad(v, 6, static_cast<float>(i));
    }
    // Nothing reaches GL while the store still has room.
    EXPECT_TRUE(gl.Draws().empty());
    EXPECT_EQ(r.GetPolygonCount(), 0u);

    RenderVertex* v = nullptr;
    ASSERT_TRUE(r.ReserveBatchVertices(6, v));
    // After the flush, the new reservation starts again at the front of the store.
    EXPECT_EQ(v, first);
    ASSERT_EQ(gl.Draws().size(), 1u);
    EXPECT_EQ(gl.Draws()[0].mode, static_cast<GLenum>(GL_TRIANGLES));
    ASSERT_EQ(gl.Draws()[0].vertices.size(), 1020u);
    // Vertex 1019 is the last of quad 169, so its x of 169 shows every vertex was sent in order.
    EXPECT_EQ(gl.Draws()[0].vertices[1019].x, 169.0f);
    // 1020 list vertices make 1020 / 3 = 340 triangles.
    EXPECT_EQ(r.GetPolygonCount(), 340u);

    // More than the store never fits, even in an empty batch.
    ASSERT_TRUE(r.FlushBatch(false));
    // 1021 exceeds the 1020-vertex store, so the request fails even when the batch is empty.
    EXPECT_FALSE(r.ReserveBatchVertices(1021, v));
}

TEST(OGLQuadBatch, FlushCountsAndStates)
{
    CGLRecorder gl;
    COGLRenderer r;
    const TextureHandle none = -1;

    // Nothing reserved: nothing drawn, no state touched.
    r.BeginBatch(&none, true, true, false);
    gl.Clear();
    EXPECT_TRUE(r.FlushBatch(false));
    EXPECT_TRUE(gl.Names().empty());

    struct Case
    {
        uint32_t count;
        bool strip;
        uint32_t polygons;
    };
    // A strip of 12 counts 12 - 2 = 10 triangles; a list of 12 counts 4; a list of 7 counts 7 / 3
    // = 2, and the leftover vertex adds nothing.
    for (const Case& c : {Case{12, true, 10}, Case{12, false, 4}, Case{7, false, 2}})
    {
        // The polygon count is cumulative, so each case checks only the increase.
        const uint32_t before = r.GetPolygonCount();
        r.BeginBatch(&none, false, false, false);
        RenderVertex* v = nullptr;
        ASSERT_TRUE(r.ReserveBatchVertices(c.count, v));
        FillQuad(v, c.count, 0.0f);
        r.FlushBatch(c.strip);
        EXPECT_EQ(r.GetPolygonCount() - before, c.polygons) << c.count << (c.strip ? " strip" : " list");
    }

    // Alpha blend wins over additive; alpha test is greater than 0.1.
    r.BeginBatch(&none, true, true, true);
    RenderVertex* v = nullptr;
    r.ReserveBatchVertices(3, v);
    FillQuad(v, 3, 0.0f);
    gl.Clear();
    r.FlushBatch(false);
    bool sawBlend = false;
    bool sawAlpha = false;
    for (const CRecordedGLCall& c : gl.Calls())
    {
        if (c.name == "glBlendFunc")
        {
            sawBlend = true;
            EXPECT_EQ(c.args[0], GL_SRC_ALPHA);
            EXPECT_EQ(c.args[1], GL_ONE_MINUS_SRC_ALPHA);
        }
        if (c.name == "glAlphaFunc")
        {
            sawAlpha = true;
            EXPECT_EQ(c.args[0], GL_GREATER);
            // Arguments are recorded as doubles, so they are compared after conversion back to
            // float.
            EXPECT_FLOAT_EQ(static_cast<float>(c.args[1]), 0.1f);
        }
    }
    EXPECT_TRUE(sawBlend);
    EXPECT_TRUE(sawAlpha);

    // Additive alone adds one to one.
    r.BeginBatch(&none, false, false, true);
    r.ReserveBatchVertices(3, v);
    FillQuad(v, 3, 0.0f);
    gl.Clear();
    r.FlushBatch(false);
    for (const CRecordedGLCall& c : gl.Calls())
        if (c.name == "glBlendFunc")
        {
            // Every blend call in the additive-only flush must be one to one.
            EXPECT_EQ(c.args, (std::vector<double>{GL_ONE, GL_ONE}));
        }
}

TEST(OGLQuadBatch, DrawPathsBySetting)
{
    CGLRecorder gl;
    COGLRenderer r;
    // CVA is on so the lock and unlock calls show which paths use compiled arrays.
    r.m_useCVA = true;
    const TextureHandle none = -1;
    struct Case
    {
        bool safe, ultraSafe;
        int drawArrays, arrayElements, vertices, locks;
    };
    // Default: one glDrawArrays inside a lock pair; safe: 6 glArrayElement calls, still locked;
    // ultra-safe, whether or not safe is also set: 6 glVertex3f calls with no lock.
    const Case cases[] = {{false, false, 1, 0, 0, 1}, {true, false, 0, 6, 0, 1}, {false, true, 0, 0, 6, 0},
                          {true, true, 0, 0, 6, 0}};
    for (const Case& c : cases)
    {
        r.m_vars.safeRenderMethod = c.safe;
        r.m_vars.ultraSafeRenderMethod = c.ultraSafe;
        r.BeginBatch(&none, false, false, false);
        RenderVertex* v = nullptr;
        r.ReserveBatchVertices(6, v);
        FillQuad(v, 6, 1.0f);
        gl.Clear();
        r.FlushBatch(false);
        EXPECT_EQ(gl.Count("glDrawArrays"), c.drawArrays);
        EXPECT_EQ(gl.Count("glArrayElement"), c.arrayElements);
        EXPECT_EQ(gl.Count("glVertex3f"), c.vertices);
        EXPECT_EQ(gl.Count("glLockArraysEXT"), c.locks);
        EXPECT_EQ(gl.Count("glUnlockArraysEXT"), c.locks);
    }
}

TEST(OGLQuadBatch, FilledRectangles)
{
    CGLRecorder gl;
    COGLRenderer r;
    // Screen size is set so DrawRect's single glOrtho projection has dimensions to use.
    r.m_vars.width = 800;
    r.m_vars.height = 600;
    r.EnableTexturing();
    gl.Clear();
    // The corners come out as a triangle strip: 10 to 40 across and 20 to 22 down. The colour
    // 0xFFF0F0F0 reaches glColor4ub as F0, F0, F0 with FF as alpha, so the top byte is alpha.
    r.DrawRect(10, 20, 30, 2, 0xFFF0F0F0u, false);
    std::vector<std::vector<double>> vertices;
    for (const CRecordedGLCall& c : gl.Calls())
    {
        if (c.name == "glColor4ub")
        {
            EXPECT_EQ(c.args, (std::vector<double>{0xF0, 0xF0, 0xF0, 0xFF}));
        }
        if (c.name == "glVertex3f")
            vertices.push_back(c.args);
        if (c.name == "glBegin")
        {
            EXPECT_EQ(c.args[0], GL_TRIANGLE_STRIP);
        }
    }
    EXPECT_EQ(vertices, (std::vector<std::vector<double>>{{10, 20, 0}, {40, 20, 0}, {10, 22, 0}, {40, 22, 0}}));
    // Texturing was enabled just before, and DrawRect leaves it off.
    EXPECT_FALSE(r.m_texturing);
    EXPECT_EQ(gl.Count("glOrtho"), 1);

    // Corners are signed sums; the float colour goes through glColor4f; blending on request.
    gl.Clear();
    // Width and height are added to the signed origin: -50 + 20 = -30 and 0 + 5 = 5.
    r.DrawRectRGBA(-50, 0, 20, 5, 0.25f, 0.5f, 0.75f, 1.0f, true);
    vertices.clear();
    for (const CRecordedGLCall& c : gl.Calls())
    {
        if (c.name == "glVertex3f")
            vertices.push_back(c.args);
        if (c.name == "glColor4f")
        {
            EXPECT_EQ(c.args, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
        }
        if (c.name == "glBlendFunc")
        {
            EXPECT_EQ(c.args, (std::vector<double>{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
        }
    }
    EXPECT_EQ(vertices, (std::vector<std::vector<double>>{{-50, 0, 0}, {-30, 0, 0}, {-50, 5, 0}, {-30, 5, 0}}));
}

TEST(OGLVertexBuffer, LockDrawAndCount)
{
    CGLRecorder gl;
    COGLRenderer r;
    CVertexBuffer* none = nullptr;
    // A zero-byte buffer is refused.
    EXPECT_FALSE(r.CreateVertexBuffer(0, none));

    CVertexBuffer* buffer = nullptr;
    ASSERT_TRUE(r.CreateVertexBuffer(600 * sizeof(RenderVertex), buffer));
    RenderVertex* v = nullptr;
    ASSERT_TRUE(buffer->Lock(v));
    EXPECT_TRUE(buffer->IsLocked());
    RenderVertex* again = nullptr;
    // A second lock fails while the buffer is still locked.
    EXPECT_FALSE(buffer->Lock(again));
    FillQuad(v, 600, 2.0f);

    // A locked buffer draws nothing.
    gl.Clear();
    // Drawing a locked buffer fails and makes no GL call at all.
    EXPECT_FALSE(buffer->Draw(PRIMITIVE_TRIANGLE_LIST, 600));
    EXPECT_TRUE(gl.Names().empty());
    buffer->Unlock();

    EXPECT_TRUE(buffer->Draw(PRIMITIVE_TRIANGLE_LIST, 600));
    // 600 list vertices give 200 triangles; a 10-vertex strip adds 8, for 208.
    EXPECT_EQ(r.GetPolygonCount(), 200u);
    EXPECT_TRUE(buffer->Draw(PRIMITIVE_TRIANGLE_STRIP, 10));
    EXPECT_EQ(r.GetPolygonCount(), 208u);
    ASSERT_EQ(gl.Draws().size(), 2u);
    EXPECT_EQ(gl.Draws()[1].mode, static_cast<GLenum>(GL_TRIANGLE_STRIP));

    const uint8_t indices[] = {0, 1, 2, 2, 1, 3};
    gl.Clear();
    buffer->DrawIndexed(PRIMITIVE_TRIANGLE_LIST, 6, INDEXSIZE_8, indices);
    ASSERT_EQ(gl.Draws().size(), 1u);
    EXPECT_EQ(gl.Draws()[0].indices, (std::vector<uint32_t>{0, 1, 2, 2, 1, 3}));
    // The indexed draw ends by disabling a client array, so no array state is left enabled.
    EXPECT_EQ(gl.Calls()[gl.Calls().size() - 1].name, "glDisableClientState");
    // Six indices in a list add 2 triangles: 208 + 2 = 210.
    EXPECT_EQ(r.GetPolygonCount(), 210u);

    // Ultra-safe: immediate mode for plain draws, nothing (but counted) for indexed ones.
    r.m_vars.ultraSafeRenderMethod = true;
    gl.Clear();
    buffer->Draw(PRIMITIVE_TRIANGLE_LIST, 3);
    buffer->DrawIndexed(PRIMITIVE_TRIANGLE_LIST, 6, INDEXSIZE_8, indices);
    // The plain draw sends 3 glVertex4f calls and adds 1 triangle; the indexed draw sends nothing
    // but adds 2, so the total is 210 + 1 + 2 = 213.
    EXPECT_EQ(gl.Count("glVertex4f"), 3);
    EXPECT_TRUE(gl.Draws().empty());
    EXPECT_EQ(r.GetPolygonCount(), 213u);
    r.ReleaseVertexBuffer(buffer);
    // Releasing a null buffer must be accepted.
    r.ReleaseVertexBuffer(nullptr);
}

TEST(OGLVertexBuffer, IndexedDrawsRefuseIndicesPastTheBuffer)
{
    // Four vertices: an index of 4 or more would have GL read past the buffer's memory.
    CGLRecorder gl;
    COGLRenderer r;
    CVertexBuffer* buffer = nullptr;
    ASSERT_TRUE(r.CreateVertexBuffer(4 * sizeof(RenderVertex), buffer));
    RenderVertex* v = nullptr;
    ASSERT_TRUE(buffer->Lock(v));
    FillQuad(v, 4, 1.0f);
    buffer->Unlock();

    // Each "past" array holds one index at or beyond the 4 vertices: 4, 0xFFFF, or 0x80000000.
    const uint8_t bytes[] = {0, 1, 2, 2, 1, 3};
    const uint8_t bytesPast[] = {0, 1, 2, 2, 1, 4};
    const uint16_t shorts[] = {3, 2, 1};
    const uint16_t shortsPast[] = {3, 2, 0xFFFF};
    const uint32_t words[] = {0, 1, 2};
    const uint32_t wordsPast[] = {0, 0x80000000u, 2};
    // An index size that matches none of the known sizes is read as 16-bit, so the out-of-range
    // 0xFFFF is still found.
    const struct
    {
        const char* what;
        int32_t size;
        const void* indices;
        uint32_t count;
        bool drawn;
    } kCases[] = {
        {"8-bit", INDEXSIZE_8, bytes, 6, true},
        {"8-bit past the end", INDEXSIZE_8, bytesPast, 6, false},
        {"16-bit", INDEXSIZE_16, shorts, 3, true},
        {"16-bit past the end", INDEXSIZE_16, shortsPast, 3, false},
        {"unknown size read as 16-bit", 7, shortsPast, 3, false},
        {"32-bit", INDEXSIZE_32, words, 3, true},
        {"32-bit past the end", INDEXSIZE_32, wordsPast, 3, false},
    };
    // Both the default path and the safe path, which uses glArrayElement, must refuse out-of-range
    // indices.
    for (bool safe : {false, true})
    {
        r.m_vars.safeRenderMethod = safe;
        for (const auto& c : kCases)
        {
            SCOPED_TRACE(std::string(c.what) + (safe ? ", safe mode" : ""));
            gl.Clear();
            const uint32_t polygons = r.GetPolygonCount();
            buffer->DrawIndexed(PRIMITIVE_TRIANGLE_LIST, c.count, c.size, c.indices);
            // A draw counts as done if GL recorded either an array draw or any glArrayElement
            // call.
            EXPECT_EQ(gl.Draws().size() + static_cast<size_t>(gl.Count("glArrayElement")) > 0, c.drawn);
            // A refused draw adds no polygons; an accepted list adds count / 3.
            EXPECT_EQ(r.GetPolygonCount() - polygons, c.drawn ? c.count / 3 : 0u);
        }
    }
    r.ReleaseVertexBuffer(buffer);
}

TEST(OGLVertexBuffer, CompiledArraysFollowTheFlag)
{
    CGLRecorder gl;
    COGLRenderer r;
    r.m_useCVA = true;
    r.StartVertexBufferManager();
    CVertexBuffer* buffer = nullptr;
    ASSERT_TRUE(r.CreateVertexBuffer(3 * sizeof(RenderVertex), buffer));
    // With CVA allowed and available, the buffer uses mode 1 and its draw locks the arrays once.
    EXPECT_EQ(static_cast<COGLVertexBuffer*>(buffer)->GetMode(), 1);
    buffer->Draw(PRIMITIVE_TRIANGLE_LIST, 3);
    EXPECT_EQ(gl.Count("glLockArraysEXT"), 1);
    r.ReleaseVertexBuffer(buffer);

    COGLRenderer plain;
    plain.m_vars.disableCVA = true;
    // disableCVA wins over m_useCVA, so the buffer is made in mode 0.
    plain.m_useCVA = true;
    plain.StartVertexBufferManager();
    ASSERT_TRUE(plain.CreateVertexBuffer(3 * sizeof(RenderVertex), buffer));
    EXPECT_EQ(static_cast<COGLVertexBuffer*>(buffer)->GetMode(), 0);
    plain.ReleaseVertexBuffer(buffer);
}
