#pragma once
// How the objects built from a data block (the worm, the enemies) find theirs: the first
// top-level block of a definition text whose name begins with the object's block name (compared
// without case) is parsed and handed to the object's ReadProperties; later blocks are not tried.
// A file is read whole first.
#include <cstdint>

#include "linkedlist.h"

class CGameObject;

// True when a block of that name was found, parsed and read.
bool ReadObjectDefinition(CGameObject& object, const char16_t* name, const char16_t* text,
                          CLinkedList<const char16_t*>& blockStarts);
// Reads the file's top-level blocks and calls the object's ReadDefinition with them; false when
// the file cannot be read.
bool LoadObjectFile(CGameObject& object, const char* fileName);
