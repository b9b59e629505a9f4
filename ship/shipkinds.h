#pragma once
// The object kinds whose classes live in the ship's library, registered with the object
// factory by the program at start-up (program/main.cpp), beside every other library's.

// The player ship (kind 2) and the home station (kind 4).
void RegisterShipKinds();
