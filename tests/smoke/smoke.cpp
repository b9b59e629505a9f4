// The smoke program: proves the libraries link and run on this machine. It stands in for
// the game in scripts/play until the game program exists.
#include <cstdio>

int main()
{
    std::printf("Orbitfall smoke test: the libraries built and run.\n");
    return 0;
}
