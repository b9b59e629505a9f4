// The texture table: sharing by path, the 512 slots, storage choice and the usage
// estimate, failed uploads, binding of unknown handles (recording GL table); and file
// textures that keep their handles across a real video restart (headless Mesa).
#include "console.h"
#include "drawharness.h"
#include "glrecorder.h"
#include "oglrenderer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace
{
// Only CaptureTexImage fills these: each upload adds the first 32-bit word of its pixels, while
// the format holds only the latest upload's internal format.
std::vector<uint32_t> s_uploadedFirstWords;
GLint s_uploadedFormat = 0;
// The fixture installs this as glTexImage2D in the recording table. It reads the first four bytes
// behind pixels, so every upload that reaches it must pass pixel data.
void CaptureTexImage(GLenum, GLint, GLint internalFormat, GLsizei, GLsizei, GLint, GLenum, GLenum,
                     const GLvoid* pixels)
{
    s_uploadedFormat = internalFormat;
    s_uploadedFirstWords.push_back(*static_cast<const uint32_t*>(pixels));
}

// A renderer running on the recording GL table. The glTexImage2D hook is set before
// StartTextureManager, and the capture list is cleared after it, so the list holds only uploads
// the test itself makes.
struct CTableFixture
{
    CTableFixture()
    {
        gl.m_table.glTexImage2D = CaptureTexImage;
        // The first test expects a loaded texture's m_wrapS to be GL_CLAMP_TO_EDGE.
        r.m_clampToEdge = true;
        r.StartTextureManager();
        s_uploadedFirstWords.clear();
    }
    // Uploads a size by size A8R8G8B8 texture of one colour; the default of 4 gives 16 pixels of
    // 0xFF102030. It returns CreateTexture's result, and handle is set only when that succeeds.
    bool Create(TextureHandle& handle, TextureKind kind = TEXTUREKIND_OPAQUE, int32_t size = 4)
    {
        std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, 0xFF102030u);
        return r.CreateTexture(false, 0, 1, kind, true, size, size, PIXELFORMAT_A8R8G8B8, pixels.data(), nullptr,
                               handle);
    }
    // gl is declared before r, so the recording table exists before the renderer is built and
    // still exists while the renderer is destroyed.
    CGLRecorder gl;
    COGLRenderer r;
};
} // namespace

// The first load fixes the slot's settings. A second load of the same file, with its name in
// another case, only raises the count. Each release lowers the count, and the GL name goes only
// when the count reaches zero.
TEST(OGLTextureTable, FileTexturesAreSharedByPathIgnoringCase)
{
    CTempFolder folder;
    const std::string path = folder.File("smallwhite.tga");
    ASSERT_TRUE(WriteTargaFixture(path, 2, 3, std::vector<uint32_t>(6, 0xFFFFFFFFu)));
    CTableFixture f;

    TextureHandle first = -1;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(f.r.LoadTexture(path.c_str(), false, 0, 0, TEXTUREKIND_ALPHA, true, first, &width, &height));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 3);
    // Only the part after the folder is upper-cased, so the folder part is unchanged, for example
    // folder/smallwhite.tga becomes folder/SMALLWHITE.TGA.
    std::string upper = path;
    for (size_t i = folder.Path().size(); i < upper.size(); ++i)
        upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[i])));
    TextureHandle second = -1;
    width = height = 0;
    // Every argument differs from the first load, and the height pointer is null; only width is
    // filled in.
    ASSERT_TRUE(f.r.LoadTexture(upper.c_str(), true, 1, 1, TEXTUREKIND_OPAQUE, false, second, &width, nullptr));
    EXPECT_EQ(second, first);
    EXPECT_EQ(width, 2);
    const CTextureSlot& slot = f.r.GetTextureSlot(first);
    EXPECT_EQ(slot.m_refCount, 2);
    EXPECT_EQ(slot.m_wrapS, GL_CLAMP_TO_EDGE);  // the first load's arguments stay
    EXPECT_EQ(slot.m_kind, TEXTUREKIND_ALPHA);

    // A handle of -1 is ignored, and the count stays at 2.
    f.r.ReleaseTexture(-1);
    EXPECT_EQ(slot.m_refCount, 2);
    f.r.ReleaseTexture(first);
    EXPECT_TRUE(slot.HasName());
    // Clearing here means the count below sees only the release that drops the count to zero.
    f.gl.Clear();
    f.r.ReleaseTexture(first);
    EXPECT_FALSE(slot.HasName());
    EXPECT_EQ(f.gl.Count("glDeleteTextures"), 1);

    // A missing file takes no slot.
    TextureHandle missing = 77;
    // A failed load leaves the handle as it was, 77 here, not -1.
    EXPECT_FALSE(f.r.LoadTexture(folder.File("none.tga").c_str(), false, 0, 0, TEXTUREKIND_OPAQUE, false, missing,
                                 nullptr, nullptr));
    EXPECT_EQ(missing, 77);
}

