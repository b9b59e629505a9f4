// The game-flow controller as the parts below it reach it: the front end's pages (made by it and
// handed this face), the mission scripts and the saves (which find the running one). They move
// between pages and modes, start and end games, and use the parts the controller owns for them
// all (the campaign's world, the options, the pages' windows, the station's chatter and gem bars,
// the ship construction model). The controller implements it; nothing below it includes the
// controller's own header.
#pragma once

#include <cstdint>
#include <functional>

class CCampaignWorld;
class COptions;
class CScreen;
class CScreenWindows;
class CSfxEmitter;
class CHudBar;
class CShipConstruct;
struct CFlowFlags;

enum GameFlowMode : int32_t
{
    FLOW_MODE_PLAY = 0,
    FLOW_MODE_FRONT_END = 1,
    FLOW_MODE_STATION_MENU = 2,
};

class CPageHost
{
public:
    // The main ship's storage and fleet slot.
    static constexpr int32_t kMainShipSlot = 1;

    virtual ~CPageHost() = default;

    // The pages: the one at a table index made current, the one at an index (null for a page the
    // game does not have), and the current index.
    virtual void SetScreen(int32_t index) = 0;
    virtual CScreen* GetScreen(int32_t index) const = 0;
    virtual int32_t GetCurrentScreenIndex() const = 0;
    // A change of mode (GameFlowMode), carried out at the next frame.
    virtual void SetMode(int32_t mode) = 0;
    virtual CFlowFlags& GetFlags() = 0;

    // The game: whether one is in progress, a new one, a loaded one (takeWorld puts the loaded
    // world in place once the running game has ended), its end, and the notice of a save.
    virtual bool IsGameInProgress() const = 0;
    virtual void NewGame() = 0;
    virtual void StartLoadedGame(const std::function<void()>& takeWorld) = 0;
    virtual void EndGame() = 0;
    virtual void ShowSavedMessage(const char* saveName) = 0;

    // The parts the controller owns for the pages, the scripts and the saves.
    virtual CCampaignWorld& GetCampaignWorld() = 0;
    virtual COptions& GetPlayerOptions() = 0;
    virtual CScreenWindows& GetScreenWindows() = 0;
    virtual CSfxEmitter& GetStationChatter() = 0;
    virtual CHudBar& GetStationGemBar(int32_t kind) = 0;
    // Null until the controller has made it.
    virtual CShipConstruct* GetShipConstruct() const = 0;
};

// The running game's controller, or null when the game flow did not make one (a test's stand-in
// flow): the mission scripts and the saves find it when they act.
CPageHost* FindPageHost();
