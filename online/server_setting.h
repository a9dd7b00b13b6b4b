// The ranking server's address as a player setting ("ranking_server" in the
// settings file): "host" or "host:port", the local server by default.
#pragma once

inline constexpr const char* kSettingRankingServer = "ranking_server";
inline constexpr const char* kDefaultRankingServer = "127.0.0.1:47210";

// Makes value (null when the setting is missing) the server of every request.
// A value that is not an address falls back to the default: -1, else 0.
int UseRankingServerSetting(const char* value);
