// The soak run: the program's real services headless in quick action for a long stretch of play
// (100,000 frames unless a count is given, over an hour of game time), the ship flown by a fixed
// pattern of turns, thrusts, shots and tractor pulls with its hull kept whole so that play goes
// on. It fails when any object's position stops being a number, and prints the process's
// resident memory and the heap in use at intervals, failing when either has grown from the
// first interval (the data loaded and every pool filled) to the last by more than a bound.
// Not part of the test suite: scripts/soak builds it in a release build and runs it.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "application.h"
#include "clock.h"
#include "game.h"
#include "gamecontrols.h"
#include "menuflow.h"
#include "objectmanager.h"
#include "playservices.h"

namespace
{
// Growth from the first interval to the last that counts as a leak: a few megabytes of slack
// for the allocator's and the driver's own bookkeeping, nothing like a leak of a block a frame.
constexpr double kAllowedGrowthMB = 8.0;
constexpr int32_t kDefaultFrames = 100000;
constexpr int32_t kIntervals = 10;

// A clock that only counts: the frame limiter's sleep moves it on, so the game sees 40 ms a
// frame however fast the frames run. Keeps no record of its sleeps, which would itself grow.
class CCountingClock final : public CClock
{
public:
    uint32_t GetMilliseconds() override { return m_now; }
    void Sleep(uint32_t ms) override { m_now += ms; }

private:
    uint32_t m_now = 1000;
};

// Resident memory of the process in MB, from the kernel's status of it; 0 when unknown.
double ResidentMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

// What the program holds of the C heap in MB, mapped blocks included.
double HeapMB()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

// The pattern the ship is flown by, one step a frame over a 250-frame cycle: thrust and fire the
// first group, turn left firing the second, pull with the tractor beam while drifting, turn
// right, reverse, and call the station now and then. Tapping thrust again boosts.
void Steer(CGameControls& controls, int32_t frame)
{
    const int32_t step = frame % 250;
    if (step < 80)
    {
        controls.MarkDown(GAME_ACTION_THRUST);
        if (step % 4 < 2)
            controls.MarkDown(GAME_ACTION_FIRE1);
    }
    else if (step < 110)
    {
        controls.MarkDown(GAME_ACTION_TURN_LEFT);
        controls.MarkDown(GAME_ACTION_FIRE2);
    }
    else if (step < 170)
    {
        controls.MarkDown(GAME_ACTION_TRACTOR);
        if (step % 20 < 10)
            controls.MarkDown(GAME_ACTION_THRUST);
    }
    else if (step < 200)
    {
        controls.MarkDown(GAME_ACTION_TURN_RIGHT);
        controls.MarkDown(GAME_ACTION_FIRE1);
    }
    else if (step < 230)
    {
        controls.MarkDown(GAME_ACTION_REVERSE);
    }
    else if (step == 240 && frame % 5000 == 240)
    {
        controls.MarkDown(GAME_ACTION_CALL_STATION);
    }
}

// Objects whose position is not a pair of numbers; how many objects were looked at.
int32_t CountLostPositions(CObjectManager& objects, int32_t& seen)
{
    int32_t lost = 0;
    seen = 0;
    bool wrapped = false;
    for (CGameObject* object = objects.GetFirstObject(nullptr); object != nullptr && !wrapped;
         object = objects.GetNextObject(wrapped))
    {
        ++seen;
        const CVector2& at = object->GetPosition();
        if (!std::isfinite(at.x) || !std::isfinite(at.y))
            ++lost;
    }
    return lost;
}

// In play: the game runs a level (flow mode 0) with the player's ship in it.
bool InPlay()
{
    CGame* game = GetGame();
    CGameObject* ship = nullptr;
    return game != nullptr && game->GetGameFlowMode() == 0 && game->GetObjectManager() != nullptr &&
           game->GetObjectManager()->FindObject(*game->GetPlayerShipId(), ship);
}
} // namespace

int main(int argc, char** argv)
{
    const int32_t frames = argc > 1 ? std::max(kIntervals, std::atoi(argv[1])) : kDefaultFrames;
    char folder[] = "/tmp/orbitfall_soak_XXXXXX";
    if (mkdtemp(folder) == nullptr)
    {
        std::fprintf(stderr, "soak: no temporary folder\n");
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("XDG_DATA_HOME", folder, 1);
    setenv("XDG_RUNTIME_DIR", folder, 1);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(ORBITFALL_DATA_DIR).parent_path());
    CCountingClock clock;
    SetClock(&clock);
    // The real audio engine too, on SDL's dummy output: its streams play the music all along.
    CPlayServiceFactory factory(nullptr, 0, true);
    SetServiceFactory(&factory);

    int result = 0;
    const bool started = AppStartup();
    if (!started || !ShowMainMenu() || !StartQuickActionFromMenu())
    {
        std::fprintf(stderr, "soak: quick action did not start\n");
        result = 1;
    }
    const auto start = std::chrono::steady_clock::now();
    double firstResident = 0.0;
    double firstHeap = 0.0;
    int32_t lostPositions = 0;
    int32_t restarts = 0;
    std::printf("%10s %10s %12s %10s %9s %9s\n", "frame", "seconds", "resident MB", "heap MB", "objects", "restarts");
    for (int32_t frame = 1; result == 0 && frame <= frames; ++frame)
    {
        CGame& game = *GetGame();
        if (!InPlay())
        {
            // Whatever ended the level (the station lost), play starts again from the menu.
            ++restarts;
            std::printf("soak: play ended at frame %d (flow mode %d); quick action again\n", frame,
                        game.GetGameFlowMode());
            if (!ShowMainMenu() || !StartQuickActionFromMenu())
            {
                std::fprintf(stderr, "soak: quick action did not start again at frame %d\n", frame);
                result = 1;
                break;
            }
        }
        game.GetPlayState().m_noDeath = true;
        Steer(*game.GetControls(), frame);
        if (!RunFrames(1))
        {
            std::fprintf(stderr, "soak: the program ended at frame %d\n", frame);
            result = 1;
            break;
        }
        int32_t seen = 0;
        const int32_t lost = CountLostPositions(*game.GetObjectManager(), seen);
        if (lost > 0)
        {
            std::fprintf(stderr, "soak: %d object positions are not numbers at frame %d\n", lost, frame);
            lostPositions += lost;
            result = 1;
        }
        if (frame % (frames / kIntervals) == 0)
        {
            const double resident = ResidentMB();
            const double heap = HeapMB();
            if (firstResident == 0.0)
            {
                firstResident = resident;
                firstHeap = heap;
            }
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%10d %10.1f %12.1f %10.1f %9d %9d\n", frame, seconds, resident, heap, seen, restarts);
            std::fflush(stdout);
        }
    }
    const double residentGrowth = ResidentMB() - firstResident;
    const double heapGrowth = HeapMB() - firstHeap;
    if (result == 0)
    {
        std::printf("soak: %d frames; resident memory grew %.1f MB and the heap %.1f MB since frame %d\n", frames,
                    residentGrowth, heapGrowth, frames / kIntervals);
        if (residentGrowth > kAllowedGrowthMB || heapGrowth > kAllowedGrowthMB)
        {
            std::fprintf(stderr, "soak: memory grows (more than %.0f MB)\n", kAllowedGrowthMB);
            result = 1;
        }
    }
    if (lostPositions > 0)
        std::fprintf(stderr, "soak: %d positions were not numbers\n", lostPositions);

    if (started)
        AppShutdown();
    SetServiceFactory(nullptr);
    SetClock(nullptr);
    std::filesystem::current_path(before);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    return result;
}
