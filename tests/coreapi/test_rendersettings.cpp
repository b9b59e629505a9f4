// Renderer settings: defaults, sanitising, and the configuration keys read and written.
#include "glentrypoints.h"
#include "oglrenderer.h"
#include "rendersettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// Test double for both settings interfaces, backed by a map. A lookup of a missing key returns
// false and leaves the caller's value untouched, which is how the tests see that an absent key
// keeps its default. Bools are stored as 1 or 0.
class CMapSettings final : public CRenderSettingsReader, public CRenderSettingsWriter
{
public:
    bool GetBool(const char* name, bool& value) override
    {
        auto it = m_values.find(name);
        if (it == m_values.end())
            return false;
        // Any non-zero stored value reads back as true.
        value = it->second != 0;
        return true;
    }
    bool GetInt(const char* name, int32_t& value) override
    {
        auto it = m_values.find(name);
        if (it == m_values.end())
            return false;
        value = it->second;
        return true;
    }
    void WriteBool(const char* name, bool value) override { Write(name, value ? 1 : 0); }
    void WriteInt(const char* name, int32_t value) override { Write(name, value); }
    void Write(const char* name, int32_t value)
    {
        // The map sorts names alphabetically and keeps only the last value per key, so the write
        // order is kept separately: one entry per call, repeats included.
        m_order.emplace_back(name);
        m_values[name] = value;
    }
    std::map<std::string, int32_t> m_values;
    std::vector<std::string> m_order;
};
} // namespace

TEST(RenderSettings, DefaultsAndSanitising)
{
    CRenderVars vars;
    SetDefaultRenderVars(vars);
    EXPECT_EQ(vars.width, 800);
    EXPECT_EQ(vars.height, 600);
    EXPECT_EQ(vars.colourBits, 32);
    EXPECT_EQ(vars.depthBits, 16);
    EXPECT_TRUE(vars.fullscreen);
    EXPECT_TRUE(vars.hiQualityTextures);
    EXPECT_TRUE(vars.filterLinear);
    EXPECT_FALSE(vars.mipFilterLinear);

    struct Case
    {
        int32_t width, colour, depth;
        int32_t expectWidth, expectHeight, expectColour, expectDepth;
    };
    // Width 800 gives height 600, and 640 gives 480; 1024 and 0 fall back to 640 x 480. Colour
    // depths 32 and 16 are kept, while 24 and 0 become 16. Depth bits 24 and 32 are kept, while 8
    // and 0 become 16.
    const Case cases[] = {
        {800, 32, 24, 800, 600, 32, 24}, {640, 16, 32, 640, 480, 16, 32}, {1024, 24, 8, 640, 480, 16, 16},
        {0, 0, 0, 640, 480, 16, 16},
    };
    for (const Case& c : cases)
    {
        vars.width = c.width;
        // A height of 1 matches no expected value, so every expected height shows that height is
        // recomputed from the width.
        vars.height = 1;
        vars.colourBits = c.colour;
        vars.depthBits = c.depth;
        // Stencil bits are set to 8 in every case and must come back as 0 each time.
        vars.stencilBits = 8;
        SanitiseRenderVars(vars);
        EXPECT_EQ(vars.width, c.expectWidth);
        EXPECT_EQ(vars.height, c.expectHeight);
        EXPECT_EQ(vars.colourBits, c.expectColour);
        EXPECT_EQ(vars.depthBits, c.expectDepth);
        EXPECT_EQ(vars.stencilBits, 0);
    }
}

TEST(RenderSettings, ReadAndWriteTheConfigurationKeys)
{
    CMapSettings config;
    // Forcing windowed wins over r_fullscreen 1: fullscreen ends false in both the active and the
    // pending copy.
    config.m_values = {{"r_fullscreen", 1}, {"r_backBufferWidth", 1024}, {"r_colorBits", 16},
                       {"r_forcewindowed", 1}, {"r_disableCVA", 1}};
    CRenderVars active, pending;
    SetDefaultRenderVars(active);
    pending = active;
    ReadRenderSettings(config, active, pending, nullptr);
    EXPECT_FALSE(active.fullscreen);
    EXPECT_FALSE(pending.fullscreen);
    EXPECT_TRUE(active.forceWindowed);
    EXPECT_EQ(active.width, 1024);
    // The map has no r_depthBits key, so the default of 16 stays.
    EXPECT_EQ(active.depthBits, 16);  // missing: left alone
    EXPECT_TRUE(active.disableCVA);
    // Sanitising turns the width of 1024 into 640, as in the table above, which is why the saved
    // width is 640.
    SanitiseRenderVars(active);

    CMapSettings saved;
    WriteRenderSettings(saved, active, nullptr);
    // Exactly these nine keys, in this order, one write each.
    const std::vector<std::string> order = {"r_fullscreen", "r_backBufferWidth", "r_colorBits", "r_depthBits",
                                            "r_hiQualityTextures", "r_disableCVA", "r_ultraSafeRenderMethod",
                                            "r_safeRenderMethod", "r_forcewindowed"};
    EXPECT_EQ(saved.m_order, order);
    EXPECT_EQ(saved.m_values["r_backBufferWidth"], 640);
    EXPECT_EQ(saved.m_values["r_fullscreen"], 0);
    EXPECT_EQ(saved.m_values["r_forcewindowed"], 1);

    // Without the key, force windowed is off and fullscreen stays.
    CMapSettings plain;
    // Only r_fullscreen is present, so reading resets forceWindowed to false and the fullscreen
    // value of 1 takes effect.
    plain.m_values = {{"r_fullscreen", 1}};
    active.forceWindowed = true;
    ReadRenderSettings(plain, active, pending, nullptr);
    EXPECT_FALSE(active.forceWindowed);
    EXPECT_TRUE(active.fullscreen);
}

TEST(RenderSettings, TextureFiltersFollowTheActiveCopy)
{
    struct Case
    {
        bool linear, mipLinear, canGenerateMipmaps;
        int32_t min, mag;
    };
    // Without GL building the smaller levels the mip filters would leave textures
    // incomplete: the plain filters stay.
    const Case cases[] = {{true, true, true, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
                          {true, false, true, GL_LINEAR, GL_LINEAR},
                          {false, true, true, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
                          {false, false, true, GL_NEAREST, GL_NEAREST},
                          {true, true, false, GL_LINEAR, GL_LINEAR},
                          {false, true, false, GL_NEAREST, GL_NEAREST}};
    for (const Case& c : cases)
    {
        // A fresh renderer per case, so no filter state carries from one case to the next.
        COGLRenderer r;
        r.m_canGenerateMipmaps = c.canGenerateMipmaps;
        r.m_vars.filterLinear = c.linear;
        r.m_vars.mipFilterLinear = c.mipLinear;
        // The pending copy holds the opposite setting, so the expected filters prove that only
        // m_vars is read.
        r.m_pendingVars.filterLinear = !c.linear;  // pending changes wait for a restart
        r.UpdateTextureFilters();
        EXPECT_EQ(r.m_minFilter, c.min);
        EXPECT_EQ(r.m_magFilter, c.mag);
    }
}
