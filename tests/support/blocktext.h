// Block fixtures written in a test as 8-bit text, widened as the block-file loader widens it.
#pragma once

#include <memory>
#include <string>

#include "blocktree.h"

// The first block of the text as a data file would give it, or none (a test failure is
// recorded) when the text does not parse.
std::unique_ptr<CBlock> ParseBlockText(const std::string& text);
