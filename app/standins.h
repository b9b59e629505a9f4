#pragma once

// Do-nothing stand-ins for the services whose engines are not built yet. Each keeps the place its
// service has in the start-up order, the frame and the shutdown, and answers as a working but idle
// service would: everything starts, nothing is drawn, no key is down, no conversation plays. An engine
// replaces its stand-in by overriding the matching operation of CStandInServiceFactory.

#include "appservices.h"

// Starts no window; the video never counts as started, so the configuration file is left alone.
class CStandInRenderer : public CShellRenderer
{
public:
    void SetDefaultSettings() override {}
    void LoadSettings(CBlock&) override {}
    void SaveSettings(CConfigWriter&, CBlock&) override {}
    bool Initialise(const char*, CConsole*) override { return true; }
    void Shutdown() override {}
    bool IsVideoStarted() override { return false; }
    void StartFrame() override {}
    void BeginScene() override {}
    void EndScene() override {}
    bool IsDeviceReady() override { return true; }
    bool IsActive() override { return true; }
    int32_t GetBackBufferWidth() override { return 800; }
    int32_t GetBackBufferHeight() override { return 600; }
    void DrawRectRGBA(float, float, float, float, float, float, float, float, bool) override {}
    void SaveScreenshot(const char*) override {}
};

class CStandInInput : public CShellInput
{
public:
    bool Initialise() override { return true; }
    void LoadSettings(CBlock&) override {}
    void SaveSettings(CBlock&) override {}
    void Poll() override {}
    bool HasKeyboard() override { return true; }
    bool IsKeyDown(int32_t) override { return false; }
    bool GetJoystickState(int32_t, CJoystickState&) override { return false; }
    bool GetJoystickAxisRange(int32_t, int32_t, CJoystickAxisRange&) override { return false; }
};

class CStandInAudio : public CShellAudio
{
public:
    void SetDefaults() override {}
    void LoadSettings(CBlock&) override {}
    void SaveSettings(CBlock&) override {}
    bool Startup() override { return true; }
    void Shutdown() override {}
    void Update() override {}
    void ApplyVolumes() override {}

    // No samples load, nothing plays.
    bool LoadSample(const char*, int32_t& outSample) override
    {
        outSample = -1;
        return false;
    }
    void ReleaseSample(int32_t) override {}
    bool PlaySample(int32_t, int32_t, uint32_t, float, float, bool, bool, ChannelEndCallback, void*,
                    int32_t&) override
    {
        return false;
    }
    void SetChannelEndCallback(int32_t, ChannelEndCallback, void*) override {}
    void StopChannel(int32_t) override {}
    void StopAllChannels() override {}
    bool RestartChannel(int32_t) override { return false; }
    bool SetChannelVolume(int32_t, float) override { return false; }
    float GetChannelVolume(int32_t) override { return 0.0f; }
    void SetChannelPan(int32_t, float) override {}
    uint32_t GetChannelSerial(int32_t) override { return 0; }
    void PlayVoice(const char*) override {}
    void StopVoice() override {}
};

class CStandInUIManager : public CShellUIManager
{
public:
    void Shutdown() override {}
    bool SetSkin(const char*) override { return true; }
    int32_t ShowMouseCursor(bool show) override;
    void UpdateTime() override {}
    void ProcessKeyInput() override {}
    void ProcessMouseInput() override {}
    void RegisterLayerDraws(CShellSpriteManager&) override {}
    bool AddConsoleWindow(CConsole&, int32_t& handle) override;
    void RemoveWindow(int32_t) override {}
    void ShowControl(int32_t, bool) override {}
    void BringToFront(int32_t) override {}
    void SendToBack(int32_t) override {}
    void SetFocus(int32_t) override {}
    int32_t GetFocusedHandle() override { return -1; }

private:
    int32_t m_cursorCount = 0;
};

class CStandInSpriteManager : public CShellSpriteManager
{
public:
    bool Initialise(CShellRenderer&) override { return true; }
    void Shutdown() override {}
    void Update() override {}
    void Render() override {}
    void SetScroll(int32_t, int32_t) override {}
};

class CStandInConversations : public CShellConversations
{
public:
    void RegisterDrawCallback() override {}
    void UpdateAll() override {}
    bool IsAnyPlaying() override { return false; }
};

// Makes a stand-in for every service.
class CStandInServiceFactory : public CShellServiceFactory
{
public:
    std::unique_ptr<CShellStringTable> CreateStringTable() override;
    std::unique_ptr<CShellRenderer> CreateRenderer(int32_t rendererChoice) override;
    std::unique_ptr<CShellInput> CreateInput(bool directInput5) override;
    std::unique_ptr<CShellAudio> CreateAudio() override;
    std::unique_ptr<CShellUIManager> CreateUIManager() override;
    std::unique_ptr<CShellSpriteManager> CreateSpriteManager() override;
    std::unique_ptr<CShellConversations> CreateConversations() override;
};
