// The launcher's switch translation over arbitrary command lines. The input
// is a command line, then a 0x0A byte and a word (blanks and the rest of the
// input after another 0x0A dropped). Checked against what the translation
// promises:
// - its result is " -Passport P" or " -ServerCode S" pieces, blank-free
//   values, the passport only first;
// - blanks at either end of the command line change nothing;
// - a word after the command line that starts with neither switch adds
//   nothing, "/Server:W" adds " -ServerCode W", and "/KestrelPP:W" replaces
//   everything with " -Passport W" (and " -ServerCode V" when W is
//   "/Server:V").
#include "Upgrader/LauncherSwitches.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition)
        __builtin_trap();
}

constexpr std::string_view kPassport = "/KestrelPP:";
constexpr std::string_view kServer = "/Server:";

std::string Translate(const std::string& commandLine) {
    return TranslateSwitches(commandLine.c_str());
}

void CheckShape(const std::string& switches) {
    std::string_view rest = switches;
    bool first = true;
    while (!rest.empty()) {
        Require(rest[0] == ' ');
        rest.remove_prefix(1);
        const size_t keyEnd = rest.find(' ');
        Require(keyEnd != std::string_view::npos);
        const std::string_view key = rest.substr(0, keyEnd);
        Require(key == "-ServerCode" || (first && key == "-Passport"));
        rest.remove_prefix(keyEnd + 1);
        rest.remove_prefix(std::min(rest.size(), rest.find(' '))); // the value
        first = false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    input = input.substr(0, input.find('\0')); // the translation takes a terminated text
    const size_t cut = input.find('\n');
    const std::string commandLine = input.substr(0, cut);
    std::string word = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    word = word.substr(0, word.find('\n'));
    std::erase(word, ' ');

    const std::string switches = Translate(commandLine);
    CheckShape(switches);
    Require(Translate(" " + commandLine + " ") == switches);

    const std::string added = commandLine + " " + word;
    if (word.starts_with(kPassport)) {
        const std::string value = word.substr(kPassport.size());
        std::string expected = " -Passport " + value;
        if (value.starts_with(kServer))
            expected += " -ServerCode " + value.substr(kServer.size());
        Require(Translate(added) == expected);
    } else if (word.starts_with(kServer)) {
        Require(Translate(added) == switches + " -ServerCode " + word.substr(kServer.size()));
    } else {
        Require(Translate(added) == switches);
    }
    return 0;
}
