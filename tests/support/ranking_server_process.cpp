/*
 * Spawns the ranking server on loopback port 0 with stdout piped back and stderr sent to
 * /dev/null, then reads its first line to learn the bound port. Stop sends SIGTERM and reaps it. A
 * failed pipe or spawn, or an unparseable line, leaves port_ at 0, so running() is false.
 */
#include "tests/support/ranking_server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

RankingServerProcess::RankingServerProcess(const std::string& program, const std::vector<std::string>& arguments) {
  int out[2];
  if (pipe(out) != 0) return;
  std::vector<std::string> words = {program, "--listen", "127.0.0.1:0"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, read returns end of file if the child exits before a
  // newline.
  close(out[1]);
  // The first line names the port: "listening on 127.0.0.1:PORT (...)".
  std::string line;
  char c;
  pollfd p{out[0], POLLIN, 0};
  while (pid_ > 0 && poll(&p, 1, 5000) == 1 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  unsigned port = 0;
  if (std::sscanf(line.c_str(), "listening on 127.0.0.1:%u", &port) == 1) port_ = uint16_t(port);
}

RankingServerProcess::~RankingServerProcess() { Stop(); }

int RankingServerProcess::Stop() {
  // Resetting pid_ below makes the destructor's call after an explicit Stop return -1 without
  // signalling again.
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
