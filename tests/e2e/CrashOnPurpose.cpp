// A Windows program that crashes on purpose, with no handler of its own for it: how a crash of
// any program in the tests' wine prefix ends (tests/e2e/WinePrefixTest.cpp).
#include <cstdio>

int main() {
    std::printf("crashing on purpose\n");
    std::fflush(stdout);
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
