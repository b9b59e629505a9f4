#pragma once
// Input whose only key is the screenshot key (F11), held while the test says so.
#include "standins.h"

class CScreenshotKeyInput final : public CStandInInput
{
public:
    explicit CScreenshotKeyInput(const bool& held) : m_held(held) {}
    bool IsKeyDown(int32_t key) override { return key == 0x57 && m_held; }

private:
    const bool& m_held;
};
