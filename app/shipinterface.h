#pragma once
// The player ship, the home station and the component library as the layers below them reach
// them: the level definition loads the level's components and ship designs, the quadtree asks for
// the ship's reach with its shield, and the station's warp drives the station's engines and the
// four parts of its body that open and close. The engine that builds them replaces the do-nothing
// stand-in through the service factory.
#include <cstdint>
#include <memory>

class CGameObject;
class CVector2;

// The level's library of ship components and of the eight stored ship designs, owned by the level
// definition.
class CGameComponents
{
public:
    virtual ~CGameComponents() = default;
    // Every SHIP_COMPONENT block of the file, then its CATEGORIES block.
    virtual void LoadComponents(const char* fileName) = 0;
    // Every SHIP_CONFIG block of a ship-design file into the slot it names. The answer tells the
    // slots (bit n for storage slot n) that then hold a design a ship can be built from, so the
    // level can refuse a file that leaves the game without the ship it needs.
    virtual uint32_t LoadShipConfigs(const char* fileName) = 0;
    // Ends the program when the parts just loaded lack a category every flying ship needs.
    virtual void CheckComponents() = 0;
    // The stored designs as SHIP_CONFIG blocks of a block file. False, and the old file kept,
    // when it could not be written.
    virtual bool SaveShipConfigs(const char* path) = 0;
};

class CShipInterface
{
public:
    virtual ~CShipInterface() = default;

    // An empty library; null when it cannot be made.
    virtual std::unique_ptr<CGameComponents> CreateComponentLibrary() = 0;

    // The player ship's reach in contact tests: its shield's radius while the shield is raised,
    // else its body's radius.
    virtual float GetEffectiveRadius(CGameObject& playerShip) = 0;

    // The home station as its warp drives it: while held every flare of its engine group lights
    // (the hold wins over off), while off none does; its body's parts 2 to 5 show one frame, or
    // play their frames once at a rate, forwards (opening) or backwards (closing).
    virtual void SetStationEngineHold(CGameObject& station, bool hold) = 0;
    virtual void SetStationEnginesOff(CGameObject& station, bool off) = 0;
    virtual void SetStationPartsFrame(CGameObject& station, int32_t frame) = 0;
    virtual void AnimateStationParts(CGameObject& station, bool forwards, float playRate) = 0;
    // The player calls the station to the ship's position.
    virtual void SummonStation(CGameObject& station, const CVector2& position) = 0;
};

// The ship services in use: the one set here, else the running engine, else the stand-in.
CShipInterface& GetShipInterface();
// nullptr goes back to the running engine. The caller keeps ownership.
void SetShipInterface(CShipInterface* ship);
