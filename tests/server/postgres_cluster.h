// A throw-away PostgreSQL cluster in a temporary folder, reached through a
// socket in that folder only (no TCP). PostgreSQL refuses to run as root, so
// under root (CI) it runs as the unprivileged user "nobody".
#pragma once

#include <string>

class PostgresCluster {
 public:
  PostgresCluster();
  ~PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  bool running() const { return running_; }
  const std::string& whyNot() const { return whyNot_; }  // when not running
  const std::string& conninfo() const { return conninfo_; }
  // Stops (SIGSTOP) or continues the server and all its processes: a database
  // that takes connections and never answers.
  void Pause(bool paused) const;
  // A fast shutdown and a new start: every connection is lost. 0, or -1.
  int Restart() const;

 private:
  int Run(const std::string& command) const;
  std::string dir_;
  std::string asUser_;  // "runuser -u nobody -- " under root
  std::string conninfo_;
  std::string whyNot_;
  bool running_ = false;
};

// One cluster for the whole test program, started on first use.
PostgresCluster& SharedPostgres();
