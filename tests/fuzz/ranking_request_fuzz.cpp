// The ranking server's submissions: the input is a request's query string
// ("sc=..&id=..&nm=..&chk=..&key=.."), decoded as libmicrohttpd decodes GET
// arguments. When the first byte is odd the harness signs the values with the
// right check value, so names and storage (SQLite in memory) are reached too. Every reply must
// be a refusal with a reason or a list the game can read: names free of the
// list's separators.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "online/ranking_check.h"
#include "server/ranking_http.h"
#include "server/ranking_store.h"

namespace {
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
  static std::string error;
  static std::unique_ptr<RankingStore> store = OpenSqliteStore(":memory:", &error);
  static RankingServer server = [] {
    ServerLimits limits;
    limits.submissionsPerIdPerMinute = limits.submissionsPerAddressPerMinute = 1 << 30;
    limits.submissionsPerAddressPerHour = 1 << 30;
    return RankingServer(*store, limits, nullptr);
  }();
  if (size < 1 || size > 1024) return 0;  // the server takes 8 KiB of request line and headers
  std::map<std::string, std::string> values =
      QueryValues(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  auto value = [&](const char* key) { return values.count(key) ? values[key].c_str() : nullptr; };
  if ((data[0] & 1) && value("id") && value("sc") && value("key"))
    values["chk"] = std::to_string(RankingCheckValue(static_cast<uint16_t>(std::atoi(value("id"))),
                                                     std::atoi(value("sc")), std::atoi(value("key"))));
  const SubmissionQuery query{value("sc"), value("id"), value("nm"), value("chk"), value("key")};
  HttpReply reply;
  CheckedSubmission s;
  if (server.AdmitSubmission("192.0.2.1", query, &s, &reply)) reply = server.StoreSubmission(s, "192.0.2.1");
  if (reply.status != 200) {
    if (reply.body.rfind("refused: ", 0) != 0 || reply.note.empty()) __builtin_trap();
    return 0;
  }
  RankingView view;
  store->Read(0, "", kRankingListRows, &view, &error);
  for (const RankingEntry& row : view.top)
    for (unsigned char c : row.name)
      if (c == ',' || c < 0x20) __builtin_trap();
  if (reply.body.empty() || reply.body[0] != '$' || reply.body.find('P') == std::string::npos) __builtin_trap();
  return 0;
}
