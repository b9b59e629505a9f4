#pragma once
// How every enemy reads its own file: the file's blocks are read with the file named for any data
// error on the way, and an enemy that found no definition in it says so once in the console,
// with what it does instead, rather than failing without a word.

class CGameObject;

// Reads the file's top-level blocks into the enemy (its ReadDefinition); false when the file
// cannot be read.
bool LoadEnemyFile(CGameObject& enemy, const char* fileName);

// The console line for a file that gave the enemy no definition: the file, the block it lacks
// and what the enemy does without one ("the fighter idles").
void ReportUnreadEnemy(const char* fileName, const char* blockName, const char* without);
