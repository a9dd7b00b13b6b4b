// The ranking server's submissions: the input is a request's query string
// ("sc=..&id=..&nm=..&chk=..&key=.."), decoded as libmicrohttpd decodes GET
// arguments. When the first byte is odd the harness signs the values with the
// right check value, so names and storage are reached too. Every reply must
// be a refusal with a reason or a list the game can read: names free of the
// list's separators.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "online/ranking_check.h"
#include "server/ranking_http.h"

namespace {
// The best score per id, in memory.
class MemoryStore : public RankingStore {
 public:
  int Submit(uint16_t id, int32_t score, const std::string& name) override {
    auto [it, added] = rows_.try_emplace(id, RankingRow{score, name});
    if (!added && it->second.score < score) it->second = {score, name};
    return 0;
  }
  int Fetch(uint16_t id, int limit, std::vector<RankingRow>* rows, int64_t* position) override {
    rows->clear();
    for (const auto& [rowId, row] : rows_)
      if (static_cast<int>(rows->size()) < limit) rows->push_back(row);
    *position = rows_.count(id);
    return 0;
  }
  void Clear() { rows_.clear(); }

 private:
  std::map<uint16_t, RankingRow> rows_;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" to its byte and "+" to a space; a "%" without two hex digits stays.
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out.substr(0, out.find('\0'));  // the server sees C strings
}

// The first value of each key, as MHD_lookup_connection_value gives it.
std::map<std::string, std::string> QueryValues(const std::string& query) {
  std::map<std::string, std::string> values;
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    const size_t equals = pair.find('=');
    values.try_emplace(Unescape(pair.substr(0, equals)),
                       equals == std::string::npos ? "" : Unescape(pair.substr(equals + 1)));
    start = end + 1;
  }
  return values;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static MemoryStore store;
  static RankingServer server = [] {
    ServerLimits limits;
    limits.submissionsPerIdPerMinute = limits.submissionsPerAddressPerMinute = 1 << 30;
    return RankingServer(store, limits, nullptr);
  }();
  if (size < 1 || size > 1024) return 0;  // the server takes 8 KiB of request line and headers
  store.Clear();
  std::map<std::string, std::string> values =
      QueryValues(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  auto value = [&](const char* key) { return values.count(key) ? values[key].c_str() : nullptr; };
  if ((data[0] & 1) && value("id") && value("sc") && value("key"))
    values["chk"] = std::to_string(RankingCheckValue(static_cast<uint16_t>(std::atoi(value("id"))),
                                                     std::atoi(value("sc")), std::atoi(value("key"))));
  const SubmissionQuery query{value("sc"), value("id"), value("nm"), value("chk"), value("key")};
  int status = 0;
  std::string body, note;
  server.RankingReply("192.0.2.1", query, &status, &body, &note);
  if (status != 200) {
    if (body.rfind("refused: ", 0) != 0 || note.empty()) __builtin_trap();
    return 0;
  }
  std::vector<RankingRow> rows;
  int64_t position = 0;
  store.Fetch(0, kRankingListRows, &rows, &position);
  for (const RankingRow& row : rows)
    for (unsigned char c : row.name)
      if (c == ',' || c < 0x20) __builtin_trap();
  if (body.empty() || body[0] != '$' || body.find('P') == std::string::npos) __builtin_trap();
  return 0;
}
