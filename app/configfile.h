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

// The configuration file's path in the user's folder; false when there is no documents folder.
bool GetConfigPath(std::string& out);

// Makes the configuration file writable, so that shutdown can rewrite a file marked read-only.
void MakeConfigWritable();

// The settings of a first run, in the order the file lists them.
std::unique_ptr<CBlock> BuildDefaultConfig();

// Reads the configuration file, or builds the defaults when there is no readable file.
std::unique_ptr<CBlock> LoadConfig(const std::string& path);

// The block written back at shutdown: r_renderer first, then each running service's own keys.
std::unique_ptr<CBlock> BuildShutdownConfig(int32_t rendererChoice, bool forceDI5, CShellRenderer* renderer,
                                            CShellAudio* audio, CShellInput* input);

// Saves the block over the file through one temporary file beside it, so that a failed write leaves
// the old file whole. False when the write or the rename fails.
bool SaveConfig(const std::string& path, CBlock& config);

// Reads a text value of the block; false when the key is missing or names a block.
bool GetConfigString(CBlock& config, const char* name, std::u16string& out);

// Whether a r_renderer value selects OpenGL: its first three characters are "ogl" in any case.
bool IsOpenGLRendererName(const char16_t* value);
