#include "animitem.h"

#include <algorithm>

void CAnimItem::Play(bool loop)
{
    OnPlay();
    Restart(0, m_frameCount, loop);
}

void CAnimItem::PlayRange(uint32_t start, uint32_t end, bool loop)
{
    OnPlay();
    Restart(start, end, loop);
    SeekForward(start);
}

void CAnimItem::Seek(uint32_t frame)
{
    if (frame < m_currentFrame)
    {
        m_currentFrame = 0;
        RewindTracks();
    }
    SeekForward(frame);
}

void CAnimItem::Step()
{
    ApplyKeys(true);
    ++m_currentFrame;
    if (m_currentFrame < m_endFrame)
        AdvanceTracks(m_currentFrame);
    else if (m_loop && m_startFrame != m_endFrame)
        PlayRange(m_startFrame, m_endFrame, m_loop);
}

void CAnimItem::ApplyAndAdvance()
{
    ApplyKeys(false);
    ++m_currentFrame;
    AdvanceTracks(m_currentFrame);
}

void CAnimItem::Restart(uint32_t start, uint32_t end, bool loop)
{
    m_currentFrame = 0;
    RewindTracks();
    m_startFrame = start;
    m_endFrame = end;
    m_loop = loop;
}

void CAnimItem::SeekForward(uint32_t frame)
{
    // Between keys the values hold, so applying them again frame by frame changes nothing: the
    // way is taken from key to key, and a far frame, or keys far apart, cost no more than the
    // keys themselves.
    while (m_currentFrame < frame)
    {
        ApplyKeys(false);
        m_currentFrame = std::min(GetNextKeyFrame(m_currentFrame), frame);
        AdvanceTracks(m_currentFrame);
    }
}
