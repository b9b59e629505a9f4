#include "streamingsound.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>

#include "clock.h"
#include "coreaudio.h"
#include "debugoutput.h"
#include "file.h"
#include "sounddevice.h"

namespace
{
std::atomic<int32_t> g_liveStreamThreads{0};

// The distance the play cursor is ahead of the write cursor around the ring.
uint32_t RingDistance(uint32_t writeCursor, uint32_t playCursor)
{
    return playCursor > writeCursor ? playCursor - writeCursor
                                    : CStreamingSound::kRingBytes - writeCursor + playCursor;
}

void CopySplit(const uint8_t* source, uint8_t* part1, uint32_t size1, uint8_t* part2, uint32_t size2)
{
    std::memcpy(part1, source, size1);
    if (part2 != nullptr && size2 > 0)
        std::memcpy(part2, source + size1, size2);
}

void FillSplit(uint8_t value, uint8_t* part1, uint32_t size1, uint8_t* part2, uint32_t size2)
{
    std::memset(part1, value, size1);
    if (part2 != nullptr && size2 > 0)
        std::memset(part2, value, size2);
}
} // namespace

CStreamingSound::CStreamingSound(CCoreAudio& owner) : m_owner(owner) {}

CStreamingSound::~CStreamingSound()
{
    Destroy();
}

void CStreamingSound::SetBuffer(std::unique_ptr<CSoundBuffer> buffer)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_buffer = std::move(buffer);
        // The ring tells the thread when a quarter of it has played and wants refilling.
        if (m_buffer != nullptr)
            m_buffer->SetProgressNotification(kWakeBytes, [this] { Wake(); });
    }
    Wake();
}

void CStreamingSound::Wake()
{
    {
        std::lock_guard<std::mutex> lock(m_wakeLock);
        m_wakeRequested = true;
    }
    m_wakeCondition.notify_one();
}

void CStreamingSound::WaitForWake()
{
    std::unique_lock<std::mutex> lock(m_wakeLock);
    m_wakeCondition.wait(lock, [this] { return m_wakeRequested || m_quit; });
    m_wakeRequested = false;
}

void CStreamingSound::Destroy()
{
    // Never destroy a stream whose thread still runs: it is told to quit and joined first.
    if (m_thread.joinable())
    {
        m_quit = true;
        Wake();
        m_thread.join();
    }
    m_threadHeld = false;
    std::lock_guard<std::mutex> lock(m_lock);
    m_decoder.Close();
    m_buffer.reset();
}

uint8_t CStreamingSound::SilenceByte() const
{
    return m_owner.Is8BitOutput() ? uint8_t{128} : uint8_t{0};
}

int32_t CStreamingSound::RingChannels() const
{
    return m_buffer != nullptr ? m_buffer->GetFormat().channels : 2;
}

int32_t CStreamingSound::GetLiveThreadCount()
{
    return g_liveStreamThreads.load();
}

uint32_t CStreamingSound::GetWriteCursor()
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_writeCursor;
}

bool CStreamingSound::SetVolume(int32_t volume)
{
    return m_buffer != nullptr && m_buffer->SetVolume(volume);
}

void CStreamingSound::JoinEndedThread()
{
    // A thread asked to quit still finishes its pass; a new one must not start beside it, or
    // the old one would close the file the new one was given.
    if (!m_threadHeld && m_thread.joinable())
        m_thread.join();
}

bool CStreamingSound::StartThread()
{
    if (m_running)
        return true;
    if (m_thread.joinable())
        m_thread.join();
    OutputDebugText("Streaming thread is not currently running\n");
    m_quit = false;
    m_paused = false;
    m_pauseRequest = false;
    m_resumeRequest = false;
    m_endRequest = false;
    m_idle = true;
    m_writeCursor = 0;
    m_firstPass = true;
    m_running = true;
    m_passes = 0;
    {
        // A wake-up left from the thread before belongs to it.
        std::lock_guard<std::mutex> lock(m_wakeLock);
        m_wakeRequested = false;
    }
    try
    {
        m_thread = std::thread(ThreadProc, this);
    }
    catch (const std::system_error&)
    {
        m_running = false;
        return false;
    }
    m_threadHeld = true;
    return true;
}

