// Times the scan of a file alone, apart from the sort and the output that follow it:
//   gleaner-scan-phase FILE THREADS RUNS
// prints the median of RUNS scans in seconds, each by a collector of its own on THREADS threads
// (created before the clock starts), as gleaner-cli reads a plain file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/Conversion.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FILE THREADS RUNS\n", argv[0]);
    return 1;
  }
  const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  const auto threads = unsigned(std::max(1, std::atoi(argv[2])));
  const int runs = std::max(1, std::atoi(argv[3]));
  const gleaner::WordCollector::InputFile file{fd, std::uint64_t(info.st_size)};
  std::vector<double> seconds;
  std::size_t words = 0;
  for (int run = 0; run < runs; ++run) {
    gleaner::WordCollector collector(3, {threads});
    collector.Threads();
    const auto start = std::chrono::steady_clock::now();
    collector.ScanFiles(std::span(&file, 1));
    seconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    words = collector.FinishList().Size();
  }
  std::sort(seconds.begin(), seconds.end());
  std::printf("%.6f %zu\n", seconds[seconds.size() / 2], words);
  ::close(fd);
  return 0;
}
