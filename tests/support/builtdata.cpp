/*
 * Copies the built data folder recursively into folder/data, overwriting files, and reports
 * failure through an error code instead of throwing.
 */
#include "builtdata.h"

bool CopyBuiltData(const std::filesystem::path& folder)
{
    std::error_code error;
    std::filesystem::copy(ORBITFALL_DATA_DIR, folder / "data",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          error);
    return !error;
}
