// UTF-8 as SDL hands text over (typed text, key and device names).
#pragma once

#include <cstdint>

// Decodes the sequence at p and moves p past it. False for a malformed sequence: p then lies
// past its first byte and the continuation bytes that were good, never past the terminator.
bool DecodeUtf8(const unsigned char*& p, uint32_t& code);
