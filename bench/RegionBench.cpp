// Window region from the main window's 727 x 486 background: the run-based
// builder against the pixel-by-pixel reference, in one run.
#include "Upgrader/skin/RegionCreator.h"

#include <cstdio>

namespace {

constexpr int kBackground = 180;
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr WORD kKey16 = 0xF81F;

// Performance counter divided by its frequency: seconds from an arbitrary origin, so only the
// difference between two calls means anything.
double Seconds() {
    LARGE_INTEGER now{};
    LARGE_INTEGER frequency{};
    ::QueryPerformanceCounter(&now);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Mean seconds per build over `rounds` builds; keeps the last region.
template <class Build> double Time(int rounds, Build build, HRGN& region) {
    double start = Seconds();
    for (int i = 0; i < rounds; ++i) {
        // The previous round's region is deleted before the next build, so only one is alive at a
        // time; the last stays in `region` for the caller to compare and delete.
        if (region != nullptr)
            ::DeleteObject(region);
        region = build();
    }
    // Total time over the rounds: for example, 50 builds taking 0.1 s give 2 ms each.
    return (Seconds() - start) / rounds;
}

} // namespace

int main() {
    auto bitmap = static_cast<HBITMAP>(
        ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kBackground), IMAGE_BITMAP, 0, 0, 0));
    BITMAP info{};
    if (bitmap == nullptr || ::GetObjectA(bitmap, sizeof(info), &info) != sizeof(info)) {
        std::printf("background bitmap missing\n");
        return 1;
    }
    HRGN byRuns = nullptr;
    HRGN byPixels = nullptr;
    // The run-based builder is timed over 50 builds, the reference once; the ratio printed below
    // divides their means.
    double runs = Time(
        50, [&] { return CRegionCreator().CreateRegionFromBitmap(bitmap, kKey, kKey16); }, byRuns);
    double pixels = Time(
        1, [&] { return CreateRegionPixelByPixel(bitmap, kKey, kKey16); }, byPixels);
    // Equal only when both builds produced a region and EqualRgn finds them the same.
    bool equal = byRuns != nullptr && byPixels != nullptr && ::EqualRgn(byRuns, byPixels);

    std::printf("region of a %ld x %ld, %d-bit picture\n", info.bmWidth, info.bmHeight, info.bmBitsPixel);
    std::printf("pixel by pixel: %10.3f ms\n", pixels * 1000.0);
    std::printf("runs of pixels: %10.3f ms\n", runs * 1000.0);
    std::printf("ratio:          %10.1f x (goal: 50 x)\n", pixels / runs);
    std::printf("regions equal:  %s\n", equal ? "yes" : "NO");
    ::DeleteObject(byRuns);
    ::DeleteObject(byPixels);
    ::DeleteObject(bitmap);
    // A mismatch gives exit code 1 so a calling script can tell.
    return equal ? 0 : 1;
}
