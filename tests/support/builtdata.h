#pragma once

// Tests that run the shell or the program from a temporary working folder give it a copy of
// the built data folder: some of them write their own data files there, which must never reach
// the build's data.

#include <filesystem>

// Copies the built data folder to folder/data; false when the copy failed.
bool CopyBuiltData(const std::filesystem::path& folder);
