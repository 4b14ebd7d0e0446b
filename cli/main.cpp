// gleaner-cli: the word list of text files on the command line.

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Conversion.h"

#ifndef GLEANER_VERSION
#error "GLEANER_VERSION comes from the project's version in CMake"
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

// What ends a run early: its message, and the exit status.
struct Failure {
  std::string message;
  int status = 2;
};

Failure UsageError(const std::string& message) {
  return {message + "\nTry '" + kProgram + " --help' for more information.", 1};
}

std::string Reason(int errorNumber) { return std::strerror(errorNumber); }

struct Settings {
  std::int32_t minimum = 3;
  std::optional<std::string> output;
  gleaner::LineEnding ending = gleaner::LineEnding::CrLf;
  unsigned threads = 0;
  std::vector<std::string> files;
};

unsigned CoreCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return unsigned(std::max(1, CPU_COUNT(&set)));
  return std::max(1u, std::thread::hardware_concurrency());
}

unsigned ParseThreads(const std::string& text) {
  const bool digits =
      !text.empty() && text.size() <= 4 &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  const unsigned value = digits ? unsigned(std::stoul(text)) : 0;
  if (value == 0 || value > 1024) throw UsageError("invalid thread count '" + text + "'");
  return value;
}

enum LongOnly : int { kOperand = 1, kLf = 256, kHelpOption, kVersionOption };

constexpr option kOptions[] = {{"min", required_argument, nullptr, 'm'},
                               {"output", required_argument, nullptr, 'o'},
                               {"threads", required_argument, nullptr, 'j'},
                               {"lf", no_argument, nullptr, kLf},
                               {"help", no_argument, nullptr, kHelpOption},
                               {"version", no_argument, nullptr, kVersionOption},
                               {nullptr, 0, nullptr, 0}};

// Returns false when the program should stop at once with success (--help, --version).
bool ParseArguments(int argc, char** argv, Settings& settings) {
  // "-": operands come back in order, as kOperand; ":": a missing value is reported as ':'. Every
  // short option takes a value, so each call reads one argument (and maybe its value), the one
  // at optind before it.
  const char* const kShort = "-:m:o:j:";
  opterr = 0;
  for (;;) {
    const std::string argument = optind < argc ? argv[optind] : "";
    int index = -1;
    const int option = getopt_long(argc, argv, kShort, kOptions, &index);
    if (option == -1) break;
    // A long option is known by its whole name only, not by a start of it.
    if (index >= 0 &&
        argument.substr(0, argument.find('=')) != std::string("--") + kOptions[index].name)
      throw UsageError("unknown option '" + argument + "'");
    switch (option) {
      case kOperand:
        settings.files.push_back(optarg);
        break;
      case 'm':
        settings.minimum = gleaner::ParseMinimumLength(optarg);
        break;
      case 'o':
        settings.output = optarg;
        break;
      case 'j':
        settings.threads = ParseThreads(optarg);
        break;
      case kLf:
        settings.ending = gleaner::LineEnding::Lf;
        break;
      case kHelpOption:
        std::fputs(kHelp, stdout);
        return false;
      case kVersionOption:
        std::puts("gleaner-cli " GLEANER_VERSION);
        return false;
      case ':':
        throw UsageError("option '" + argument + "' needs a value");
      default:
        throw UsageError("unknown option '" + argument + "'");
    }
  }
  // What follows "--".
  for (; optind < argc; ++optind) settings.files.push_back(argv[optind]);
  if (settings.files.empty()) settings.files.push_back("-");
  return true;
}

std::string Describe(const std::string& file) {
  return file == "-" ? std::string("standard input") : "'" + file + "'";
}

// One input: a regular file, which the collector reads in parts as it scans them, or a stream.
// A regular file whose size the system gives as 0 may hold data all the same (the files of
// /proc), and is read as a stream.
class Input {
 public:
  explicit Input(std::string name) : name_(std::move(name)) {
    if (name_ == "-") {
      fd_ = STDIN_FILENO;
    } else {
      fd_ = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd_ < 0) throw Failure{"cannot open " + Describe(name_) + ": " + Reason(errno)};
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
      throw Failure{"cannot open " + Describe(name_) + ": " + Reason(errno)};
    if (S_ISDIR(info.st_mode))
      throw Failure{"cannot open " + Describe(name_) + ": " + Reason(EISDIR)};
    if (S_ISREG(info.st_mode) && info.st_size > 0) size_ = std::uint64_t(info.st_size);
  }
  ~Input() {
    if (fd_ > STDIN_FILENO) ::close(fd_);
  }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  bool IsFile() const { return size_ > 0; }
  gleaner::WordCollector::InputFile File() const { return {fd_, size_}; }
  const std::string& Name() const { return name_; }

  void ScanStream(gleaner::WordCollector& collector) const {
    gleaner::DescriptorSource source(fd_);
    try {
      gleaner::ScanStream(collector, source);
    } catch (const std::system_error& error) {
      throw Failure{"cannot read " + Describe(name_) + ": " + Reason(error.code().value())};
    }
  }

 private:
  std::string name_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
};

// A bar on standard error, shown only on a terminal and only once the work has taken a while.
class ProgressBar {
 public:
  ProgressBar(const gleaner::WordCollector& collector, std::uint64_t total)
      : collector_(collector), total_(total) {
    if (!::isatty(STDERR_FILENO)) return;
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      // Without a thread of its own the work goes on without a bar.
    }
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

gleaner::WordList Collect(const Settings& settings) {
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
  std::vector<gleaner::WordCollector::InputFile> files;
  std::vector<const Input*> fileInputs;
  std::uint64_t total = 0;
  bool streams = false;
  for (const auto& input : inputs) {
    if (input->IsFile()) {
      files.push_back(input->File());
      fileInputs.push_back(input.get());
      total += input->File().size;
    } else {
      streams = true;
    }
  }
  ProgressBar progress(collector, streams ? 0 : total);
  try {
    collector.ScanFiles(files);
  } catch (const gleaner::InputError& error) {
    throw Failure{"cannot read " + Describe(fileInputs[error.Input()]->Name()) + ": " +
                  Reason(error.ErrorNumber())};
  }
  for (const auto& input : inputs)
    if (!input->IsFile()) input->ScanStream(collector);
  return collector.FinishList();
}

int Run(const Settings& settings) {
  const gleaner::WordList words = Collect(settings);
  if (settings.output) {
    gleaner::SaveWordFile(words, *settings.output, settings.ending);
  } else if (const int error = gleaner::WriteAll(STDOUT_FILENO,
                                                 gleaner::FormatWordList(words, settings.ending))) {
    throw Failure{"cannot write standard output: " + Reason(error)};
  }
  return 0;
}

// The one place where a failure becomes a message and an exit status.
int Report(std::exception_ptr failure) {
  std::string message;
  int status = 2;
  try {
    std::rethrow_exception(failure);
  } catch (const Failure& known) {
    message = known.message;
    status = known.status;
  } catch (const std::bad_alloc&) {
    message = "out of memory";
  } catch (const std::length_error&) {
    message = "out of memory";
  } catch (const std::system_error& error) {
    message = Reason(error.code().value());
  } catch (const std::exception& error) {
    message = error.what();
  } catch (...) {
    message = "unexpected failure";
  }
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_COLLATE, "");
  try {
    Settings settings;
    if (!ParseArguments(argc, argv, settings)) return 0;
    return Run(settings);
  } catch (...) {
    return Report(std::current_exception());
  }
}