bool CStreamingSound::PlayStream(const char* fileName)
{
    JoinEndedThread();
    if (m_running && !m_idle && !m_endRequest)
        return false;
    OutputDebugText("Entered PlayStream\n");
    std::lock_guard<std::mutex> lock(m_lock);
    if (!StartThread())
        return false;
    // An end asked for but not yet carried out by the thread is carried out here, so that the
    // new file plays (a true answer always means it does).
    if (m_endRequest && !m_idle)
    {
        CloseStream();
        m_idle = true;
    }
    m_endRequest = false;
    if (!m_idle)
        return true;
    OutputDebugText("Streaming thread was playing NULL, beginning new ogg stream\n");
    std::unique_ptr<CFile> file = CreateFileObject();
    if (!file || !file->Open("", fileName != nullptr ? fileName : "", FILE_READ))
        return false;
    if (!m_decoder.Open(std::move(file)))
        return false;
    const int32_t rate = m_decoder.GetRate();
    if (rate != 44100 && rate != 22050)
    {
        m_decoder.Close();
        return false;
    }
    // The ring plays at the stream's own rate, so a 22050 Hz file is not played at double speed.
    if (m_buffer != nullptr)
        m_buffer->SetFrequency(static_cast<uint32_t>(rate));
    m_pending = 0;
    m_idle = false;
    Wake();
    return true;
}

void CStreamingSound::End()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_threadHeld)
    {
        m_endRequest = true;
        Wake();
    }
}

void CStreamingSound::Stop()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_threadHeld)
        return;
    if (m_buffer != nullptr)
        m_buffer->Stop();
    m_ringPlaying = false;
    if (!m_idle)
        CloseStream();
    m_idle = true;
    SilenceRing();
    Wake();
}

void CStreamingSound::Kill()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_threadHeld)
        return;
    m_quit = true;
    m_threadHeld = false;
    Wake();
}

void CStreamingSound::WaitForThread()
{
    // Only a thread that was told to quit is worth waiting for.
    if (!m_quit)
        return;
    CClock& clock = GetClock();
    const uint32_t start = clock.GetMilliseconds();
    while (m_running && clock.GetMilliseconds() - start <= kThreadWaitMs)
        std::this_thread::yield();
}

void CStreamingSound::CloseStream()
{
    m_decoder.Close();
    m_pending = 0;
}

void CStreamingSound::SilenceRing()
{
    if (m_buffer == nullptr)
        return;
    uint8_t* part1 = nullptr;
    uint8_t* part2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    if (!m_buffer->Lock(0, kRingBytes, part1, size1, part2, size2))
    {
        OutputDebugText("The lock failed, generally this is considered a bad thing\n");
        return;
    }
    FillSplit(SilenceByte(), part1, size1, part2, size2);
    if (!m_buffer->Unlock())
        OutputDebugText("You just did something that DSound didn't like\n");
}

bool CStreamingSound::PlayRing()
{
    return m_buffer != nullptr && m_buffer->Play(true);
}

void CStreamingSound::ThreadProc(CStreamingSound* stream)
{
    ++g_liveStreamThreads;
    stream->StreamLoop();
    --g_liveStreamThreads;
}

void CStreamingSound::StreamLoop()
{
    for (;;)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            ++m_passes;
            const bool wasIdle = m_idle;
            if (!StreamPass())
                return;
            // A stream that fell idle in this pass (its file ended, or an end was asked for)
            // leaves the ring beyond its write cursor holding what played a lap ago: the next
            // pass fills it with silence now, not once a quarter more of the ring has played.
            if (m_idle && !wasIdle)
                Wake();
        }
        WaitForWake();
    }
}

