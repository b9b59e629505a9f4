#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CBlock;
class CShellRenderer;
class CShellAudio;
class CShellInput;

constexpr const char* kConfigFileName = "Orbitfall.cfg";
// The deepest nesting the configuration file may hold.
constexpr int32_t kConfigMaxNestLevel = 64;

// The configuration file's path in the user's folder, as on disk; false when there is no
// documents folder.
bool GetConfigPath(std::string& out);

// Makes the configuration file writable, so that shutdown can rewrite a file marked read-only.
void MakeConfigWritable();

// The settings of a first run, in the order the file lists them.
std::unique_ptr<CBlock> BuildDefaultConfig();

// Reads the configuration file, or builds the defaults when there is no readable file.
// When given, unreadable tells whether a file was there but could not be read, and cutShort
// whether it was read only up to a syntax error (what came before it is used).
std::unique_ptr<CBlock> LoadConfig(const std::string& path, bool* unreadable = nullptr, bool* cutShort = nullptr);

// Copies a configuration file that could not be read, or not to its end, to the same name
// with ".bad" added, so that the file written over it at exit loses nothing the player may
// want back. False when there is nothing to keep (an empty file) or the copy cannot be written.
bool KeepUnreadableConfig(const std::string& path);

// The block written back at shutdown: r_renderer first, then each running service's own keys.
std::unique_ptr<CBlock> BuildShutdownConfig(int32_t rendererChoice, bool forceDI5, CShellRenderer* renderer,
                                            CShellAudio* audio, CShellInput* input);

// Appends to the block written at shutdown every line and block of the block read at
// start-up whose name no running service wrote: the settings of services that are not
// running (or not built yet) and keys added by hand survive a run unchanged.
void KeepUnownedSettings(CBlock& written, const CBlock& read);

// What the write at exit left out of the file to keep it within what a block file may hold.
struct CConfigLeftOut
{
    int32_t m_count = 0;
    std::string m_firstName; // the first of the settings left out
};

// Saves the block over the file through one temporary file beside it, so that a failed write leaves
// the old file whole. The file is never larger than the game reads back: a block that would pass
// the limit (a hand-made ASCII file doubles as UTF-16) loses its last settings, those kept from the
// file read (the running services' own come first), and leftOut says which. False when the write
// or the rename fails.
bool SaveConfig(const std::string& path, CBlock& config, CConfigLeftOut* leftOut = nullptr);

// Reads a text value of the block; false when the key is missing or names a block.
bool GetConfigString(CBlock& config, const char* name, std::u16string& out);

// Whether a r_renderer value selects OpenGL: its first three characters are "ogl" in any case.
bool IsOpenGLRendererName(const char16_t* value);
