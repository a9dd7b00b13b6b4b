// Runs the database work on a thread of its own, one job after another, so the
// HTTP threads never wait for the database: a day request is answered at once
// whatever the database does.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

class StoreWorker {
 public:
  explicit StoreWorker(size_t queueLimit);
  ~StoreWorker();
  StoreWorker(const StoreWorker&) = delete;
  StoreWorker& operator=(const StoreWorker&) = delete;

  // Queues a job; false when the queue is full or the worker has stopped.
  bool Post(std::function<void()> job);
  // Drops the jobs not yet started and waits up to waitMs (-1: for ever) for
  // the one in hand. False when it was still running: the thread is then left
  // to finish on its own, and the process must end without touching what the
  // job uses (dhqr-ranking exits at once).
  bool Stop(int waitMs);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};
