#pragma once
// The object kinds whose classes live in this library, registered with the object factory by
// the program at start-up (program/main.cpp), beside every other library's.

// Asteroids (kind 3): every rock, gem, crew site, crew man, pod and alien station.
void RegisterObjectKinds();
