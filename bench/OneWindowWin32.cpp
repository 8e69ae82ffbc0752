// A program that opens one window, paints it and ends: what every windowed
// program pays under Wine (the display driver, the window, its first paint).
// The second baseline of the launcher's start-up benchmark
// (bench/startup_bench.py). The window goes with the process.
#include <windows.h>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ::DefWindowProcA;
    windowClass.hInstance = hInstance;
    windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH));
    windowClass.lpszClassName = "OneWindow";
    if (::RegisterClassA(&windowClass) == 0)
        return 1;
    const int width = 320, height = 200;
    HWND window = ::CreateWindowExA(
        0, "OneWindow", "One window", WS_POPUP, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
        (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr, nullptr, hInstance, nullptr);
    if (window == nullptr)
        return 1;
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::UpdateWindow(window);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageA(&msg);
    return 0;
}
