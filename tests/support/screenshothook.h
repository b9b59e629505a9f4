// Screenshots a headless test takes mid-frame: a sprite layer's callback writes the picture the
// renderer holds when that layer is drawn, once for each request.
#pragma once

#include <cstdint>
#include <string>

// The next frame's picture goes to the path when the hook's layer is drawn.
void RequestScreenshot(const std::string& path);
// Forgets a request not yet taken.
void CancelScreenshot();
// The hook: a sprite layer callback (SpriteLayerCallback) that takes the requested screenshot.
void TakeRequestedScreenshot(int32_t user, float depth);
