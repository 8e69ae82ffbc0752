// The stand-in's reply script is outside input: any bytes must load without
// fault, and what was queued must then be answered without fault. A script
// applies line by line, a malformed line is ignored as a whole, so loading
// it whole and loading its lines one by one must leave the same state:
// the same number of ignored lines, the same answers to the calls of every
// code that starts a line (as often as it does, and once more for the
// default answer), the same option results. Every buffer of the library's
// own goes back exactly once.
//
// The script is handed over as a file in memory (memfd), so no run leaves
// files behind.
#include "standins/kscogame/StandinControl.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

// One file in memory for the whole process, rewritten for every load.
class ScriptFile {
public:
    ScriptFile() : m_fd(::memfd_create("standin-script", 0)) {
        Require(m_fd >= 0);
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }

    int Load(std::string_view text) {
        Require(::ftruncate(m_fd, 0) == 0);
        Require(::pwrite(m_fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()));
        return KSStandin_LoadScript(m_path.c_str());
    }

private:
    int m_fd;
    std::string m_path;
};

struct Answer {
    int returned;
    int where; // 0 the offered buffer, 1 a buffer of the library's own, 2 null
    uint32_t length;
    std::vector<unsigned char> offered;

    bool operator==(const Answer&) const = default;
};

const unsigned char kRequest[] = {0x34, 0xca, 0x1f, 0x00, 0x0c, 0x00, 0x00, 0x00, 0x01, 0x01, 0x6f, 0x66,
                                  0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9e, 0x11, 0x8a, 0x00};

std::vector<Answer> Answers(const std::map<uint32_t, int>& calls) {
    std::vector<Answer> answers;
    for (const auto& [code, count] : calls) {
        for (int i = 0; i < count; ++i) {
            unsigned char frame[sizeof kRequest];
            std::memcpy(frame, kRequest, sizeof frame);
            std::vector<unsigned char> offered(256, 0xCC);
            unsigned char* reply = offered.data();
            uint32_t length = static_cast<uint32_t>(offered.size());
            Answer answer{KSCO_CallKSFunc(code, frame, &reply, &length), 0, length, {}};
            if (reply == nullptr) {
                answer.where = 2;
            } else if (reply != offered.data()) {
                answer.where = 1;
                Require(KSCO_MemoryFree(reply) == 1);
            }
            answer.offered = std::move(offered);
            answers.push_back(std::move(answer));
        }
    }
    for (int option :
         {KSCO_SetPatchOption(0), KSCO_SetLocaleAndRegion(1024, 900), KSCO_SetLocale(1024),
          KSCO_SetUseHGXOption(1), KSCO_SetUseFriendModuleOption(1), KSCO_SetVersionFileUrlA("u")})
        answers.push_back(Answer{option, 0, 0, {}});
    Require(KSStandin_LiveBuffers() == 0 && KSStandin_BadFrees() == 0);
    return answers;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The stand-in reads these at its first call: not here.
    ::unsetenv("KSCO_STANDIN_SCRIPT");
    ::unsetenv("KSCO_STANDIN_LOG");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScriptFile file;
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> lines = Lines(script);

    // The codes to call: what starts each line, read as a number, and the
    // launcher's own.
    std::map<uint32_t, int> calls = {{0x2104, 1}, {0x8017, 1}, {0x8015, 1}};
    for (std::string_view line : lines) {
        const size_t start = line.find_first_not_of(" \t\r");
        if (start == std::string_view::npos || calls.size() >= 64)
            continue;
        const std::string token(line.substr(start, line.find_first_of(" \t\r#", start) - start));
        char* end = nullptr;
        const unsigned long code = std::strtoul(token.c_str(), &end, 0);
        if (!token.empty() && *end == '\0' && code <= 0xFFFFFFFFul)
            ++calls[static_cast<uint32_t>(code)];
    }

    KSStandin_Reset();
    const int ignored = file.Load(script);
    Require(ignored >= 0 && static_cast<size_t>(ignored) <= lines.size());
    const std::vector<Answer> whole = Answers(calls);

    KSStandin_Reset();
    int ignoredOneByOne = 0;
    for (std::string_view line : lines) {
        const int n = file.Load(line);
        Require(n == 0 || n == 1);
        ignoredOneByOne += n;
    }
    Require(ignoredOneByOne == ignored);
    Require(Answers(calls) == whole);
    KSStandin_Reset();
    return 0;
}
