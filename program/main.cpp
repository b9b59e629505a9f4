// The orbitfall program.
#include "appservices.h"
#include "entrypoint.h"
#include "rendererservice.h"
#include "shipservices.h"
#include "standins.h"

namespace
{
// The services of the running game: the real renderer and ship services; the services still
// to be built keep their stand-ins.
class CGameServiceFactory final : public CStandInServiceFactory
{
public:
    std::unique_ptr<CShellRenderer> CreateRenderer(int32_t choice) override { return MakeRendererService(choice); }
    std::unique_ptr<CShipInterface> CreateShip() override { return std::make_unique<CShipServices>(); }
};
} // namespace

int main(int argc, char** argv)
{
    CGameServiceFactory factory;
    SetServiceFactory(&factory);
    const int exitCode = OrbitfallMain(argc, argv);
    SetServiceFactory(nullptr);
    return exitCode;
}
