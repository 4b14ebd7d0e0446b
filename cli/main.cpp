// gleaner-cli: the word list of text files on the command line.

#include "app/Conversion.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef GLEANER_VERSION
#define GLEANER_VERSION "1.0"
#endif

namespace {

constexpr const char* kProgram = "gleaner-cli";

constexpr const char* kHelp =
    "Usage: gleaner-cli [OPTIONS] [FILE...]\n"
    "Writes the sorted list of the distinct words of the FILEs (standard input when there is\n"
    "none, or for \"-\"): runs of the letters a to z, lower-cased, outside HTML tags and\n"
    "character references, one word a line.\n"
    "\n"
    "  -m, --min N          the shortest word to keep, in letters (default 3)\n"
    "  -o, --output FILE    write the list to FILE instead of standard output\n"
    "      --lf             end lines with LF instead of CR LF\n"
    "  -j, --threads N      scan on N threads (default: one per core)\n"
    "      --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 for a bad command line, 2 when a file cannot be read or\n"
    "written.\n";

struct Settings {
  std::int32_t minimum = 3;
  std::optional<std::string> output;
  gleaner::LineEnding ending = gleaner::LineEnding::CrLf;
  unsigned threads = 0;
  std::vector<std::string> files;
};

struct UsageError {
  std::string message;
};

struct Failure {
  std::string message;
};

unsigned CoreCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return unsigned(std::max(1, CPU_COUNT(&set)));
  return std::max(1u, std::thread::hardware_concurrency());
}

unsigned ParseThreads(const std::string& text) {
  unsigned value = 0;
  if (text.empty() || text.size() > 4 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    throw UsageError{"invalid thread count '" + text + "'"};
  value = unsigned(std::stoul(text));
  if (value == 0 || value > 1024) throw UsageError{"invalid thread count '" + text + "'"};
  return value;
}

// Returns false when the program should stop at once with success (--help, --version).
bool ParseArguments(int argc, char** argv, Settings& settings) {
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (optionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
      settings.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnd = true;
      continue;
    }
    if (arg == "--help") {
      std::fputs(kHelp, stdout);
      return false;
    }
    if (arg == "--version") {
      std::puts("gleaner-cli " GLEANER_VERSION);
      return false;
    }
    if (arg == "--lf") {
      settings.ending = gleaner::LineEnding::Lf;
      continue;
    }

    // Options that take a value: "-m 4", "-m4", "--min 4", "--min=4".
    std::string name;
    std::optional<std::string> value;
    if (arg.rfind("--", 0) == 0) {
      const std::size_t equals = arg.find('=');
      name = arg.substr(0, equals);
      if (equals != std::string::npos) value = arg.substr(equals + 1);
    } else {
      name = arg.substr(0, 2);
      if (arg.size() > 2) value = arg.substr(2);
    }
    const bool known = name == "-m" || name == "--min" || name == "-o" || name == "--output" ||
                       name == "-j" || name == "--threads";
    if (!known) throw UsageError{"unknown option '" + arg + "'"};
    if (!value) {
      if (i + 1 >= argc) throw UsageError{"option '" + name + "' needs a value"};
      value = argv[++i];
    }
    if (name == "-m" || name == "--min")
      settings.minimum = gleaner::ParseMinimumLength(*value);
    else if (name == "-o" || name == "--output")
      settings.output = *value;
    else
      settings.threads = ParseThreads(*value);
  }
  if (settings.files.empty()) settings.files.push_back("-");
  return true;
}

std::string Describe(const std::string& file) {
  return file == "-" ? std::string("standard input") : "'" + file + "'";
}

// One input: mapped into memory when it is a regular file, read in blocks otherwise.
class Input {
 public:
  explicit Input(std::string name) : name_(std::move(name)) {
    if (name_ == "-") {
      fd_ = STDIN_FILENO;
    } else {
      fd_ = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd_ < 0) throw Failure{"cannot open " + Describe(name_) + ": " + std::strerror(errno)};
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
      throw Failure{"cannot open " + Describe(name_) + ": " + std::strerror(errno)};
    if (S_ISDIR(info.st_mode))
      throw Failure{"cannot open " + Describe(name_) + ": " + std::strerror(EISDIR)};
    if (S_ISREG(info.st_mode)) {
      size_ = std::size_t(info.st_size);
      if (size_ == 0) {
        mapped_ = true;
      } else if (void* map = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
                 map != MAP_FAILED) {
        map_ = map;
        mapped_ = true;
        ::madvise(map_, size_, MADV_WILLNEED);
      }
    }
  }
  ~Input() {
    if (map_ != nullptr) ::munmap(map_, size_);
    if (fd_ > STDIN_FILENO) ::close(fd_);
  }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  bool Mapped() const { return mapped_; }
  std::size_t Size() const { return size_; }
  std::string_view Text() const { return {static_cast<const char*>(map_), map_ ? size_ : 0}; }
  const std::string& Name() const { return name_; }

