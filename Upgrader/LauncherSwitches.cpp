/*
 * Scans the command line token by token, split at spaces, and keeps only the two launcher
 * switches. A passport switch restarts the result, so "/X /KestrelPP:abc /Server:7" yields "
 * -Passport abc -ServerCode 7"; because the server test runs on what the passport prefix left,
 * "/KestrelPP:/Server:7" gives " -Passport /Server:7 -ServerCode 7". A null line gives an empty
 * string.
 */
#include "Upgrader/LauncherSwitches.h"

#include <string_view>

namespace {

constexpr std::string_view kPassportSwitch = "/KestrelPP:";
constexpr std::string_view kServerSwitch = "/Server:";

} // namespace

std::string TranslateSwitches(const char* commandLine) {
    std::string result;
    std::string_view rest = commandLine ? commandLine : "";
    while (!rest.empty()) {
        size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        rest.remove_prefix(start);
        size_t end = rest.find(' ');
        std::string_view token = rest.substr(0, end);
        rest.remove_prefix(token.size());
        if (token.starts_with(kPassportSwitch)) {
            token.remove_prefix(kPassportSwitch.size());
            result = " -Passport ";
            result += token;
        }
        if (token.starts_with(kServerSwitch)) {
            token.remove_prefix(kServerSwitch.size());
            result += " -ServerCode ";
            result += token;
        }
    }
    return result;
}
