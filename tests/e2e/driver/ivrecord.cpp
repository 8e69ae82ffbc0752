// ivrecord FILE TEXT...: appends TEXT and a line end to FILE. A stand-in for
// the programs that the shell starts (for example the web browser for an
// address); a windows program, so that starting it shows no console.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (__argc < 2)
        return 2;
    FILE* file = std::fopen(__argv[1], "a");
    if (file == nullptr)
        return 1;
    for (int i = 2; i < __argc; ++i)
        std::fprintf(file, i > 2 ? " %s" : "%s", __argv[i]);
    std::fprintf(file, "\n");
    return std::fclose(file) == 0 ? 0 : 1;
}
