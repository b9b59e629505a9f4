/*
 * Makes a fresh, uniquely named directory under the system temp path with mkdtemp, and leaves
 * m_path empty if that fails; destruction removes the directory recursively and ignores any
 * errors.
 */
#include "scopedenv.h"

#include <filesystem>
#include <stdlib.h>
#include <system_error>

CTempFolder::CTempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orbitfall-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
        m_path = pattern;
}

CTempFolder::~CTempFolder()
{
    if (!m_path.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
}
