// The game's web site, named in the launcher's messages and links.
#pragma once

inline constexpr char kWebSiteHome[] = "http://www.ironvale.com.br";
