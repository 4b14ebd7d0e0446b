// Memory: where the word table of a collector takes its memory from. A caller may
// give a source of its own (a test gives one that runs out, to see the collector fail cleanly).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

namespace gleaner {

class MemorySource {
 public:
  virtual ~MemorySource() = default;
  // `bytes` of zeroed memory, aligned for any type; throws std::bad_alloc.
  virtual void* Allocate(std::size_t bytes) = 0;
  // The same, for a block whose bytes are each written before they are read: it may get its
  // pages only as they are first written, so that a block used in part costs that part alone.
  virtual void* AllocateWritten(std::size_t bytes) { return Allocate(bytes); }
  // Gives back a block of Allocate with its size.
  virtual void Release(void* block, std::size_t bytes) noexcept = 0;
};

// The system's memory. Large blocks are mapped directly, on huge pages where the system offers
// them, so that a large table costs fewer misses of the address translation; their pages are
// zero until first written.
MemorySource& SystemMemory();

}  // namespace gleaner

namespace gleaner::conversion {

// Each thread works on its own sets and tables; keeping their bookkeeping on cache lines of its
// own spares the threads from invalidating each other's.
constexpr std::size_t kCacheLine = 128;

// A zeroed array of trivial values from a memory source, released with it.
template <class T>
class ZeroedArray {
 public:
  ZeroedArray() = default;
  ZeroedArray(MemorySource& memory, std::size_t size)
      : memory_(&memory), data_(static_cast<T*>(memory.Allocate(size * sizeof(T)))), size_(size) {}
  // For values that are each written before they are read (MemorySource::AllocateWritten).
  struct WrittenFirst {};
  ZeroedArray(MemorySource& memory, std::size_t size, WrittenFirst)
      : memory_(&memory),
        data_(static_cast<T*>(memory.AllocateWritten(size * sizeof(T)))),
        size_(size) {}
  ~ZeroedArray() { Reset(); }
  ZeroedArray(ZeroedArray&& other) noexcept
      : memory_(other.memory_),
        data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)) {}
  ZeroedArray& operator=(ZeroedArray&& other) noexcept {
    if (this != &other) {
      Reset();
      memory_ = other.memory_;
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }

  T* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  T& operator[](std::size_t i) const { return data_[i]; }

 private:
  void Reset() {
    if (data_ != nullptr) memory_->Release(data_, size_ * sizeof(T));
    data_ = nullptr;
    size_ = 0;
  }

  MemorySource* memory_ = nullptr;
  T* data_ = nullptr;
  std::size_t size_ = 0;
};

// Bytes that are not cleared when they are taken, and that grow in place where the system can: a
// large block is moved by remapping its pages, not copied, so that a buffer that grows to hold
// one long word holds it once.
class ByteBuffer {
 public:
  ByteBuffer() = default;
  ~ByteBuffer() { std::free(data_); }
  ByteBuffer(ByteBuffer&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), capacity_(std::exchange(other.capacity_, 0)) {}
  ByteBuffer& operator=(ByteBuffer&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(capacity_, other.capacity_);
    return *this;
  }

  char* Data() const { return data_; }
  std::size_t Capacity() const { return capacity_; }
  // Room for at least `size` bytes, the bytes held kept; at least twice as much as before when
  // it grows. Throws std::bad_alloc.
  void Reserve(std::size_t size) {
    if (size <= capacity_) return;
    const std::size_t grown = std::max(size, capacity_ * 2);
    void* data = std::realloc(data_, grown);
    if (data == nullptr) throw std::bad_alloc();
    data_ = static_cast<char*>(data);
    capacity_ = grown;
  }
  // Gives the memory back.
  void Release() {
    std::free(std::exchange(data_, nullptr));
    capacity_ = 0;
  }

 private:
  char* data_ = nullptr;
  std::size_t capacity_ = 0;
};

}  // namespace gleaner::conversion
