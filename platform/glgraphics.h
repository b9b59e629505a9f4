// The graphics device drawn through OpenGL on the game window, the one the program runs on.
// Pretransformed positions are shifted by half a pixel (the device's pixel centres lie on
// whole coordinates, OpenGL's halfway between), vertex colours 0xAARRGGBB are read as the
// bytes blue, green, red, alpha, depth is neither clipped nor projected (z is the depth), and
// the first two texture stages are folded into one texture-environment combine.
#pragma once

#include "graphicsdevice.h"

// Loads the GL library; null when it cannot be loaded.
std::unique_ptr<CGraphicsSystem> CreateGLGraphicsSystem();
