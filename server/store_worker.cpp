/*
 * Runs jobs on one detached thread from a bounded queue in Shared, which this object and the
 * thread both own through shared_ptr. Post appends under the mutex and wakes the thread. The
 * thread runs each job with the lock released, so Post and Stop are not held up. Stop sets
 * stopping, drops queued jobs and waits on ended for finished.
 */
#include "server/store_worker.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct StoreWorker::Shared {
  std::mutex mutex;
  std::condition_variable wake, ended;
  std::deque<std::function<void()>> jobs;
  size_t limit = 0;
  bool stopping = false;
  bool finished = false;
};

StoreWorker::StoreWorker(size_t queueLimit) : shared_(std::make_shared<Shared>()) {
  shared_->limit = queueLimit;
  // The thread keeps its own reference, so it may outlive this object.
  std::thread([s = shared_] {
    std::unique_lock lock(s->mutex);
    for (;;) {
      s->wake.wait(lock, [&] { return s->stopping || !s->jobs.empty(); });
      // stopping is checked before the queue, so once Stop runs no further job starts.
      if (s->stopping) break;
      std::function<void()> job = std::move(s->jobs.front());
      s->jobs.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
    s->finished = true;
    s->ended.notify_all();
  }).detach();
}

StoreWorker::~StoreWorker() { Stop(-1); }

bool StoreWorker::Post(std::function<void()> job) {
  std::lock_guard lock(shared_->mutex);
  // A limit of 0 refuses every job.
  if (shared_->stopping || shared_->jobs.size() >= shared_->limit) return false;
  shared_->jobs.push_back(std::move(job));
  shared_->wake.notify_one();
  return true;
}

bool StoreWorker::Stop(int waitMs) {
  std::unique_lock lock(shared_->mutex);
  shared_->stopping = true;
  shared_->jobs.clear();
  shared_->wake.notify_all();
  auto done = [&] { return shared_->finished; };
  if (waitMs < 0) {
    shared_->ended.wait(lock, done);
    return true;
  }
  return shared_->ended.wait_for(lock, std::chrono::milliseconds(waitMs), done);
}