// A picture that is there but cannot be read leaves nothing on screen: the console names it and
// what is wrong, once however often it is asked for. A missing one is its caller's to report (the
// fonts look for their pages by number).
TEST(OGLTextureTable, AFileThatCannotBeReadAsAPictureIsSaidOnce)
{
    CTempFolder folder;
    CConsole console;
    // The console is swapped in so its lines can be counted. It is restored before the first
    // ASSERT, because a failing ASSERT returns and would leave g_pConsole pointing at a local that
    // is about to go.
    CConsole* const previous = g_pConsole;
    g_pConsole = &console;
    const std::string garbage = folder.File("medal1.tga");
    std::ofstream(garbage, std::ios::binary) << "garbage where a picture should be";
    const std::string huge = folder.File("huge.tga");
    std::string header(18, '\0');
    header[2] = 2;
    // Bytes 12 to 15 set to 0xFF give the 65535 x 65535 size that the expected message below
    // names.
    header[12] = header[13] = header[14] = header[15] = static_cast<char>(0xFF);
    header[16] = 32;
    std::ofstream(huge, std::ios::binary) << header;
    CTableFixture f;
    // Two passes over three paths make six failed loads, but only two console lines: one per
    // unreadable file, none for the missing file, and nothing on the second pass.
    for (int i = 0; i < 2; ++i)
        for (const std::string& path : {garbage, huge, folder.File("none.tga")})
        {
            TextureHandle handle = -1;
            EXPECT_FALSE(f.r.LoadTexture(path.c_str(), false, 0, 0, TEXTUREKIND_OPAQUE, false, handle, nullptr, nullptr));
        }
    g_pConsole = previous;
    ASSERT_EQ(console.GetNumLines(), 2);
    // A find result of 0 means the line starts with this prefix; the text inside the parentheses
    // is not fixed.
    EXPECT_EQ(std::string(console.GetLine(0)).find(garbage + ": cannot be read as a Targa image ("), 0u)
        << console.GetLine(0);
    EXPECT_EQ(std::string(console.GetLine(1)),
              huge + ": cannot be read as a Targa image (the image is 65535 x 65535 pixels, more than 4096 on a "
                     "side); it is not shown");
}

TEST(OGLTextureTable, AllFiveHundredAndTwelveSlotsAreUsable)
{
    CTempFolder folder;
    const std::string path = folder.File("one.tga");
    ASSERT_TRUE(WriteTargaFixture(path, 1, 1, {0xFF00FF00u}));
    CTableFixture f;
    TextureHandle file = -1;
    ASSERT_TRUE(f.r.LoadTexture(path.c_str(), false, 0, 0, TEXTUREKIND_OPAQUE, false, file, nullptr, nullptr));
    // On an empty table, the file texture takes slot 0.
    EXPECT_EQ(file, 0);
    // Fills every remaining slot with a 1x1 created texture, and handles come out in index order.
    for (int32_t i = 1; i < kTextureSlots; ++i)
    {
        TextureHandle handle = -1;
        ASSERT_TRUE(f.Create(handle, TEXTUREKIND_OPAQUE, 1)) << i;
        ASSERT_EQ(handle, i);
    }
    TextureHandle handle = -1;
    // With the table full, both creating a texture and loading a new path fail and leave the
    // handle at -1.
    EXPECT_FALSE(f.Create(handle));
    EXPECT_FALSE(f.r.LoadTexture(folder.File("other.tga").c_str(), false, 0, 0, TEXTUREKIND_OPAQUE, false, handle,
                                 nullptr, nullptr));
    EXPECT_EQ(handle, -1);
    // A path already loaded is still shared.
    ASSERT_TRUE(f.r.LoadTexture(path.c_str(), false, 0, 0, TEXTUREKIND_OPAQUE, false, handle, nullptr, nullptr));
    EXPECT_EQ(handle, 0);
    // Freeing one slot makes room again, at the lowest free index.
    f.r.ReleaseTexture(300);
    ASSERT_TRUE(f.Create(handle));
    EXPECT_EQ(handle, 300);
}

