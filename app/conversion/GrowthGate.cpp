/*
 * Runs each growth as a round under one mutex: arriving threads take tickets and sleep, one leader
 * gets the memory, then all of them move slots with the lock released. The last to finish
 * completes the growth and resets the counters. Raising generation_ ends the round and frees the
 * sleepers.
 */
#include "app/conversion/GrowthGate.h"

namespace gleaner::conversion {

void GrowthGate::Join() {
  std::unique_lock lock(mutex_);
  if (failure_) std::rethrow_exception(failure_);
  // Read again under the lock, since the growth that Pass saw may have ended meanwhile.
  if (!due_.load(std::memory_order_relaxed)) return;
  const std::uint64_t generation = generation_;
  const unsigned ticket = arrived_++;
  if (arrived_ == active_) {
    Lead(lock);
  } else {
    changed_.wait(
        lock, [&] { return generation_ != generation || moving_ || failure_ || leaderWanted_; });
    if (failure_) std::rethrow_exception(failure_);
    if (generation_ != generation) return;
    if (leaderWanted_ && !moving_) {
      leaderWanted_ = false;
      Lead(lock);
    }
  }
  Move(lock, ticket, generation);
}

void GrowthGate::Lead(std::unique_lock<std::mutex>& lock) {
  try {
    table_.PrepareGrowth();
  } catch (...) {
    failure_ = std::current_exception();
    changed_.notify_all();
    lock.unlock();
    throw;
  }
  moving_ = true;
  changed_.notify_all();
}

void GrowthGate::Move(std::unique_lock<std::mutex>& lock, unsigned ticket,
                      std::uint64_t generation) {
  const unsigned movers = arrived_;
  lock.unlock();
  table_.MoveSlots(ticket, movers);
  lock.lock();
  if (++moved_ == movers) {
    table_.CompleteGrowth();
    due_.store(false, std::memory_order_relaxed);
    arrived_ = 0;
    moved_ = 0;
    moving_ = false;
    ++generation_;
    changed_.notify_all();
    return;
  }
  changed_.wait(lock, [&] { return generation_ != generation; });
}

void GrowthGate::Leave() noexcept {
  std::lock_guard lock(mutex_);
  --active_;
  // The others may be waiting for this thread alone: with 3 of 4 arrived, its leaving makes 3 ==
  // 3, and a sleeper must lead.
  if (due_.load(std::memory_order_relaxed) && !failure_ && !moving_ && active_ > 0 &&
      arrived_ == active_) {
    leaderWanted_ = true;
    changed_.notify_all();
  }
}

}  // namespace gleaner::conversion
