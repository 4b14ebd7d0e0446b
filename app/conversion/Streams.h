// Streams: text read as it comes (standard input, a pipe, a device, or a decompressor), scanned
// block by block while the next block is read.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "app/conversion/Collector.h"
#include "app/conversion/ThreadTeam.h"

namespace gleaner {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `size` bytes; 0 at the end. Throws when reading fails.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
  // Makes a Read in progress on another thread, and every later one, end at once; called when
  // the scan has failed and the reading is no longer wanted.
  virtual void Cancel() {}
};

// An open file descriptor, not closed by the source. Reading fails with std::system_error.
class DescriptorSource final : public ByteSource {
 public:
  explicit DescriptorSource(int fd);
  ~DescriptorSource() override;
  DescriptorSource(const DescriptorSource&) = delete;
  DescriptorSource& operator=(const DescriptorSource&) = delete;

  std::size_t Read(char* buffer, std::size_t size) override;
  void Cancel() override;

 private:
  int fd_;
  int wake_[2] = {-1, -1};  // a pipe that Cancel writes to, to end a wait for input
};

// A stream whose first bytes were taken from it already, to look at them: gives them, then the
// rest of the source's.
class PrefixedSource final : public ByteSource {
 public:
  PrefixedSource(std::string head, ByteSource& rest) : head_(std::move(head)), rest_(rest) {}

  std::size_t Read(char* buffer, std::size_t size) override;
  void Cancel() override { rest_.Cancel(); }

 private:
  std::string head_;
  std::size_t given_ = 0;
  ByteSource& rest_;
};

struct StreamOptions {
  // Text is read in blocks of this size; two are in use.
  std::size_t blockSize = std::size_t{16} << 20;
  // Where the reading thread comes from, the system's when not given; without a thread, reading
  // and scanning take turns.
  ThreadStarter* reader = nullptr;
};

// Scans streams one after another, each to its end as one input, starting outside a tag, in
// blocks that it keeps from one stream to the next. A stream that ends within its first block is
// read and scanned on the calling thread; a longer one is read on a thread of its own while the
// block before is scanned.
//
// What it holds stays within its two blocks, whatever the text, but for a word longer than a
// block, which it holds once: a block without a place to cut (Chunks.h) is a run of letters,
// kept until the place where it ends, or dropped at once inside a tag, where nothing of it counts.
class StreamScanner {
 public:
  explicit StreamScanner(const StreamOptions& options = {});
  ~StreamScanner();
  StreamScanner(const StreamScanner&) = delete;
  StreamScanner& operator=(const StreamScanner&) = delete;

  // Throws what reading or scanning throws; reading stops then.
  void Scan(WordCollector& collector, ByteSource& source);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// Scans one stream as a StreamScanner does.
void ScanStream(WordCollector& collector, ByteSource& source, const StreamOptions& options = {});

}  // namespace gleaner