TEST(OGLTextureTable, StorageFormatAndUsageEstimate)
{
    struct Case
    {
        bool hiQuality, compressed;
        TextureKind kind;
        GLint format;
        uint32_t bytes;
    };
    // 256 x 256 is 65536 texels. At two bytes per texel for the 16-bit formats that gives 131072,
    // and at four bytes for GL_RGBA8 it gives 262144. The low-quality format follows the kind.
    const Case cases[] = {
        {false, false, TEXTUREKIND_ALPHA, GL_RGBA4, 131072},
        {false, false, TEXTUREKIND_OPAQUE, GL_RGB5, 131072},
        {false, false, TEXTUREKIND_ONEBIT_ALPHA, GL_RGB5_A1, 131072},
        {true, false, TEXTUREKIND_ALPHA, GL_RGBA8, 262144},
        {true, true, TEXTUREKIND_ALPHA, GL_RGBA8, 262144},  // nothing is stored compressed
    };
    for (const Case& c : cases)
    {
        // A new fixture for each case, so m_textureUsage starts at zero and s_uploadedFormat is
        // written by this case's upload.
        CTableFixture f;
        // Compression support is switched on, so the last case checks the compressed setting with
        // support present.
        f.r.m_hasTextureCompression = true;
        f.r.m_vars.hiQualityTextures = c.hiQuality;
        f.r.m_vars.compressedTextures = c.compressed;
        TextureHandle handle = -1;
        ASSERT_TRUE(f.Create(handle, c.kind, 256));
        EXPECT_EQ(s_uploadedFormat, c.format);
        EXPECT_EQ(f.r.m_textureUsage, c.bytes);
    }
}

TEST(OGLTextureTable, SourcePixelsAreConvertedBeforeUpload)
{
    CTableFixture f;
    const uint16_t a1r5g5b5[4] = {0xFC00, 0x83E0, 0x001F, 0x7FFF};  // red, green, blue (alpha 0), white
    TextureHandle handle = -1;
    ASSERT_TRUE(f.r.CreateTexture(false, 0, 0, TEXTUREKIND_ONEBIT_ALPHA, false, 2, 2, PIXELFORMAT_A1R5G5B5,
                                  a1r5g5b5, nullptr, handle));
    ASSERT_EQ(s_uploadedFirstWords.size(), 1u);
    // 0xFC00 has the alpha bit and all five red bits set. Red 31 shifted left by 3 gives 248
    // (0xF8), and alpha 1 gives 0xFF, which makes 0xFFF80000.
    EXPECT_EQ(s_uploadedFirstWords[0], 0xFFF80000u);

    // A source with no conversion to 32 bits fails the upload and frees the GL name again.
    const uint8_t alphaOnly[4] = {1, 2, 3, 4};
    f.gl.Clear();
    TextureHandle refused = -1;
    EXPECT_FALSE(f.r.CreateTexture(false, 0, 0, TEXTUREKIND_ALPHA, false, 2, 2, PIXELFORMAT_A8, alphaOnly, nullptr,
                                   refused));
    EXPECT_EQ(refused, -1);
    EXPECT_EQ(f.gl.Count("glGenTextures"), 1);
    EXPECT_EQ(f.gl.Count("glDeleteTextures"), 1);
    // Slot 0 holds the first texture, so slot 1 is where the refused one would have gone.
    EXPECT_FALSE(f.r.GetTextureSlot(1).HasName());
}

