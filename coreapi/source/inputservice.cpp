/*
 * Wraps a newly made input object for the shell and publishes it through g_pInput while the
 * service lives.
 */
#include "inputservice.h"

#include <new>

CInputService::CInputService(std::unique_ptr<CCoreInput> input) : m_input(std::move(input))
{
    g_pInput = m_input.get();
}

CInputService::~CInputService()
{
    // Clears g_pInput only while it still points here, so a newer service keeps its pointer.
    if (g_pInput == m_input.get())
        g_pInput = nullptr;
}

std::unique_ptr<CShellInput> MakeInputService(bool directInput5)
{
    std::unique_ptr<CCoreInput> input = directInput5 ? CreateCoreInput5() : CreateCoreInput8();
    if (!input)
        return nullptr;
    return std::unique_ptr<CShellInput>(new (std::nothrow) CInputService(std::move(input)));
}
