#include "app/conversion/Streams.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/conversion/Chunks.h"

namespace gleaner {

DescriptorSource::DescriptorSource(int fd) : fd_(fd) {
  struct stat info {};
  if (::fstat(fd, &info) == 0 && (S_ISREG(info.st_mode) || S_ISBLK(info.st_mode))) return;
  // Input that may keep a read waiting: Cancel wakes it through a pipe.
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
#if defined(F_SETPIPE_SZ)
  // A larger pipe takes fewer reads, and fewer switches between writer and reader.
  if (S_ISFIFO(info.st_mode)) ::fcntl(fd, F_SETPIPE_SZ, 1 << 20);
#endif
}

DescriptorSource::~DescriptorSource() {
  for (int end : wake_)
    if (end >= 0) ::close(end);
}

std::size_t DescriptorSource::Read(char* buffer, std::size_t size) {
  for (;;) {
    if (wake_[0] >= 0) {
      pollfd waits[2] = {{fd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      if (::poll(waits, 2, -1) < 0 && errno != EINTR)
        throw std::system_error(errno, std::generic_category());
      if (waits[1].revents != 0) return 0;
      if (waits[0].revents == 0) continue;
    }
    const ssize_t got = ::read(fd_, buffer, size);
    if (got >= 0) return std::size_t(got);
    if (errno != EINTR && errno != EAGAIN) throw std::system_error(errno, std::generic_category());
  }
}

void DescriptorSource::Cancel() {
  // When the pipe is full, a wake-up is waiting already.
  if (wake_[1] >= 0) [[maybe_unused]]
    const ssize_t written = ::write(wake_[1], "", 1);
}

std::size_t PrefixedSource::Read(char* buffer, std::size_t size) {
  if (given_ == head_.size()) return rest_.Read(buffer, size);
  const std::size_t n = head_.copy(buffer, size, given_);
  given_ += n;
  return n;
}

namespace {

struct Block {
  std::vector<char> bytes;
  std::size_t size = 0;  // what is scanned: up to the last cut
  bool last = false;
};

// Fills blocks from the source, each cut where CutLength allows; what follows the cut goes in
// front of the next block.
class BlockReader {
 public:
  BlockReader(ByteSource& source, std::size_t blockSize)
      : source_(source), blockSize_(std::max<std::size_t>(blockSize, 64)) {}

  void Fill(Block& block) {
    // What followed the last cut may be longer than a block, after a block that had to grow.
    const std::size_t size = std::max(blockSize_, 2 * rest_.size());
    if (block.bytes.size() < size) block.bytes.resize(size);
    std::memcpy(block.bytes.data(), rest_.data(), rest_.size());
    std::size_t filled = rest_.size();
    bool ended = false;
    std::size_t cut;
    for (;;) {
      while (filled < block.bytes.size() && !ended) {
        const std::size_t got =
            source_.Read(block.bytes.data() + filled, block.bytes.size() - filled);
        ended = got == 0;
        filled += got;
      }
      if (ended) {
        cut = filled;
        break;
      }
      if ((cut = CutLength({block.bytes.data(), filled})) > 0) break;
      // Not one byte to cut after in the whole block: it grows until there is.
      block.bytes.resize(block.bytes.size() * 2);
    }
    rest_.assign(block.bytes.data() + cut, filled - cut);
    block.size = cut;
    block.last = ended;
  }

 private:
  ByteSource& source_;
  std::size_t blockSize_;
  std::string rest_;
};

// Two blocks going round between the reading thread and the scan.
class Relay {
 public:
  Relay() : free_{&blocks_[0], &blocks_[1]} {}

  // On the reading thread.
  void Produce(BlockReader& reader) {
    try {
      for (Block* block; (block = TakeFree()) != nullptr;) {
        reader.Fill(*block);
        const bool last = block->last;
        Put(filled_, block);
        if (last) return;
      }
    } catch (...) {
      std::lock_guard lock(mutex_);
      failure_ = std::current_exception();
      changed_.notify_all();
    }
  }

  // The next filled block; the reader's failure once the blocks before it are taken.
  Block& TakeFilled() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !filled_.empty() || failure_; });
    if (filled_.empty()) std::rethrow_exception(failure_);
    Block* block = filled_.front();
    filled_.pop_front();
    return *block;
  }
  void Return(Block& block) { Put(free_, &block); }

  void Stop() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
  }

 private:
  Block* TakeFree() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !free_.empty() || stopping_; });
    if (stopping_) return nullptr;
    Block* block = free_.front();
    free_.pop_front();
    return block;
  }
  void Put(std::deque<Block*>& queue, Block* block) {
    std::lock_guard lock(mutex_);
    queue.push_back(block);
    changed_.notify_all();
  }

  Block blocks_[2];
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block*> free_;
  std::deque<Block*> filled_;
  bool stopping_ = false;
  std::exception_ptr failure_;
};

void ScanInTurns(WordCollector& collector, BlockReader& reader) {
  Block block;
  do {
    reader.Fill(block);
    collector.ScanContinued({block.bytes.data(), block.size});
  } while (!block.last);
}

}  // namespace

void ScanStream(WordCollector& collector, ByteSource& source, const StreamOptions& options) {
  collector.StartInput();
  BlockReader reader(source, options.blockSize);
  ThreadStarter& starter = options.reader != nullptr ? *options.reader : SystemThreads();
  Relay relay;
  std::thread thread;
  try {
    thread = starter.Start([&] { relay.Produce(reader); });
  } catch (const std::system_error&) {
    return ScanInTurns(collector, reader);
  } catch (const std::bad_alloc&) {
    return ScanInTurns(collector, reader);
  }
  // Whatever ends the scan, the reading stops and its thread is joined.
  struct Join {
    ByteSource& source;
    Relay& relay;
    std::thread& thread;
    bool done = false;
    ~Join() {
      if (!done) source.Cancel();
      relay.Stop();
      thread.join();
    }
  } join{source, relay, thread};
  for (;;) {
    Block& block = relay.TakeFilled();
    collector.ScanContinued({block.bytes.data(), block.size});
    const bool last = block.last;
    relay.Return(block);
    if (last) break;
  }
  join.done = true;
}

}  // namespace gleaner