  // Scans the input block by block; the buffer is used again for every block, so the memory
  // stays the same whatever the input's size.
  void ScanStream(gleaner::WordCollector& collector, std::vector<char>& buffer) const {
    collector.StartInput();
    std::size_t filled = 0;
    for (;;) {
      const ssize_t got = ::read(fd_, buffer.data() + filled, buffer.size() - filled);
      if (got < 0) {
        if (errno == EINTR) continue;
        throw Failure{"cannot read " + Describe(name_) + ": " + std::strerror(errno)};
      }
      if (got == 0) {
        collector.ScanContinued({buffer.data(), filled});
        return;
      }
      filled += std::size_t(got);
      if (filled < buffer.size()) continue;
      const std::size_t cut = gleaner::CutLength({buffer.data(), filled});
      if (cut == 0) {
        buffer.resize(buffer.size() * 2);
        continue;
      }
      collector.ScanContinued({buffer.data(), cut});
      std::memmove(buffer.data(), buffer.data() + cut, filled - cut);
      filled -= cut;
    }
  }

 private:
  std::string name_;
  int fd_ = -1;
  void* map_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
};

// A bar on standard error, shown only on a terminal and only once the work has taken a while.
class ProgressBar {
 public:
  ProgressBar(const gleaner::WordCollector& collector, std::uint64_t total)
      : collector_(collector), total_(total) {
    if (::isatty(STDERR_FILENO)) thread_ = std::thread([this] { Run(); });
  }
  ~ProgressBar() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run() {
    using namespace std::chrono_literals;
    const auto start = std::chrono::steady_clock::now();
    bool shown = false;
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, 200ms, [this] { return done_; })) {
      if (std::chrono::steady_clock::now() - start < 2s) continue;
      shown = true;
      const std::uint64_t done = collector_.BytesScanned();
      const double mb = double(done) / 1e6;
      if (total_ > 0) {
        const double part = std::min(1.0, double(done) / double(total_));
        constexpr int kWidth = 40;
        const int filled = int(part * kWidth);
        std::fprintf(stderr, "\r[%.*s%*s] %3d%%  %.0f MB", filled,
                     "########################################", kWidth - filled, "",
                     int(part * 100), mb);
      } else {
        std::fprintf(stderr, "\r%.0f MB", mb);
      }
      std::fflush(stderr);
    }
    if (shown) {
      std::fputs("\r\033[K", stderr);
      std::fflush(stderr);
    }
  }

  const gleaner::WordCollector& collector_;
  std::uint64_t total_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

void WriteStandardOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw Failure{std::string("cannot write standard output: ") + std::strerror(errno)};
    }
    bytes.remove_prefix(std::size_t(written));
  }
}

int Run(const Settings& settings) {
  // Every input is opened before any work, so that a bad name costs nothing and writes nothing.
  std::vector<std::unique_ptr<Input>> inputs;
  bool stdinTaken = false;
  for (const std::string& file : settings.files) {
    if (file == "-") {
      if (stdinTaken) continue;
      stdinTaken = true;
    }
    inputs.push_back(std::make_unique<Input>(file));
  }

  const unsigned threads = settings.threads != 0 ? settings.threads : CoreCount();
  gleaner::WordCollector collector(settings.minimum, {threads});
  std::vector<std::string_view> mapped;
  std::uint64_t total = 0;
  bool streams = false;
  for (const auto& input : inputs) {
    if (input->Mapped()) {
      mapped.push_back(input->Text());
      total += input->Size();
    } else {
      streams = true;
    }
  }
  std::vector<std::string> words;
  {
    ProgressBar progress(collector, streams ? 0 : total);
    collector.ScanInputs(mapped);
    if (streams) {
      std::vector<char> buffer(std::size_t{16} << 20);
      for (const auto& input : inputs)
        if (!input->Mapped()) input->ScanStream(collector, buffer);
    }
    words = collector.Finish();
  }

  if (settings.output)
    gleaner::SaveWordFile(words, *settings.output, settings.ending);
  else
    WriteStandardOutput(gleaner::FormatWordList(words, settings.ending));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_COLLATE, "");
  Settings settings;
  try {
    if (!ParseArguments(argc, argv, settings)) return 0;
  } catch (const UsageError& error) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram,
                 error.message.c_str(), kProgram);
    return 1;
  }
  try {
    return Run(settings);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "%s: %s\n", kProgram, failure.message.c_str());
  } catch (const gleaner::WordFileError& error) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.what());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.what());
  }
  return 2;
}
