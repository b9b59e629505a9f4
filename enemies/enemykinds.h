#pragma once
// The object kinds whose classes live in the enemies' library, registered with the object
// factory by the program at start-up (program/main.cpp), beside every other library's.

// The enemies, kinds 5 to 13: drone, fighter, mothership, the five bosses and the disc boss's
// disc. Each kind is registered here as its class comes; until then it cannot be created.
void RegisterEnemyKinds();