bool CStreamingSound::StreamPass()
{
    if (m_quit)
    {
        if (m_ringPlaying && m_buffer != nullptr)
            m_buffer->Stop();
        m_ringPlaying = false;
        if (!m_idle)
            CloseStream();
        OutputDebugText("Stopping streaming thread\n");
        m_running = false;
        return false;
    }
    if (m_buffer == nullptr)
        return true;

    uint32_t playCursor = 0;
    if (m_idle)
    {
        if (!m_paused)
        {
            m_buffer->GetCurrentPosition(playCursor);
            if (playCursor != m_writeCursor || m_firstPass)
            {
                m_firstPass = false;
                if (!FillSilence(m_writeCursor, RingDistance(m_writeCursor, playCursor)))
                    m_quit = true;
            }
            if (m_pauseRequest)
            {
                m_pauseRequest = false;
                m_paused = true;
                m_buffer->Stop();
            }
        }
        else if (m_resumeRequest)
        {
            m_resumeRequest = false;
            m_paused = false;
            if (!PlayRing())
                m_quit = true;
        }
        return true;
    }

    if (m_endRequest)
    {
        CloseStream();
        m_idle = true;
        m_endRequest = false;
        return true;
    }

    if (m_paused)
    {
        if (m_resumeRequest)
        {
            m_resumeRequest = false;
            m_paused = false;
            if (!PlayRing())
                m_quit = true;
        }
        return true;
    }

    if (!m_ringPlaying)
    {
        // A ring that is not playing holds nothing that is still to be heard: the whole of it is
        // filled from the write cursor, and it starts playing there.
        const uint32_t start = m_writeCursor;
        const int32_t result = Decode(m_writeCursor, kRingBytes);
        if (result == 0)
        {
            m_quit = true;
        }
        else if (result == 2)
        {
            CloseStream();
            m_idle = true;
        }
        m_buffer->SetCurrentPosition(start);
        if (!PlayRing())
            m_quit = true;
        else
            m_ringPlaying = true;
    }
    else if (m_buffer->GetCurrentPosition(playCursor) && playCursor != m_writeCursor)
    {
        const int32_t result = Decode(m_writeCursor, RingDistance(m_writeCursor, playCursor));
        if (result == 0)
        {
            m_quit = true;
        }
        else if (result == 2)
        {
            CloseStream();
            m_idle = true;
        }
    }
    if (m_endRequest)
    {
        CloseStream();
        m_idle = true;
        m_endRequest = false;
    }
    if (m_pauseRequest)
    {
        m_pauseRequest = false;
        m_paused = true;
        m_buffer->Stop();
    }
    return true;
}

bool CStreamingSound::FillSilence(uint32_t& writeCursor, uint32_t bytes)
{
    uint8_t* part1 = nullptr;
    uint8_t* part2 = nullptr;
    uint32_t size1 = 0;
    uint32_t size2 = 0;
    if (!m_buffer->Lock(writeCursor, bytes, part1, size1, part2, size2))
        return false;
    FillSplit(SilenceByte(), part1, size1, part2, size2);
    writeCursor = (writeCursor + bytes) % kRingBytes;
    return m_buffer->Unlock();
}

int32_t CStreamingSound::Decode(uint32_t& writeCursor, uint32_t freeBytes)
{
    for (;;)
    {
        if (m_pending > 0)
        {
            if (m_pending > freeBytes)
                return 1;
            uint8_t* part1 = nullptr;
            uint8_t* part2 = nullptr;
            uint32_t size1 = 0;
            uint32_t size2 = 0;
            if (!m_buffer->Lock(writeCursor, m_pending, part1, size1, part2, size2))
                return 0;
            CopySplit(m_decodeBuffer, part1, size1, part2, size2);
            if (!m_buffer->Unlock())
                return 0;
            freeBytes -= m_pending;
            writeCursor = (writeCursor + m_pending) % kRingBytes;
            m_pending = 0;
        }
        const int32_t result =
            m_decoder.Read(m_decodeBuffer, static_cast<int32_t>(sizeof m_decodeBuffer), RingChannels(), m_owner.Is8BitOutput());
        if (result == 0)
            return 2;
        if (result < 0)
            return 0;
        m_pending = static_cast<uint32_t>(result);
        if (m_pending > freeBytes)
            return 1;
    }
}
