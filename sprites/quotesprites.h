// The front end's two character portraits, left and right of its screens, and their sheet
// "data\frontend\quotes\quotes.spr". They live for the whole game: made in layer 0, hidden,
// when the game starts, released when it shuts down; the screens pick a portrait's frame,
// place it and show or hide it.
#pragma once

class CSpriteDef;
class CSpriteInstance;

CSpriteInstance& GetQuoteSpriteLeft();
CSpriteInstance& GetQuoteSpriteRight();
CSpriteDef& GetQuoteSpriteDef();

// Loads the sheet (without it the portraits are instances without a render sprite) and makes
// both portraits.
void LoadQuoteSprites();
// Returns both render sprites and the sheet.
void ReleaseQuoteSprites();
