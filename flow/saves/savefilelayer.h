#pragma once
// The file operations a save makes in the save folder: whole files written under a temporary
// name, renamed over the slot's files, removed. The game's own writes go to the disk; a test puts
// a layer in its place that stops after so many bytes or fails a rename, to show that a save
// stopped at any point keeps the previous one.
#include <cstdint>
#include <string>
#include <vector>

class CSaveFileLayer
{
public:
    virtual ~CSaveFileLayer() = default;
    // Creates (or empties) the file and writes every byte; false when not all of them reached it.
    virtual bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) = 0;
    virtual bool RenameFile(const std::string& from, const std::string& to) = 0;
    virtual void RemoveFile(const std::string& path) = 0;
};

// The disk's layer, paths resolved as every file of the game is (letter case, separators).
class CDiskSaveFileLayer final : public CSaveFileLayer
{
public:
    bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) override;
    bool RenameFile(const std::string& from, const std::string& to) override;
    void RemoveFile(const std::string& path) override;
};
