#include "server/server_options.h"

#include <cstdio>
#include <cstring>

#include "online/ranking_check.h"

namespace {
bool ReadCount(const char* text, int low, int high, int* out) {
  int value = 0, digits = 0;
  for (; *text >= '0' && *text <= '9' && digits < 7; ++text, ++digits) value = value * 10 + (*text - '0');
  if (digits == 0 || *text != 0 || value < low || value > high) return false;
  *out = value;
  return true;
}
}  // namespace

int ParseServerOptions(int argc, char** argv, ServerOptions* out, std::string* error) {
  out->listen.port = kDefaultRankingPort;
  for (int i = 1; i < argc; ++i) {
    const char* option = argv[i];
    if (i + 1 >= argc) {
      *error = std::string(option) + " needs a value";
      return -1;
    }
    const char* value = argv[++i];
    if (std::strcmp(option, "--listen") == 0) {
      // Port 0 asks for any free port (tests); the address line on stdout tells which.
      const size_t length = std::strlen(value);
      const bool anyPort = length > 2 && std::strcmp(value + length - 2, ":0") == 0;
      ServerAddress listen;
      if (ParseServerAddress(anyPort ? std::string(value, length - 2).c_str() : value, kDefaultRankingPort,
                             &listen) != 0) {
        *error = std::string("bad --listen address: ") + value;
        return -1;
      }
      if (anyPort) listen.port = 0;
      out->listen = listen;
    } else if (std::strcmp(option, "--db") == 0) {
      out->database = value;
    } else if (std::strcmp(option, "--postgres") == 0) {
      out->postgres = value;
    } else if (std::strcmp(option, "--day-zone") == 0) {
      out->dayZone = value;
    } else if (std::strcmp(option, "--submissions-per-minute") == 0) {
      const char* comma = std::strchr(value, ',');
      if (!comma || !ReadCount(std::string(value, comma).c_str(), 1, 1000000, &out->limits.submissionsPerIdPerMinute) ||
          !ReadCount(comma + 1, 1, 1000000, &out->limits.submissionsPerAddressPerMinute)) {
        *error = std::string("bad --submissions-per-minute: ") + value;
        return -1;
      }
    } else if (std::strcmp(option, "--fixed-day") == 0) {
      if (!ReadCount(value, 0, 1000000, &out->limits.fixedDay)) {
        *error = std::string("bad --fixed-day: ") + value;
        return -1;
      }
    } else if (std::strcmp(option, "--connection-seconds") == 0) {
      if (!ReadCount(value, 1, 3600, &out->limits.connectionSeconds)) {
        *error = std::string("bad --connection-seconds: ") + value;
        return -1;
      }
    } else {
      *error = std::string("unknown option ") + option;
      return -1;
    }
  }
  return 0;
}
