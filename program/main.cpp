// The orbitfall program.
#include "appservices.h"
#include "entrypoint.h"
#include "gameflowservices.h"
#include "gameservices.h"
#include "rendererservice.h"
#include "spritemanager.h"
#include "standins.h"

namespace
{
// The services of the running game: the real renderer and sprite manager; the services still
// to be built keep their stand-ins.
class CGameServiceFactory final : public CStandInServiceFactory
{
public:
    std::unique_ptr<CShellRenderer> CreateRenderer(int32_t choice) override { return MakeRendererService(choice); }
    std::unique_ptr<CShellSpriteManager> CreateSpriteManager() override
    {
        return std::unique_ptr<CShellSpriteManager>(new (std::nothrow) CSpriteManager());
    }
};
} // namespace

int main(int argc, char** argv)
{
    CGameServiceFactory factory;
    CGameFlowServices gameFlow;
    SetServiceFactory(&factory);
    SetGameServices(&gameFlow);
    const int exitCode = OrbitfallMain(argc, argv);
    SetGameServices(nullptr);
    SetServiceFactory(nullptr);
    return exitCode;
}
