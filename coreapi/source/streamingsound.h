#pragma once
// A music or speech stream: an ogg Vorbis file decoded on a thread of its own into a looping
// ring of 16384 bytes that the sound device plays. The main thread only asks (play this file,
// end it, stop at once, pause, resume, quit); the thread refills what has been played, with
// decoded frames or, when no file is open, with silence. Between passes it sleeps until there is
// something to do: a request, or a quarter of the ring played (the sound device tells it), so
// that it wakes some forty times a second instead of polling the cursor every millisecond. One
// lock guards the stream's state, the decoder and the ring; a second, which nothing is taken
// under, guards only the wake-up.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "oggdecoder.h"

class CCoreAudio;
class CSoundBuffer;

class CStreamingSound
{
public:
    static constexpr uint32_t kRingBytes = 16384;
    // How long the engine's shutdown waits for a thread to see its quit request before it
    // waits without a limit (a running stream is never destroyed).
    static constexpr uint32_t kThreadWaitMs = 2500;

    explicit CStreamingSound(CCoreAudio& owner);
    // Ends and joins a thread still running, then releases the ring.
    ~CStreamingSound();
    CStreamingSound(const CStreamingSound&) = delete;
    CStreamingSound& operator=(const CStreamingSound&) = delete;

    bool InitLock() { return true; }
    // Takes the ring the stream plays (the engine makes it); none leaves the stream silent.
    void SetBuffer(std::unique_ptr<CSoundBuffer> buffer);
    bool HasBuffer() const { return m_buffer != nullptr; }
    // Joins the thread (after a quit request) and releases the ring.
    void Destroy();

    bool StartThread();
    // Opens the file and lets the thread play it; false when another file is still playing or
    // the file is not an ogg Vorbis stream of 44100 or 22050 Hz.
    bool PlayStream(const char* fileName);
    // The current file stops at the thread's next pass; what the ring holds plays out.
    void End();
    // Silences the whole ring at once and closes the file.
    void Stop();
    // Asks the thread to end; a later PlayStream starts a new one.
    void Kill();
    // Waits up to kThreadWaitMs for the thread to end.
    void WaitForThread();
    bool IsThreadStopped() const { return !m_running; }
    bool IsIdle() const { return m_idle; }
    bool IsPaused() const { return m_paused; }
    void RequestPause()
    {
        m_pauseRequest = true;
        Wake();
    }
    void RequestResume()
    {
        m_resumeRequest = true;
        Wake();
    }
    bool SetVolume(int32_t volume);

    CSoundBuffer* GetBuffer() const { return m_buffer.get(); }
    // Where the thread writes next, read under the lock (for tests that step the device).
    uint32_t GetWriteCursor();
    // Threads of all streams that have started and not yet ended.
    static int32_t GetLiveThreadCount();
    // The passes the thread has made since it started, for the tests and the measurements.
    uint32_t GetPassCount() const { return m_passes; }
    // How much of the ring must have played before the thread is woken to refill it.
    static constexpr uint32_t kWakeBytes = kRingBytes / 4;

private:
    static void ThreadProc(CStreamingSound* stream);
    void StreamLoop();
    // Wakes the thread for its next pass; from any thread, with or without the stream's lock.
    void Wake();
    // Sleeps until Wake was called since the last pass (or the thread is to quit).
    void WaitForWake();
    // One pass of the thread under the lock; false when the thread is to end.
    bool StreamPass();
    bool FillSilence(uint32_t& writeCursor, uint32_t bytes);
    // 0 failed, 1 filled, 2 end of stream.
    int32_t Decode(uint32_t& writeCursor, uint32_t freeBytes);
    bool PlayRing();
    void CloseStream();
    void SilenceRing();
    // Ends a thread that was asked to quit and has not yet been joined. Called without the lock.
    void JoinEndedThread();
    uint8_t SilenceByte() const;
    int32_t RingChannels() const;

    CCoreAudio& m_owner;
    std::unique_ptr<CSoundBuffer> m_buffer;
    std::thread m_thread;
    // A thread has been started and not yet asked to quit (the "handle" the requests need).
    bool m_threadHeld = false;
    COggDecoder m_decoder;
    // Read by the main thread without the lock (the level setters, IsMusicFinished, the wait).
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_pauseRequest{false};
    std::atomic<bool> m_resumeRequest{false};
    std::atomic<bool> m_idle{true};
    std::atomic<bool> m_endRequest{false};
    bool m_ringPlaying = false;
    uint8_t m_decodeBuffer[COggDecoder::kMaxReadBytes] = {};
    uint32_t m_pending = 0;
    // The thread's own state.
    uint32_t m_writeCursor = 0;
    bool m_firstPass = true;
    std::mutex m_lock;
    std::mutex m_wakeLock;
    std::condition_variable m_wakeCondition;
    bool m_wakeRequested = false;
    std::atomic<uint32_t> m_passes{0};
};
