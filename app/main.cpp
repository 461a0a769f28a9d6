#include <cstdio>

// Entry point of the desktop application. Until the main window exists the
// binary only starts and stops its main loop.
int main(int, char**)
{
    std::puts("KQ-52 Editor: the main window is not built yet; exiting.");
    return 0;
}