TEST(OGLTextureTable, FailedUploadDeletesItsGLName)
{
    CTableFixture f;
    // Queued errors answer the error checks in order: none after glGenTextures, then out of memory
    // after glTexImage2D.
    f.gl.QueueError(GL_NO_ERROR);        // glGenTextures
    f.gl.QueueError(GL_OUT_OF_MEMORY);  // glTexImage2D
    TextureHandle handle = -1;
    EXPECT_FALSE(f.Create(handle));
    EXPECT_EQ(handle, -1);
    ASSERT_EQ(f.gl.Count("glDeleteTextures"), 1);
    for (const CRecordedGLCall& c : f.gl.Calls())
        if (c.name == "glDeleteTextures")
        {
            // The recorded arguments are a count of one and GL name 1.
            EXPECT_EQ(c.args, (std::vector<double>{1, 1}));
        }
    EXPECT_FALSE(f.r.GetTextureSlot(0).HasName());
    // Usage is counted only after an upload succeeds.
    EXPECT_EQ(f.r.m_textureUsage, 0u) << "a texture that failed adds nothing to the estimate";

    // An error from glGenTextures fails before anything is bound.
    f.gl.Clear();
    // With a fresh queue, the first check, the one after glGenTextures, now reports an error.
    f.gl.QueueError(GL_INVALID_OPERATION);
    EXPECT_FALSE(f.Create(handle));
    EXPECT_EQ(f.gl.Count("glBindTexture"), 0);
}

TEST(OGLTextureTable, SetTextureBindsOnlySlotsInUse)
{
    CTableFixture f;
    TextureHandle handle = -1;
    ASSERT_TRUE(f.Create(handle));
    f.r.ReleaseTexture(handle);
    // The handles are a released slot, a slot never used, one just past the last index, large and
    // negative values. Each only binds texture 0.
    for (TextureHandle bad : {-1, handle, 511, 512, 100000, -7})
    {
        f.gl.Clear();
        f.r.SetTexture(bad, true);
        EXPECT_EQ(f.gl.Names(), (std::vector<std::string>{"glBindTexture"})) << bad;
        EXPECT_EQ(f.gl.Calls()[0].args, (std::vector<double>{GL_TEXTURE_2D, 0})) << bad;
    }
    ASSERT_TRUE(f.Create(handle));
    f.r.m_minFilter = GL_LINEAR;
    f.r.m_magFilter = GL_LINEAR;
    f.gl.Clear();
    // The second argument is false, so the minification filter set is GL_NEAREST even though the
    // renderer's filters are GL_LINEAR. The wrap values checked are the third arguments of calls 3
    // and 4.
    f.r.SetTexture(handle, false);
    ASSERT_EQ(f.gl.Calls().size(), 5u);
    EXPECT_EQ(f.gl.Calls()[1].args[2], GL_NEAREST);
    EXPECT_EQ(f.gl.Calls()[3].args[2], GL_CLAMP_TO_EDGE);
    EXPECT_EQ(f.gl.Calls()[4].args[2], GL_REPEAT);
    // Updating or releasing a free slot changes nothing.
    f.gl.Clear();
    f.r.UpdateTexture(400, 1, 1, PIXELFORMAT_A8R8G8B8, &handle, nullptr);
    f.r.ReleaseTexture(400);
    EXPECT_TRUE(f.gl.Calls().empty());
}

namespace
{
// Context passed as the user pointer to the restart callbacks: calls counts runs of RecreateA, and
// order records which callback ran when.
struct COwner
{
    COGLRenderer* renderer = nullptr;
    TextureHandle handle = -1;
    int calls = 0;
    std::vector<char> order;
};

// Makes a 16x16 texture, 1024 bytes at four bytes per texel. The return value is ignored, and
// callers check owner.handle.
void CreateOwned(COwner& owner)
{
    const std::vector<uint32_t> pixels(16 * 16, 0xFF0000FFu);
    owner.renderer->CreateTexture(false, 0, 0, TEXTUREKIND_OPAQUE, false, 16, 16, PIXELFORMAT_A8R8G8B8,
                                  pixels.data(), nullptr, owner.handle);
}

// Restart callback that counts its run, notes 'A' and creates the owned texture again, writing the
// new handle into owner.handle.
void RecreateA(void* user)
{
    auto& owner = *static_cast<COwner*>(user);
    ++owner.calls;
    owner.order.push_back('A');
    CreateOwned(owner);
}
void NoteB(void* user)
{
    static_cast<COwner*>(user)->order.push_back('B');
}
} // namespace

