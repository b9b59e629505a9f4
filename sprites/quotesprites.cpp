#include "quotesprites.h"

#include "spritedef.h"
#include "spriteinstance.h"

namespace
{
constexpr const char* kQuoteSheet = "data\\frontend\\quotes\\quotes.spr";
constexpr int32_t kQuoteLayer = 0;

struct CQuoteSprites
{
    // Declared after the definition they point into, so that they go first.
    CSpriteDef m_def;
    CSpriteInstance m_left;
    CSpriteInstance m_right;
};

// Made on first use, so that the instances do not ask the game's clock during static start-up.
CQuoteSprites& GetQuoteSprites()
{
    static CQuoteSprites s_quotes;
    return s_quotes;
}
} // namespace

CSpriteInstance& GetQuoteSpriteLeft()
{
    return GetQuoteSprites().m_left;
}

CSpriteInstance& GetQuoteSpriteRight()
{
    return GetQuoteSprites().m_right;
}

CSpriteDef& GetQuoteSpriteDef()
{
    return GetQuoteSprites().m_def;
}

void LoadQuoteSprites()
{
    CQuoteSprites& quotes = GetQuoteSprites();
    quotes.m_left.Release();
    quotes.m_right.Release();
    quotes.m_def.LoadFile(kQuoteSheet, true);
    quotes.m_left.Create(&quotes.m_def, kQuoteLayer);
    quotes.m_right.Create(&quotes.m_def, kQuoteLayer);
}

void ReleaseQuoteSprites()
{
    CQuoteSprites& quotes = GetQuoteSprites();
    quotes.m_left.Release();
    quotes.m_right.Release();
    quotes.m_def.Release();
}
