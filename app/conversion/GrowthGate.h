// GrowthGate: holds the threads that add to a word table while it grows. A thread that finds the
// table crowded asks for a growth; every thread passes the gate between additions, and once all
// that are still adding have come, they move the table's slots together and go on.
//
// A thread that has nothing more to add leaves, so that the others do not wait for it; it must
// leave however it ends, an exception included. When the growth cannot get its memory, every
// thread at the gate and every later one throws that failure.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>

#include "app/conversion/WordTable.h"

namespace gleaner::conversion {

class GrowthGate {
 public:
  GrowthGate(WordTable& table, unsigned members)
      : table_(table), members_(members), active_(members) {}

  // Whether one thread alone adds to the table.
  bool Alone() const { return members_ == 1; }

  void Request() { due_.store(true, std::memory_order_relaxed); }
  // Between additions: takes part in a growth that is due.
  void Pass() {
    if (due_.load(std::memory_order_relaxed)) Join();
  }
  void Leave() noexcept;

  // Leaves the gate as its thread ends.
  class Member {
   public:
    explicit Member(GrowthGate& gate) : gate_(gate) {}
    ~Member() { gate_.Leave(); }
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;

   private:
    GrowthGate& gate_;
  };

 private:
  void Join();
  // With the lock held, by the last thread to come: gets the memory, and lets the others move.
  void Lead(std::unique_lock<std::mutex>& lock);
  void Move(std::unique_lock<std::mutex>& lock, unsigned ticket, std::uint64_t generation);

  WordTable& table_;
  unsigned members_;
  std::atomic<bool> due_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  unsigned active_;
  unsigned arrived_ = 0;
  unsigned moved_ = 0;
  bool moving_ = false;
  bool leaderWanted_ = false;  // the last thread not yet at the gate left it
  std::uint64_t generation_ = 0;
  std::exception_ptr failure_;
};

}  // namespace gleaner::conversion
