// ThreadTeam: the threads of a collector, started once and given one piece of work after
// another. A failure on any of them reaches the caller as an exception, after every thread has
// stopped; a thread that cannot be created leaves a smaller team.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace gleaner {

// Creates the threads of a collector; a test gives one that fails, to see the collector go on
// with fewer.
class ThreadStarter {
 public:
  virtual ~ThreadStarter() = default;
  // A thread running `body`; throws (std::system_error) when none can be created.
  virtual std::thread Start(std::function<void()> body) = 0;
};

// std::thread itself.
ThreadStarter& SystemThreads();

}  // namespace gleaner

namespace gleaner::conversion {

class ThreadTeam {
 public:
  // The calling thread and up to wanted - 1 others, as many as can be created.
  ThreadTeam(unsigned wanted, ThreadStarter& starter);
  ~ThreadTeam();
  ThreadTeam(const ThreadTeam&) = delete;
  ThreadTeam& operator=(const ThreadTeam&) = delete;

  unsigned Size() const { return unsigned(helpers_.size()) + 1; }

  // Runs work(member) on every member, the caller being member 0, and returns when all have
  // returned. The first exception that any member threw is thrown here then.
  void Run(const std::function<void(unsigned member)>& work);

  // Whether a member has failed during this run; long work stops early then.
  bool Failing() const { return failing_.load(std::memory_order_relaxed); }

 private:
  void Serve(unsigned member);
  void RunGuarded(const std::function<void(unsigned)>& work, unsigned member);

  std::mutex mutex_;
  std::condition_variable start_;
  std::condition_variable done_;
  const std::function<void(unsigned)>* work_ = nullptr;
  std::uint64_t generation_ = 0;
  unsigned running_ = 0;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::atomic<bool> failing_{false};
  std::vector<std::thread> helpers_;
};

}  // namespace gleaner::conversion
