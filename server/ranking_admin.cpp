/*
 * Runs one operator command against the store and turns the outcome into an exit status. "list"
 * prints the ranked entries as tab-separated rows followed by the banned names; remove, ban and
 * unban need an ID and a NAME, and the exact name is passed through.
 */
#include "server/ranking_admin.h"

#include <ctime>

namespace {
bool ReadId(const std::string& text, uint16_t* id) {
  // At most five digits, so stoi cannot overflow; range checking follows.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  const int value = std::stoi(text);
  // Id 0 is rejected, like anything above 65535.
  if (value < 1 || value > 65535) return false;
  *id = uint16_t(value);
  return true;
}

std::string UtcTime(int64_t us) {
  // Microseconds are cut to whole seconds and printed as UTC in ISO 8601 form.
  const time_t seconds = time_t(us / 1000000);
  tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}
}  // namespace

int RunRankingAdmin(RankingStore& store, const std::vector<std::string>& words, FILE* out, FILE* err) {
  std::string error;
  const std::string command = words.empty() ? "" : words[0];
  if (command == "list" && words.size() == 1) {
    std::vector<RankingEntry> entries, banned;
    if (store.List(&entries, &banned, &error) != 0) {
      std::fprintf(err, "dhqr-ranking admin: %s\n", error.c_str());
      return 1;
    }
    std::fprintf(out, "rank\tid\tname\tscore\tachieved\taddress\n");
    for (size_t i = 0; i < entries.size(); ++i) {
      const RankingEntry& e = entries[i];
      // The rank is the 1-based place in the order List returns.
      std::fprintf(out, "%zu\t%u\t%s\t%d\t%s\t%s\n", i + 1, unsigned(e.id), e.name.c_str(), e.score,
                   UtcTime(e.achievedUs).c_str(), e.address.empty() ? "-" : e.address.c_str());
    }
    for (const RankingEntry& b : banned) std::fprintf(out, "banned\t%u\t%s\n", unsigned(b.id), b.name.c_str());
    return 0;
  }
  uint16_t id = 0;
  if ((command != "remove" && command != "ban" && command != "unban") || words.size() != 3 || !ReadId(words[1], &id)) {
    std::fprintf(err, "dhqr-ranking admin: expected list, or remove|ban|unban ID NAME (ID 1..65535)\n");
    return 2;
  }
  const std::string& name = words[2];
  // Starts as true because Ban does not report whether anything changed, so a successful ban
  // always counts as done.
  bool changed = true;
  int result;
  if (command == "remove") result = store.Remove(id, name, &changed, &error);
  else if (command == "ban") result = store.Ban(id, name, &error);
  else result = store.Unban(id, name, &changed, &error);
  if (result != 0) {
    std::fprintf(err, "dhqr-ranking admin: %s\n", error.c_str());
    return 1;
  }
  // A remove or unban that matched nothing exits with 1, the same status as a store failure.
  if (!changed) {
    std::fprintf(err, "dhqr-ranking admin: no %s %u %s\n", command == "unban" ? "ban of" : "entry for",
                 unsigned(id), name.c_str());
    return 1;
  }
  std::fprintf(out, "%s %u %s\n", command == "remove" ? "removed" : command == "ban" ? "banned" : "unbanned",
               unsigned(id), name.c_str());
  return 0;
}
