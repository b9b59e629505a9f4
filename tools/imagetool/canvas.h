// The image being drawn: premultiplied colour in floats, so that shapes laid over each
// other blend without rounding steps, turned into 0xAARRGGBB pixels once at the end.
#pragma once

#include "coveragemask.h"

#include <cstdint>
#include <functional>
#include <vector>

// A straight (not premultiplied) colour, each channel 0 to 1.
struct CColour
{
    float m_r = 0.0f;
    float m_g = 0.0f;
    float m_b = 0.0f;
    float m_a = 1.0f;
};

// The colour of a shape at a point of the image; lets one shape carry gradients and light.
using CPaint = std::function<CColour(float x, float y)>;

class CCanvas
{
public:
    // A fully transparent image.
    CCanvas(int32_t width, int32_t height);

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }

    // Lays the paint over the image where the mask covers it, sampled at pixel centres.
    void Fill(const CCoverageMask& mask, const CPaint& paint);

    // Top row first, 0xAARRGGBB with straight colour, as the Targa writer takes them.
    std::vector<uint32_t> ToPixels() const;

private:
    int32_t m_width;
    int32_t m_height;
    std::vector<CColour> m_premultiplied;
};
