// A list of functions a renderer calls after a video restart: the owners of created textures
// make them again, the owners of vertex buffers refill them. Each renderer keeps two.
#pragma once

#include "renderer.h"

#include <utility>
#include <vector>

class CRestartCallbacks
{
public:
    // Adds at the head, so the newest entry runs first; the same function may be added twice.
    bool Add(RendererRestartCallback callback, void* user);
    // Removes the newest entry of the function; false when it is not in the list.
    bool Remove(RendererRestartCallback callback);
    // Calls every entry, newest first. A callback may add or remove entries while this runs.
    void Run() const;

private:
    std::vector<std::pair<RendererRestartCallback, void*>> m_entries;  // newest first
};
