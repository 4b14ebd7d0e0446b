#include "app/conversion/Streams.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/conversion/ByteClass.h"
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

using conversion::ByteBuffer;

struct Block {
  ByteBuffer bytes;
  std::size_t size = 0;  // what is scanned: up to the last cut, or all of it
  bool last = false;
  // Not one place to cut in it: a run of letters that goes on into the next block.
  bool uncut = false;

  std::string_view Text() const { return {bytes.Data(), size}; }
};

// Fills blocks from the source, each cut where CutLength allows; what follows the cut goes in
// front of the next block. A block without a place to cut is given whole.
class BlockReader {
 public:
  BlockReader(ByteSource& source, std::size_t blockSize)
      : source_(source), blockSize_(std::max<std::size_t>(blockSize, 64)) {}

  void Fill(Block& block) {
    block.bytes.Reserve(blockSize_);
    char* const bytes = block.bytes.Data();
    std::memcpy(bytes, rest_.data(), rest_.size());
    std::size_t filled = rest_.size();
    bool ended = false;
    while (filled < blockSize_ && !ended) {
      const std::size_t got = source_.Read(bytes + filled, blockSize_ - filled);
      ended = got == 0;
      filled += got;
    }
    const std::size_t cut = ended ? filled : CutLength({bytes, filled});
    block.uncut = !ended && cut == 0;
    block.size = block.uncut ? filled : cut;
    block.last = ended;
    rest_.assign(bytes + block.size, filled - block.size);
  }

 private:
  ByteSource& source_;
  std::size_t blockSize_;
  std::string rest_;
};

// Hands the blocks of a stream to the collector. A block without a place to cut is a run of
// letters: inside a tag nothing of it counts, and it is dropped; outside one it is a word, kept
// until the first cut of a block after it, and scanned with what comes before that cut.
class RunJoiner {
 public:
  void Take(WordCollector& collector, const Block& block) {
    std::string_view text = block.Text();
    if (block.uncut) {
      if (held_ > 0 || !collector.InsideTag()) Hold(text);
      return;
    }
    if (held_ > 0) {
      // A cut after the first byte that no word or reference contains, or the block's own.
      std::size_t end = 0;
      while (end < text.size() && !conversion::IsCutByte(conversion::Byte(text[end]))) ++end;
      end = std::min(end + 1, text.size());
      Hold(text.substr(0, end));
      text.remove_prefix(end);
      // In lower case, the word is added as it is held, not copied to be lowered.
      char* const run = run_.Data();
      for (std::size_t i = 0; i < held_; ++i)
        run[i] = char(conversion::LowerAscii(conversion::Byte(run[i])));
      const std::string_view word(run, std::exchange(held_, 0));
      collector.ScanContinued(word);
      run_.Release();
    }
    if (!text.empty()) collector.ScanContinued(text);
  }

  // A stream that ended early (a failure) leaves nothing for the next.
  void Reset() {
    held_ = 0;
    run_.Release();
  }

 private:
  void Hold(std::string_view bytes) {
    if (bytes.empty()) return;
    run_.Reserve(held_ + bytes.size());
    std::memcpy(run_.Data() + held_, bytes.data(), bytes.size());
    held_ += bytes.size();
  }

  ByteBuffer run_;
  std::size_t held_ = 0;
};

// Two blocks going round between the reading thread and the scan.
class Relay {
 public:
  // On the reading thread: fills the free blocks, the first of them being `free`.
  void Produce(BlockReader& reader, Block& free) {
    Put(free_, &free);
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

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Block*> free_;
  std::deque<Block*> filled_;
  bool stopping_ = false;
  std::exception_ptr failure_;
};

}  // namespace

struct StreamScanner::Impl {
  explicit Impl(const StreamOptions& options)
      : blockSize(options.blockSize),
        starter(options.reader != nullptr ? *options.reader : SystemThreads()) {}

  void Scan(WordCollector& collector, ByteSource& source) {
    collector.StartInput();
    joiner.Reset();
    BlockReader reader(source, blockSize);
    // A stream that ends within a block takes no thread.
    reader.Fill(blocks[0]);
    if (blocks[0].last) return joiner.Take(collector, blocks[0]);
    Relay relay;
    std::thread thread;
    try {
      thread = starter.Start([&] { relay.Produce(reader, blocks[1]); });
    } catch (const std::system_error&) {
      joiner.Take(collector, blocks[0]);
      return ScanInTurns(collector, reader);
    } catch (const std::bad_alloc&) {
      joiner.Take(collector, blocks[0]);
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
    joiner.Take(collector, blocks[0]);
    relay.Return(blocks[0]);
    for (;;) {
      Block& block = relay.TakeFilled();
      joiner.Take(collector, block);
      const bool last = block.last;
      relay.Return(block);
      if (last) break;
    }
    join.done = true;
  }

  void ScanInTurns(WordCollector& collector, BlockReader& reader) {
    Block& block = blocks[0];
    do {
      reader.Fill(block);
      joiner.Take(collector, block);
    } while (!block.last);
  }

  std::size_t blockSize;
  ThreadStarter& starter;
  Block blocks[2];
  RunJoiner joiner;
};

StreamScanner::StreamScanner(const StreamOptions& options)
    : impl_(std::make_unique<Impl>(options)) {}

StreamScanner::~StreamScanner() = default;

void StreamScanner::Scan(WordCollector& collector, ByteSource& source) {
  impl_->Scan(collector, source);
}

void ScanStream(WordCollector& collector, ByteSource& source, const StreamOptions& options) {
  StreamScanner(options).Scan(collector, source);
}

}  // namespace gleaner
