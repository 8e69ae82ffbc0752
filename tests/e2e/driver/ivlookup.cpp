// ivlookup LIBRARY FUNCTION: looks FUNCTION up in LIBRARY as the launcher
// binds its system libraries (AfxGetSystemFunction), so that a test can see
// what a missing one shows. Exit code 0 when it is found.
#include "framework/SystemLibraries.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (__argc != 3)
        return 2;
    AfxGetSystemFunction(__argv[1], __argv[2]); // a missing one ends the process
    return 0;
}
