#include "app/conversion/MappedFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

namespace gleaner::conversion {

namespace {

// The mappings that the handler looks at: a fixed table, since the handler may take no lock and
// allocate nothing. A place is taken, then filled with its range (its end first, its start
// last); it is emptied in the other order before the mapping goes. The handler reads a start,
// the end, and the start again, so that it never pairs the start of one mapping with the end of
// another.
struct Place {
  std::atomic<bool> taken{false};
  std::atomic<std::uintptr_t> begin{0};  // 0 while the range is not set
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> shrank{false};
};
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free);

constexpr std::size_t kPlaces = 1024;
Place places[kPlaces];
std::uintptr_t pageSize = 4096;
// The disposition of SIGBUS before ours, read before ours is set, so that the handler never
// sees it unset.
struct sigaction before {};
bool handling = false;

// The place whose mapping holds `at`, and where that mapping ends; or none.
Place* PlaceOf(std::uintptr_t at, std::uintptr_t& end) {
  for (Place& place : places) {
    const std::uintptr_t begin = place.begin.load(std::memory_order_acquire);
    if (begin == 0 || at < begin) continue;
    end = place.end.load(std::memory_order_acquire);
    if (at < end && place.begin.load(std::memory_order_acquire) == begin) return &place;
  }
  return nullptr;
}

// What the disposition before ours does with the signal. A fault that it would end the process
// for ends it: the disposition becomes the default and the read faults again as we return.
void Chain(int signal, siginfo_t* info, void* context) {
  if ((before.sa_flags & SA_SIGINFO) != 0) {
    if (before.sa_sigaction != nullptr) before.sa_sigaction(signal, info, context);
    return;
  }
  if (before.sa_handler == SIG_IGN && info->si_code <= 0) return;  // sent, and ignored
  if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
    before.sa_handler(signal);
    return;
  }
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  ::sigemptyset(&standard.sa_mask);
  ::sigaction(SIGBUS, &standard, nullptr);
  // A signal that was sent is raised again, to be taken once this handler has returned.
  if (info->si_code <= 0) ::raise(signal);
}

void OnBusError(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  // Only the system's report of a page that is not there (a file cut short under its mapping,
  // or a page it could not read) concerns us; si_addr of a signal sent by a process is no
  // address, and a memory failure is not ours to hide.
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  std::uintptr_t end = 0;
  Place* place = info->si_code == BUS_ADRERR ? PlaceOf(at, end) : nullptr;
  if (place != nullptr) {
    // The rest of the mapping becomes zero pages, and the read that failed is made again. mmap
    // is a plain system call, which a handler may make.
    const std::uintptr_t page = at & ~(pageSize - 1);
    if (page < end && ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                             MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) != MAP_FAILED) {
      place->shrank.store(true, std::memory_order_relaxed);
      errno = savedErrno;
      return;
    }
  }
  Chain(signal, info, context);
  errno = savedErrno;
}

void Install() {
  pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));
  if (::sigaction(SIGBUS, nullptr, &before) != 0) return;
  struct sigaction action {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  // What the handler before ours blocked while it ran stays blocked while it runs inside ours.
  action.sa_mask = before.sa_mask;
  handling = ::sigaction(SIGBUS, &action, nullptr) == 0;
}

// Whether the handler of SIGBUS is still ours: a program may set its own after the first file
// was mapped, and then a file that shrinks must not be read where it is mapped.
bool Handling() {
  struct sigaction current {};
  return handling && ::sigaction(SIGBUS, nullptr, &current) == 0 &&
         (current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == OnBusError;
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
  if (size == 0 || !Handling() || size > std::uint64_t(SIZE_MAX) / 2) return;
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
