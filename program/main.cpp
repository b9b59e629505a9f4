// The orbitfall program.
#include "entrypoint.h"

int main(int argc, char** argv)
{
    return OrbitfallMain(argc, argv);
}