// A real restart brings file textures back in their old slots with their counts. Created textures
// are left to the registered callbacks, which run newest first.
TEST(OGLTextureTableHeadless, FileTexturesKeepTheirHandlesAcrossARestart)
{
    CTempFolder folder;
    const std::string path = folder.File("green.tga");
    ASSERT_TRUE(WriteTargaFixture(path, 8, 8, std::vector<uint32_t>(64, 0xFF00FF00u)));
    CHeadlessRenderer headless;
    ASSERT_TRUE(headless.IsStarted());
    COGLRenderer& r = headless.Get();

    TextureHandle file = -1;
    ASSERT_TRUE(r.LoadTexture(path.c_str(), false, 0, 0, TEXTUREKIND_OPAQUE, false, file, nullptr, nullptr));
    // A second load of the same path gives the same handle and a count of 2.
    ASSERT_TRUE(r.LoadTexture(path.c_str(), false, 0, 0, TEXTUREKIND_OPAQUE, false, file, nullptr, nullptr));
    COwner owner;
    owner.renderer = &r;
    CreateOwned(owner);
    const TextureHandle created = owner.handle;
    ASSERT_NE(created, -1);
    EXPECT_GT(r.m_textureUsage, 0u);

    ASSERT_TRUE(r.AddTextureRestartCallback(RecreateA, &owner));
    ASSERT_TRUE(r.AddTextureRestartCallback(NoteB, &owner));
    // The same function twice: removing it takes only the newest entry.
    ASSERT_TRUE(r.AddTextureRestartCallback(NoteB, &owner));
    ASSERT_TRUE(r.RemoveTextureRestartCallback(NoteB));

    r.m_pendingVars.width = 640;
    ASSERT_TRUE(r.VidRestart());
    EXPECT_EQ(owner.order, (std::vector<char>{'B', 'A'}));  // newest first
    EXPECT_EQ(owner.calls, 1);
    // The file texture is in its slot again with its count; the created one was made anew.
    const CTextureSlot& slot = r.GetTextureSlot(file);
    EXPECT_TRUE(slot.HasName());
    EXPECT_FALSE(slot.IsReserved());
    EXPECT_EQ(slot.m_refCount, 2);
    EXPECT_GE(slot.m_apiTexture, 0);
    // The file slot is not reserved, while the slot that RecreateA filled is.
    EXPECT_TRUE(r.GetTextureSlot(owner.handle).IsReserved());
    // The estimate restarted from 0: only the texture the callback made counts.
    EXPECT_EQ(r.m_textureUsage, 16u * 16u * 4u);

    // The reloaded texture draws.
    r.StartFrame();
    r.BeginScene();
    r.BeginBatch(&file, false, false, false);
    RenderVertex* v = nullptr;
    ASSERT_TRUE(r.ReserveBatchVertices(4, v));
    const float corners[4][2] = {{10, 10}, {60, 10}, {10, 60}, {60, 60}};
    // Texture coordinates are 1 where a corner lies past 10, so the quad from 10 to 60 shows the
    // whole texture, and pixel (30,30) falls inside it.
    for (int i = 0; i < 4; ++i)
        v[i] = RenderVertex{corners[i][0], corners[i][1], 0.0f, 1.0f, 0xFFFFFFFFu, corners[i][0] > 10 ? 1.0f : 0.0f,
                            corners[i][1] > 10 ? 1.0f : 0.0f};
    r.FlushBatch(true);
    EXPECT_EQ(headless.ReadPixel(30, 30), 0x00FF00u);
    r.EndScene();
    ASSERT_TRUE(r.RemoveTextureRestartCallback(RecreateA));
    ASSERT_TRUE(r.RemoveTextureRestartCallback(NoteB));
    // Both entries are gone, so a third removal finds nothing.
    EXPECT_FALSE(r.RemoveTextureRestartCallback(NoteB));
}

