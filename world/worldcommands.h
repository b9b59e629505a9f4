#pragma once
// The world's debug console commands, registered by the zone manager when it is made and removed
// when it goes: "/skipzone N" plays every zone up to N through and makes N the current zone,
// "/showboss" counts the current zone as cleared (its boss node then brings no boss) and
// "/fitstation N" fits the station's five turret slots from the turret definitions 2N and 2N + 1.
// Each acts on the running game's zone manager; an argument that does not parse, or a zone or
// a pair of turrets the game does not have, makes the command do nothing.

// False when there is no console to register with.
bool RegisterWorldCommands();
void RemoveWorldCommands();
