/*
 * Makes a uniquely named folder with mkdtemp, under the system's temporary folder or relative to
 * the working folder, and removes it with everything in it when destroyed; the path stays empty
 * when creation fails.
 */
#include "tempfolder.h"

#include <filesystem>
#include <stdlib.h>
#include <system_error>

CTempFolder::CTempFolder(Place place)
{
    std::error_code error;
    std::string pattern = "orbitfall-test-XXXXXX";
    if (place == Place::Temporary)
    {
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        // When the system's temporary folder cannot be found, /tmp is used as the base.
        pattern = ((error ? std::filesystem::path("/tmp") : base) / pattern).string();
    }
    // mkdtemp fills in the trailing XXXXXX in place, so the pattern then holds the made folder's
    // name.
    if (mkdtemp(pattern.data()) != nullptr)
        m_path = pattern;
}

CTempFolder::~CTempFolder()
{
    if (m_path.empty())
        return;
    std::error_code ignored;
    // The error_code overload reports failures instead of throwing, so the destructor never
    // throws.
    std::filesystem::remove_all(m_path, ignored);
}
