// Writing whole files safely, for the screenshots.
#pragma once

#include <cstddef>

// Writes the bytes to a temporary file beside the target and renames it over the target;
// on any failure the temporary file is removed and an existing target stays as it was.
bool WriteFileReplacing(const char* path, const void* data, size_t size);