TEST(OGLTextureTableHeadless, EveryFilterSettingDrawsTheTexture)
{
    // A mipmapped minification filter on a texture with only its first level leaves the
    // texture incomplete, and GL then draws the plain vertex colour (white here).
    CHeadlessRenderer headless;
    ASSERT_TRUE(headless.IsStarted());
    COGLRenderer& r = headless.Get();
    // Draws the texture on a square from (10,10) with the given side and reads pixel (11,11). A
    // side of 64 enlarges the 32x32 texture, and 4 shrinks it.
    const auto drawAt = [&](TextureHandle texture, float size) {
        r.BeginBatch(&texture, false, false, false);
        RenderVertex* v = nullptr;
        EXPECT_TRUE(r.ReserveBatchVertices(4, v));
        const float corners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (int i = 0; i < 4; ++i)
            v[i] = RenderVertex{10 + corners[i][0] * size, 10 + corners[i][1] * size, 0.0f, 1.0f, 0xFFFFFFFFu,
                                corners[i][0], corners[i][1]};
        r.FlushBatch(true);
        return headless.ReadPixel(11, 11);
    };
    struct Case
    {
        bool filterLinear;
        bool mipFilterLinear;
    };
    // All four combinations of the linear and mipmap filter settings.
    const Case cases[] = {{true, false}, {true, true}, {false, true}, {false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "filter linear " << c.filterLinear << ", mip " << c.mipFilterLinear);
        r.m_vars.filterLinear = c.filterLinear;
        r.m_vars.mipFilterLinear = c.mipFilterLinear;
        r.StartFrame();
        r.BeginScene();
        const std::vector<uint32_t> green(32 * 32, 0xFF00FF00u);
        TextureHandle texture = -1;
        ASSERT_TRUE(r.CreateTexture(false, 0, 0, TEXTUREKIND_OPAQUE, true, 32, 32, PIXELFORMAT_A8R8G8B8,
                                    green.data(), nullptr, texture));
        // Drawn larger and smaller than the texture, through both filter choices.
        EXPECT_EQ(drawAt(texture, 64.0f), 0x00FF00u);
        EXPECT_EQ(drawAt(texture, 4.0f), 0x00FF00u);
        // A new image reaches every size it is drawn at.
        const std::vector<uint32_t> blue(32 * 32, 0xFF0000FFu);
        // The small draw samples the lower levels, so blue at size 4 shows that the update reached
        // them as well as level 0.
        r.UpdateTexture(texture, 32, 32, PIXELFORMAT_A8R8G8B8, blue.data(), nullptr);
        EXPECT_EQ(drawAt(texture, 4.0f), 0x0000FFu);
        EXPECT_EQ(drawAt(texture, 64.0f), 0x0000FFu);
        r.ReleaseTexture(texture);
        r.EndScene();
    }

    // Turned on by a restart: the file textures reloaded by it get their levels too.
    CTempFolder folder;
    const std::string path = folder.File("green.tga");
    ASSERT_TRUE(WriteTargaFixture(path, 32, 32, std::vector<uint32_t>(32 * 32, 0xFF00FF00u)));
    TextureHandle file = -1;
    // Loaded before the restart. The restart that turns on linear mipmapping must reload it with
    // its levels, or the small draw would come out white.
    ASSERT_TRUE(r.LoadTexture(path.c_str(), false, 0, 0, TEXTUREKIND_OPAQUE, true, file, nullptr, nullptr));
    r.m_pendingVars.filterLinear = true;
    r.m_pendingVars.mipFilterLinear = true;
    ASSERT_TRUE(r.VidRestart());
    r.StartFrame();
    r.BeginScene();
    // Linear filtering with linear mipmapping is expected to give GL_LINEAR_MIPMAP_NEAREST.
    EXPECT_EQ(r.m_minFilter, GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(drawAt(file, 4.0f), 0x00FF00u);
    r.EndScene();
}
