// The smallest Win32 program: it starts and ends. The baseline of the
// launcher's start-up benchmark (bench/startup_bench.py).
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    return 0;
}
