/*
 * Turns the command line and configuration files into ServerOptions. ParseServerOptions reads
 * "--name value" pairs. "--config" hands a file to ReadConfig, whose lines go through the same
 * SetOption, so whichever setting comes later wins. "admin" stops parsing and keeps the remaining
 * words as the command. Each error names the option, or the file and line.
 */
#include "server/server_options.h"

#include <arpa/inet.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "online/ranking_check.h"

namespace {
// At most 7 digits, so the value stays below 10,000,000 and fits an int. An eighth digit leaves
// *text nonzero and fails. Signs, spaces and empty text are refused.
bool ReadCount(const char* text, int low, int high, int* out) {
  int value = 0, digits = 0;
  for (; *text >= '0' && *text <= '9' && digits < 7; ++text, ++digits) value = value * 10 + (*text - '0');
  if (digits == 0 || *text != 0 || value < low || value > high) return false;
  *out = value;
  return true;
}

int SetOption(const std::string& name, const std::string& text, ServerOptions* out, std::string* error);

// "name = value" lines; blank lines and "#" comments are skipped.
int ReadConfig(const std::string& path, ServerOptions* out, std::string* error) {
  std::ifstream file(path);
  if (!file) {
    *error = "cannot read the configuration " + path;
    return -1;
  }
  std::string line;
  // Blank and comment lines are counted too, so the number in an error is the real line.
  for (int number = 1; std::getline(file, line); ++number) {
    auto trim = [](std::string s) {
      const size_t first = s.find_first_not_of(" \t\r");
      return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
    };
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    const size_t equals = line.find('=');
    const std::string name = trim(line.substr(0, equals));
    // A line without "=" and a nested "config" are refused, so files cannot include other files.
    if (equals == std::string::npos || name == "config" ||
        SetOption(name, trim(line.substr(equals + 1)), out, error) != 0) {
      // Only these two cases need a message here; otherwise SetOption's message is kept and
      // prefixed with path:line.
      if (equals == std::string::npos || name == "config") *error = "not an option line";
      *error = path + ":" + std::to_string(number) + ": " + *error;
      return -1;
    }
  }
  return 0;
}

int SetOption(const std::string& name, const std::string& text, ServerOptions* out, std::string* error) {
  const char* value = text.c_str();
  auto bad = [&] {
    *error = "bad " + name + ": " + text;
    return -1;
  };
  if (name == "listen") {
    // Port 0 asks for any free port (tests); the address line on stdout tells which.
    const bool anyPort = text.size() > 2 && text.ends_with(":0");
    ServerAddress listen;
    if (ParseServerAddress(anyPort ? text.substr(0, text.size() - 2).c_str() : value, kDefaultRankingPort,
                           &listen) != 0)
      return bad();
    if (anyPort) listen.port = 0;
    out->listen = listen;
  } else if (name == "db") {
    out->database = text;
  } else if (name == "postgres") {
    out->postgres = text;
  } else if (name == "day-zone") {
    out->dayZone = text;
  } else if (name == "submissions-per-minute") {
    // For "6,30", 6 goes to the per-id limit and 30 to the per-address limit. value+comma+1 points
    // just past the comma, and "6,30,1" fails because ReadCount stops at the second comma.
    const size_t comma = text.find(',');
    if (comma == std::string::npos ||
        !ReadCount(text.substr(0, comma).c_str(), 1, 1000000, &out->limits.submissionsPerIdPerMinute) ||
        !ReadCount(value + comma + 1, 1, 1000000, &out->limits.submissionsPerAddressPerMinute))
      return bad();
  } else if (name == "submissions-per-hour") {
    if (!ReadCount(value, 1, 1000000, &out->limits.submissionsPerAddressPerHour)) return bad();
  } else if (name == "connections-per-address") {
    if (!ReadCount(value, 1, 100000, &out->limits.connectionsPerAddress)) return bad();
  } else if (name == "connection-seconds") {
    if (!ReadCount(value, 1, 3600, &out->limits.connectionSeconds)) return bad();
  } else if (name == "trusted-proxy") {
    in_addr parsed;
    // Only dotted IPv4 text is accepted; the text is stored, not the parsed address.
    if (inet_pton(AF_INET, value, &parsed) != 1) return bad();
    out->limits.trustedProxy = text;
  } else if (name == "fixed-day") {
    if (!ReadCount(value, 0, 1000000, &out->limits.fixedDay)) return bad();
  } else {
    *error = "unknown option " + name;
    return -1;
  }
  return 0;
}
}  // namespace

int ParseServerOptions(int argc, char** argv, ServerOptions* out, std::string* error) {
  // The default port is set before the options, so a listen option replaces it.
  out->listen.port = kDefaultRankingPort;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "admin") {
      // Words after "admin" are copied as they are and never parsed as options.
      out->admin.assign(argv + i + 1, argv + argc);
      if (out->admin.empty()) {
        *error = "admin needs a command";
        return -1;
      }
      return 0;
    }
    if (!option.starts_with("--")) {
      *error = "unknown option " + option;
      return -1;
    }
    if (i + 1 >= argc) {
      *error = option + " needs a value";
      return -1;
    }
    const std::string value = argv[++i];
    // substr(2) drops the dashes, so command-line names match configuration names.
    if (option == "--config" ? ReadConfig(value, out, error) != 0 : SetOption(option.substr(2), value, out, error) != 0)
      return -1;
  }
  return 0;
}
