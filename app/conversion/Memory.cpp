#include "app/conversion/Memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace gleaner {

namespace {

class System final : public MemorySource {
 public:
  void* Allocate(std::size_t bytes) override {
    if (bytes >= kMapped) {
      void* block = Map(bytes);
      Populate(block, bytes);
      return block;
    }
    void* block = std::malloc(bytes == 0 ? 1 : bytes);
    if (block == nullptr) throw std::bad_alloc();
    std::memset(block, 0, bytes);
    return block;
  }

  // Pages that are written first need not be given at once: calloc leaves a block that it maps
  // untouched, and the system gives each page as it is written.
  void* AllocateWritten(std::size_t bytes) override {
    if (bytes >= kMapped) return Map(bytes);
    void* block = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (block == nullptr) throw std::bad_alloc();
    return block;
  }

  void Release(void* block, std::size_t bytes) noexcept override {
    if (bytes >= kMapped)
      ::munmap(block, bytes);
    else
      std::free(block);
  }

 private:
  static constexpr std::size_t kMapped = std::size_t{2} << 20;

  static void* Map(std::size_t bytes) {
    void* block =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    ::madvise(block, bytes, MADV_HUGEPAGE);
#endif
    return block;
  }

  // Gives the block its pages now, by writing. A page that is read first is the shared zero
  // page until it is written, and replacing it then stops every thread of the process to flush
  // its address translations.
  static void Populate(void* block, std::size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
    if (::madvise(block, bytes, MADV_POPULATE_WRITE) == 0) return;
#endif
    std::memset(block, 0, bytes);
  }
};

}  // namespace

MemorySource& SystemMemory() {
  static System system;
  return system;
}

}  // namespace gleaner
