#pragma once
// The zones' maps as a player travels them: the map shows only the nodes within its reach of the
// node the player is at, and hides the boss and alien nodes until the story reveals them. A node
// that can be reached only through a hidden node strands whatever goes there (a fleeing barge
// that must be hunted down, the player's own way on), so every node the map shows from the start
// must be reachable from the start over shown nodes, and each hidden node, once revealed, must
// lie within reach of the way it is revealed from.
#include <string>
#include <vector>

class CBlock;

// Checks the maps of a ZONES block; one line per problem ("zone1 map: ..."), none when all can
// be reached.
std::vector<std::string> CheckZoneMaps(const CBlock& zones);
