/*
 * Runs one piece of work at a time on the caller and a fixed set of helper threads. Run publishes
 * the work and a new generation under the mutex; each helper wakes in Serve, runs it and counts
 * itself off, and Run waits for the count to reach zero. Runs must not overlap, since they share
 * these fields.
 */
#include "app/conversion/ThreadTeam.h"

#include <new>
#include <system_error>
#include <utility>

namespace gleaner {

namespace {

class System final : public ThreadStarter {
 public:
  std::thread Start(std::function<void()> body) override { return std::thread(std::move(body)); }
};

}  // namespace

ThreadStarter& SystemThreads() {
  static System system;
  return system;
}

}  // namespace gleaner

namespace gleaner::conversion {

ThreadTeam::ThreadTeam(unsigned wanted, ThreadStarter& starter) {
  // With the room reserved, push_back cannot throw and destroy a thread that is still joinable,
  // which would end the process.
  helpers_.reserve(wanted > 1 ? wanted - 1 : 0);
  for (unsigned member = 1; member < wanted; ++member) {
    try {
      helpers_.push_back(starter.Start([this, member] { Serve(member); }));
    } catch (const std::system_error&) {
      // Stopping at the first failure keeps the member numbers without gaps, from 0 to Size() - 1.
      break;
    } catch (const std::bad_alloc&) {
      break;
    }
  }
}

ThreadTeam::~ThreadTeam() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  start_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void ThreadTeam::RunGuarded(const std::function<void(unsigned)>& work, unsigned member) {
  try {
    work(member);
  } catch (...) {
    std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::current_exception();
    failing_.store(true, std::memory_order_relaxed);
  }
}

void ThreadTeam::Serve(unsigned member) {
  std::uint64_t served = 0;
  for (;;) {
    const std::function<void(unsigned)>* work;
    {
      std::unique_lock lock(mutex_);
      // Comparing generations keeps a helper from running the same work twice, also after a
      // spurious wake-up.
      start_.wait(lock, [&] { return stopping_ || generation_ != served; });
      if (stopping_) return;
      served = generation_;
      work = work_;
    }
    RunGuarded(*work, member);
    std::lock_guard lock(mutex_);
    if (--running_ == 0) done_.notify_one();
  }
}

void ThreadTeam::Run(const std::function<void(unsigned member)>& work) {
  if (helpers_.empty()) {
    work(0);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    work_ = &work;
    running_ = unsigned(helpers_.size());
    failure_ = nullptr;
    failing_.store(false, std::memory_order_relaxed);
    ++generation_;
  }
  start_.notify_all();
  // Guarded for the caller too: an exception leaving Run here would let helpers go on using work,
  // which the caller owns.
  RunGuarded(work, 0);
  std::exception_ptr failure;
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return running_ == 0; });
    failure = std::exchange(failure_, nullptr);
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace gleaner::conversion
