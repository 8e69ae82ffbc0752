// The registry places that the launcher reads and writes: the game's install
// key and the authorised-application lists of the Windows firewall.
#pragma once

// Under HKEY_LOCAL_MACHINE; values "Executable" and "RootPath".
inline constexpr char kInstallKey[] = "SOFTWARE\\Tallrock Interactive\\Iron Vale";

// Under HKEY_LOCAL_MACHINE; each value is a program's path, its data
// "<path>:*:Enabled:<file name>".
inline constexpr char kFirewallDomainList[] =
    "SYSTEM\\ControlSet001\\Services\\SharedAccess\\Parameters\\FirewallPolicy\\DomainProfile\\"
    "AuthorizedApplications\\List";
inline constexpr char kFirewallStandardList[] =
    "SYSTEM\\ControlSet001\\Services\\SharedAccess\\Parameters\\FirewallPolicy\\StandardProfile\\"
    "AuthorizedApplications\\List";
inline constexpr char kFirewallCurrentDomainList[] =
    "SYSTEM\\CurrentControlSet\\Services\\SharedAccess\\Parameters\\FirewallPolicy\\DomainProfile\\"
    "AuthorizedApplications\\List";
