/*
 * Fills one process-wide table of GL function pointers by name through SDL, and lets g_pGL point
 * either at that table or at one the caller supplies. The X-macro lists from the header expand
 * here into one resolve per core entry, one name comparison per extension entry, and a count.
 * Loading the core stops at the first name that does not resolve and zeroes the whole table, so a
 * partly filled table does not remain.
 */
#include "glentrypoints.h"

#include <SDL.h>

#include <cstring>

namespace
{
CGLEntryPoints s_loaded;

// Resolves a name through the GL library SDL loaded; fails when no library is loaded.
void* Resolve(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

template <class F>
bool Take(F& slot, const char* name)
{
    void* address = Resolve(name);
    // Function and object pointers share a representation on every platform SDL runs on.
    slot = reinterpret_cast<F>(address);
    return address != nullptr;
}
} // namespace

CGLEntryPoints* g_pGL = &s_loaded;

void SetGLEntryPoints(CGLEntryPoints* table)
{
    // A null table falls back to the loaded one, so this call never leaves g_pGL null.
    g_pGL = table != nullptr ? table : &s_loaded;
}

CGLEntryPoints& GetLoadedGLEntryPoints()
{
    return s_loaded;
}

bool LoadGLCoreEntryPoints()
{
#define ORBITFALL_GL_TAKE(ret, name, params)   \
    if (!Take(s_loaded.name, #name))           \
    {                                          \
        ClearGLEntryPoints();                  \
        return false;                          \
    }
    ORBITFALL_GL_CORE_ENTRY_POINTS(ORBITFALL_GL_TAKE)
#undef ORBITFALL_GL_TAKE
    return true;
}

bool LoadGLExtensionEntryPoint(const char* name)
{
    if (name == nullptr)
        return false;
#define ORBITFALL_GL_TAKE_NAMED(ret, member, params) \
    if (std::strcmp(name, #member) == 0)             \
        return Take(s_loaded.member, #member);
    // A name that matches no extension entry returns false and leaves the table untouched.
    ORBITFALL_GL_EXTENSION_ENTRY_POINTS(ORBITFALL_GL_TAKE_NAMED)
#undef ORBITFALL_GL_TAKE_NAMED
    return false;
}

void ClearGLEntryPoints()
{
    s_loaded = CGLEntryPoints();
}

int GetGLCoreEntryPointCount()
{
    int count = 0;
#define ORBITFALL_GL_COUNT(ret, name, params) ++count;
    ORBITFALL_GL_CORE_ENTRY_POINTS(ORBITFALL_GL_COUNT)
#undef ORBITFALL_GL_COUNT
    return count;
}
