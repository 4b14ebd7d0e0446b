#include "app/conversion/MappedFile.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

namespace gleaner::conversion {

namespace {

// The mappings that the handler looks at: a fixed table, since the handler may take no lock and
// allocate nothing. A place is taken, then filled with its range; the handler reads only places
// whose range is set.
struct Place {
  std::atomic<bool> taken{false};
  std::atomic<std::uintptr_t> begin{0};  // 0 while the range is not set
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> shrank{false};
};

constexpr std::size_t kPlaces = 1024;
Place places[kPlaces];
std::uintptr_t pageSize = 4096;
struct sigaction before {};
bool handling = false;

void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (Place& place : places) {
    const std::uintptr_t begin = place.begin.load(std::memory_order_acquire);
    const std::uintptr_t end = place.end.load(std::memory_order_acquire);
    if (begin == 0 || at < begin || at >= end) continue;
    // The rest of the mapping becomes zero pages, and the read that failed is made again. mmap
    // is a plain system call here, which a handler may make.
    const std::uintptr_t page = at & ~(pageSize - 1);
    if (::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
               MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) == MAP_FAILED)
      break;
    place.shrank.store(true, std::memory_order_relaxed);
    return;
  }
  // Not a mapped file's: as the handler that was there before would do.
  if ((before.sa_flags & SA_SIGINFO) != 0 && before.sa_sigaction != nullptr) {
    before.sa_sigaction(signal, info, context);
    return;
  }
  if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
    before.sa_handler(signal);
    return;
  }
  // The default action ends the process: a fault happens again as the handler returns, and a
  // signal that was sent is raised again, to be taken once the handler has returned.
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  ::sigemptyset(&standard.sa_mask);
  ::sigaction(SIGBUS, &standard, nullptr);
  if (info->si_code <= 0) ::raise(signal);
}

void Install() {
  pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  ::sigemptyset(&action.sa_mask);
  handling = ::sigaction(SIGBUS, &action, &before) == 0;
}

Place* TakePlace() {
  for (Place& place : places) {
    bool free = false;
    if (place.taken.compare_exchange_strong(free, true, std::memory_order_acq_rel)) return &place;
  }
  return nullptr;
}

}  // namespace

MappedFile::MappedFile(int fd, std::uint64_t size) : size_(size) {
  static std::once_flag installed;
  std::call_once(installed, Install);
  if (!handling || size == 0 || size > std::uint64_t(SIZE_MAX) / 2) return;
  Place* place = TakePlace();
  if (place == nullptr) return;
  void* bytes = ::mmap(nullptr, std::size_t(size), PROT_READ, MAP_SHARED, fd, 0);
  if (bytes == MAP_FAILED) {
    place->taken.store(false, std::memory_order_release);
    return;
  }
  bytes_ = static_cast<char*>(bytes);
  place_ = std::size_t(place - places);
  const auto begin = reinterpret_cast<std::uintptr_t>(bytes);
  place->shrank.store(false, std::memory_order_relaxed);
  place->end.store((begin + std::uintptr_t(size) + pageSize - 1) & ~(pageSize - 1),
                   std::memory_order_release);
  place->begin.store(begin, std::memory_order_release);
}

MappedFile::~MappedFile() {
  if (bytes_ == nullptr) return;
  Place& place = places[place_];
  place.begin.store(0, std::memory_order_release);
  place.end.store(0, std::memory_order_release);
  ::munmap(bytes_, std::size_t(size_));
  place.taken.store(false, std::memory_order_release);
}

void MappedFile::Release(std::uint64_t from, std::uint64_t to) const noexcept {
  // The system maps the pages around one that is read up to this far, aligned to it.
  constexpr std::uintptr_t kAround = std::uintptr_t{64} << 10;
  if (bytes_ == nullptr || from >= to) return;
  const auto base = reinterpret_cast<std::uintptr_t>(bytes_);
  const std::uintptr_t first = std::max(base, (base + std::uintptr_t(from)) & ~(kAround - 1));
  const std::uintptr_t last = base + std::uintptr_t(std::min(to, size_));
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

bool MappedFile::Shrank() const noexcept {
  return bytes_ != nullptr && places[place_].shrank.load(std::memory_order_relaxed);
}

}  // namespace gleaner::conversion
