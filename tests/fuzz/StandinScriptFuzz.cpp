// The stand-in's reply script is outside input: any bytes must parse without
// fault, and whatever was queued must then be answered without fault.
#include "standins/kscogame/StandinControl.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/ksco_standin_script_fuzz_" + std::to_string(getpid()) + ".txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    KSStandin_Reset();
    KSStandin_LoadScript(path.c_str());

    static const unsigned char kRequest[] = {0x34, 0xca, 0x1f, 0x00, 0x0c, 0x00, 0x00, 0x00,
                                             0x01, 0x01, 0x6f, 0x66, 0x04, 0x00, 0x00, 0x00,
                                             0x00, 0x00, 0x00, 0x00, 0x9e, 0x11, 0x8a, 0x00};
    for (uint32_t code : {0x2104u, 0x8017u, 0x8015u}) {
        unsigned char frame[sizeof kRequest], offered[64];
        std::copy(std::begin(kRequest), std::end(kRequest), frame);
        unsigned char* reply = offered;
        uint32_t length = sizeof offered;
        KSCO_CallKSFunc(code, frame, &reply, &length);
    }
    KSCO_SetLocaleAndRegion(1024, 900);
    KSStandin_Reset();
    return 0;
}
