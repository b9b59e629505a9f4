// A temporary folder for one test, removed with everything in it when the test is done.
#pragma once

#include <string>

class CTempFolder
{
public:
    // Where the folder is made: in the system's temporary folder (named by an absolute path), or
    // in the working folder, named relative to it, for fixtures that data files name: the game
    // follows only relative names that stay inside its folder.
    enum class Place
    {
        Temporary,
        WorkingFolder,
    };

    explicit CTempFolder(Place place = Place::Temporary);
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // Empty when no folder could be made.
    const std::string& Path() const { return m_path; }
    // A path inside the folder.
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
