/*
 * Provides a throw-away PostgreSQL cluster for tests. The constructor checks for the server
 * programs, makes a temporary folder, and under root hands that folder to nobody and prefixes
 * every command with runuser. It then copies a cached initdb template and starts the server on a
 * Unix socket in the folder. Each failure returns early with a reason in whyNot_, leaving running_
 * false. All commands pass through Run from the cluster folder with output discarded.
 * SharedPostgres keeps one instance for the whole program.
 */
#include "tests/server/postgres_cluster.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
constexpr const char* kBin = "/usr/lib/postgresql/15/bin/";
}

PostgresCluster::PostgresCluster() {
  if (!std::filesystem::exists(std::string(kBin) + "initdb")) {
    whyNot_ = std::string("PostgreSQL server programs not found in ") + kBin + " (package postgresql)";
    return;
  }
  char pattern[] = "/tmp/dh-pg-XXXXXX";
  if (!mkdtemp(pattern)) {
    whyNot_ = "cannot make a temporary folder";
    return;
  }
  dir_ = pattern;
  if (geteuid() == 0) {
    const passwd* nobody = getpwnam("nobody");
    if (!nobody || chown(dir_.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
      whyNot_ = "running as root and cannot hand the cluster folder to the user nobody";
      return;
    }
    asUser_ = "runuser -u nobody -- ";
  }
  // initdb is the slow part, so its result is kept as a template that later
  // clusters copy; it is renamed into place whole, so a template is complete.
  const std::string data = dir_ + "/data";
  // The template name includes its owner (a uid or "nobody"), so clusters run as different users
  // never share files owned by someone else.
  const std::string owner = asUser_.empty() ? std::to_string(geteuid()) : "nobody";
  const std::string templateDir = "/tmp/dh-pg-template-15-" + owner;
  if (!std::filesystem::exists(templateDir + "/PG_VERSION")) {
    if (Run(asUser_ + kBin + "initdb -D " + dir_ + "/fresh -A trust -U dhqr --no-sync -E UTF8 --locale=C") != 0) {
      whyNot_ = "initdb failed" + std::string(asUser_.empty() ? "" : " (as nobody)");
      return;
    }
    std::error_code lost;  // another test may have made the template meanwhile
    // Errors are ignored. If another process has already put a template in place, cp below uses
    // that one, and this fresh copy is deleted along with dir_.
    std::filesystem::rename(dir_ + "/fresh", templateDir, lost);
  }
  if (Run(asUser_ + "cp -a " + templateDir + " " + data) != 0) {
    whyNot_ = "cannot copy the cluster template " + templateDir;
    return;
  }
  // -w waits up to 20 s for start-up. -k puts the socket in dir_, listen_addresses='' turns TCP
  // off, and fsync=off trades durability for speed.
  if (Run(asUser_ + kBin + "pg_ctl -D " + data + " -l " + dir_ + "/log -w -t 20 -o \"-k " + dir_ +
          " -c listen_addresses='' -p 5432 -c fsync=off\" start") != 0) {
    whyNot_ = "pg_ctl start failed (see the log in " + dir_ + ")";
    return;
  }
  conninfo_ = "host=" + dir_ + " port=5432 dbname=postgres user=dhqr";
  running_ = true;
}

PostgresCluster::~PostgresCluster() {
  // Immediate mode stops the server without waiting for clients.
  if (running_) Run(asUser_ + kBin + "pg_ctl -D " + dir_ + "/data -m immediate -w stop");
  if (!dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
}

int PostgresCluster::Run(const std::string& command) const {
  // Returns the raw status from std::system, so 0 means success and anything else is a failure.
  return std::system(("cd " + dir_ + " && " + command + " >/dev/null 2>&1").c_str());
}

void PostgresCluster::Pause(bool paused) const {
  std::ifstream pidFile(dir_ + "/data/postmaster.pid");
  pid_t postmaster = 0;
  // With no readable pid file (the server was never started), there is nothing to signal.
  if (!(pidFile >> postmaster) || postmaster <= 0) return;
  const int signal = paused ? SIGSTOP : SIGCONT;
  kill(postmaster, signal);
  // Its children: every process whose parent it is (field 4 of /proc/PID/stat).
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, name, state;
    pid_t parent = 0;
    // The first four fields of /proc/PID/stat are pid, command, state and parent pid. Entries that
    // are not processes have no stat file, so their read fails and they are skipped.
    if (stat >> pid >> name >> state >> parent && parent == postmaster) kill(pid_t(std::stoi(pid)), signal);
  }
}

int PostgresCluster::Restart() const {
  return Run(asUser_ + kBin + "pg_ctl -D " + dir_ + "/data -m fast -w -t 20 restart");
}

PostgresCluster& SharedPostgres() {
  // A function-local static is built on the first call, with thread-safe initialisation, and
  // destroyed at program exit, which stops the server.
  static PostgresCluster cluster;
  return cluster;
}
