// The ranking server's address as a player setting ("ranking_server" in the
// settings file): "host" or "host:port", or empty for none. Without a server
// the battle counts this machine's own days and the score screen offers no
// ranking.
#pragma once

#include <string>

inline constexpr const char* kSettingRankingServer = "ranking_server";
inline constexpr const char* kDefaultRankingServer = "";
inline constexpr const char* kRankingServerComment =
    "# The ranking server: host or host:port; empty plays without one";
// What games before the offline mode wrote into every settings file, pointing
// at a server that an installed game does not have.
inline constexpr const char* kFormerRankingServerDefault = "127.0.0.1:47210";
inline constexpr const char* kFormerRankingServerComment = "# The ranking server: host or host:port";

// True for a value the setting takes: empty, or an address.
bool IsRankingServerSetting(const std::string& value);
// Makes value (null when the setting is missing) the server of every request;
// empty or not an address: none. -1 for a value that is not an address, else 0.
int UseRankingServerSetting(const char* value);
// Whether requests have a server to go to.
bool RankingServerSet();
// The setting in use as it was given ("" for none), for the options screen.
const std::string& RankingServerText();
