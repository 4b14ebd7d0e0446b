// gleaner-cli: the word list of text files on the command line.

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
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
#include "app/conversion/ArchiveSource.h"
#include "app/conversion/ListMerge.h"

#ifndef GLEANER_VERSION
#error "GLEANER_VERSION comes from the project's version in CMake"
#endif

namespace {

constexpr const char* kProgram = "gleaner-cli";

constexpr const char* kHelp =
    "Usage: gleaner-cli [OPTIONS] [FILE...]\n"
    "       gleaner-cli --merge [OPTIONS] [LIST...]\n"
    "Writes the sorted list of the distinct words of the FILEs (standard input when there is\n"
    "none, or for \"-\"): runs of the letters a to z, lower-cased, outside HTML tags and\n"
    "character references, one word a line. Files compressed with gzip, bzip2, xz or zstd are\n"
    "read as the text they hold, and every file in a tar or zip archive (compressed or not) as\n"
    "a file of its own; they are known by their content, whatever their names.\n"
    "\n"
    "  -m, --min N          the shortest word to keep, in letters (default 3)\n"
    "                         gleaner-cli -m 4 book.txt\n"
    "  -o, --output FILE    write the list to FILE instead of standard output\n"
    "                         gleaner-cli -o words.txt book.txt\n"
    "      --lf             end lines with LF instead of CR LF\n"
    "                         gleaner-cli --lf mail.eml\n"
    "  -j, --threads N      scan on N threads (default: one per core)\n"
    "                         gleaner-cli -j 4 corpus.tar.gz\n"
    "      --counts         write each word with the number of times it occurs, as\n"
    "                       WORD, a tab and COUNT\n"
    "                         gleaner-cli --counts book.txt\n"
    "      --min-count N    keep only the words that occur at least N times\n"
    "                         gleaner-cli --min-count 2 page.html\n"
    "      --sort ORDER     order the list by word (the default) or by count: the most\n"
    "                       frequent word first, words of one count by word\n"
    "                         gleaner-cli --counts --sort count book.txt\n"
    "      --merge          read the LISTs as word lists (one word a line, with or without\n"
    "                       a tab and a count) and write their union, counts summed; a line\n"
    "                       without a count counts 1; -m applies only when given\n"
    "                         gleaner-cli --merge --counts part1.txt part2.txt\n"
    "      --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "Exit status: 0 on success, 1 for a bad command line, 2 when a file cannot be read or\n"
    "written, or holds damaged data or a line that is no word of a list.\n";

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
  bool minimumGiven = false;
  std::optional<std::string> output;
  gleaner::LineEnding ending = gleaner::LineEnding::CrLf;
  unsigned threads = 0;
  bool counts = false;  // written
  std::uint64_t minimumCount = 0;
  bool byCount = false;
  bool merge = false;
  std::vector<std::string> files;

  // Whether the words must be counted, written or not.
  bool Counting() const { return counts || minimumCount > 0 || byCount; }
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

std::uint64_t ParseCount(const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (text.empty() || text[0] < '0' || text[0] > '9' || result.ptr != end ||
      result.ec != std::errc())
    throw UsageError("invalid count '" + text + "'");
  return value;
}

bool ParseOrder(const std::string& text) {
  if (text == "word") return false;
  if (text == "count") return true;
  throw UsageError("invalid order '" + text + "' (word or count)");
}

enum LongOnly : int {
  kOperand = 1,
  kLf = 256,
  kCounts,
  kMinimumCount,
  kSort,
  kMerge,
  kHelpOption,
  kVersionOption
};

constexpr option kOptions[] = {{"min", required_argument, nullptr, 'm'},
                               {"output", required_argument, nullptr, 'o'},
                               {"threads", required_argument, nullptr, 'j'},
                               {"lf", no_argument, nullptr, kLf},
                               {"counts", no_argument, nullptr, kCounts},
                               {"min-count", required_argument, nullptr, kMinimumCount},
                               {"sort", required_argument, nullptr, kSort},
                               {"merge", no_argument, nullptr, kMerge},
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
        settings.minimumGiven = true;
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
      case kCounts:
        settings.counts = true;
        break;
      case kMinimumCount:
        settings.minimumCount = ParseCount(optarg);
        break;
      case kSort:
        settings.byCount = ParseOrder(optarg);
        break;
      case kMerge:
        settings.merge = true;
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

// One input, known by its first bytes: a regular file, which the collector reads in parts as it
// scans them; a stream; or either of them compressed or an archive, read through libarchive. A
// regular file whose size the system gives as 0 may hold data all the same (the files of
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
    ReadHead();
  }
  ~Input() {
    if (fd_ > STDIN_FILENO) ::close(fd_);
  }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // A regular file that holds plain text.
  bool IsFile() const { return size_ > 0 && !archive_; }
  bool IsArchive() const { return archive_; }
  // What the input takes of the progress bar's total: its size, where it has one.
  std::uint64_t Size() const { return size_; }
  gleaner::WordCollector::InputFile File() const { return {fd_, size_}; }
  const std::string& Name() const { return name_; }

  // A plain stream, scanned as one input.
  void ScanStream(gleaner::WordCollector& collector) {
    gleaner::DescriptorSource source(fd_);
    gleaner::PrefixedSource stream(std::move(head_), source);
    try {
      gleaner::ScanStream(collector, stream);
    } catch (const std::system_error& error) {
      throw ReadFailure(error);
    }
  }

  // Every member of an archive, each scanned as an input of its own; `reading` is told of the
  // reader while it reads.
  void ScanArchive(gleaner::WordCollector& collector,
                   const std::function<void(const gleaner::ArchiveReader*)>& reading) {
    ForEachMember(reading,
                  [&](gleaner::ByteSource& member) { gleaner::ScanStream(collector, member); });
  }

  // The input's bytes, or each member's bytes for an archive, given to `take` one after another.
  void ForEachMember(const std::function<void(const gleaner::ArchiveReader*)>& reading,
                     const std::function<void(gleaner::ByteSource&)>& take) {
    gleaner::DescriptorSource source(fd_);
    gleaner::PrefixedSource stream(head_, source);
    try {
      std::unique_ptr<gleaner::ArchiveReader> reader;
      if (!archive_) {
        take(stream);
        return;
      }
      reader = size_ > 0 ? std::make_unique<gleaner::ArchiveReader>(fd_)
                         : std::make_unique<gleaner::ArchiveReader>(stream);
      reading(reader.get());
      struct Done {
        const std::function<void(const gleaner::ArchiveReader*)>& reading;
        ~Done() { reading(nullptr); }
      } done{reading};
      while (reader->NextMember()) {
        member_ = reader->MemberName();
        take(reader->Member());
      }
    } catch (const gleaner::ArchiveError& error) {
      throw Failure{"cannot read " + Describe(name_) + ": " + error.what()};
    } catch (const std::system_error& error) {
      throw ReadFailure(error);
    }
  }

  // The member being read, empty for a plain input or a compressed text.
  const std::string& Member() const { return member_; }

 private:
  Failure ReadFailure(const std::system_error& error) const {
    return {"cannot read " + Describe(name_) + ": " + Reason(error.code().value())};
  }

  // The first bytes, which tell a compressed input or an archive: read by position from a
  // regular file, taken from a stream (and given back to its scan).
  void ReadHead() {
    std::string head(gleaner::kArchiveHeadSize, '\0');
    std::size_t got = 0;
    while (got < head.size()) {
      const ssize_t n = size_ > 0 ? ::pread(fd_, head.data() + got, head.size() - got, off_t(got))
                                  : ::read(fd_, head.data() + got, head.size() - got);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        throw Failure{"cannot read " + Describe(name_) + ": " + Reason(errno)};
      }
      got += std::size_t(n);
    }
    head.resize(got);
    archive_ = gleaner::IsArchive(head);
    if (size_ == 0) head_ = std::move(head);
  }

  std::string name_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
  bool archive_ = false;
  std::string head_;  // of a stream
  std::string member_;
};

// A bar on standard error, shown only on a terminal and only once the work has taken a while.
// It shows the bytes read of the inputs, of their total where it is known.
class ProgressBar {
 public:
  ProgressBar(std::function<std::uint64_t()> done, std::uint64_t total)
      : done_(std::move(done)), total_(total) {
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
      stopping_ = true;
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
    while (!wake_.wait_for(lock, 200ms, [this] { return stopping_; })) {
      if (std::chrono::steady_clock::now() - start < 2s) continue;
      shown = true;
      const std::uint64_t done = done_();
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

  std::function<std::uint64_t()> done_;
  std::uint64_t total_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

// The bytes read of the inputs, for the progress bar: those scanned of plain inputs, and of a
// compressed input or an archive, the bytes read of the file, not those it expands to.
class ReadCount {
 public:
  explicit ReadCount(const gleaner::WordCollector& collector) : collector_(collector) {}

  std::uint64_t Done() const {
    std::lock_guard lock(mutex_);
    return Current();
  }
  // Another input begins: what is read so far stays counted.
  void Begin() {
    std::lock_guard lock(mutex_);
    Settle();
  }
  void Reading(const gleaner::ArchiveReader* reader) {
    std::lock_guard lock(mutex_);
    Settle();
    reader_ = reader;
  }

 private:
  // What is read so far, of the input being read through its reader or scanned.
  std::uint64_t Current() const {
    if (reader_ != nullptr) return base_ + reader_->BytesRead();
    return base_ + (collector_.BytesScanned() - scannedAtBase_);
  }
  void Settle() {
    base_ = Current();
    scannedAtBase_ = collector_.BytesScanned();
  }

  const gleaner::WordCollector& collector_;
  mutable std::mutex mutex_;
  std::uint64_t base_ = 0;
  std::uint64_t scannedAtBase_ = 0;
  const gleaner::ArchiveReader* reader_ = nullptr;
};

// Every input is opened before any work, so that a bad name costs nothing and writes nothing;
// standard input is read once, however often it is named.
std::vector<std::unique_ptr<Input>> OpenInputs(const Settings& settings) {
  std::vector<std::unique_ptr<Input>> inputs;
  bool stdinTaken = false;
  for (const std::string& file : settings.files) {
    if (file == "-") {
      if (stdinTaken) continue;
      stdinTaken = true;
    }
    inputs.push_back(std::make_unique<Input>(file));
  }
  return inputs;
}

unsigned Threads(const Settings& settings) {
  return settings.threads != 0 ? settings.threads : CoreCount();
}

gleaner::WordList Collect(const Settings& settings) {
  std::vector<std::unique_ptr<Input>> inputs = OpenInputs(settings);
  gleaner::WordCollector::Options options{Threads(settings)};
  options.counts = settings.Counting();
  gleaner::WordCollector collector(settings.minimum, options);
  std::vector<gleaner::WordCollector::InputFile> files;
  std::vector<const Input*> fileInputs;
  std::uint64_t total = 0;
  bool streams = false;
  for (const auto& input : inputs) {
    if (input->IsFile()) {
      files.push_back(input->File());
      fileInputs.push_back(input.get());
    }
    total += input->Size();
    streams = streams || input->Size() == 0;
  }
  ReadCount read(collector);
  ProgressBar progress([&] { return read.Done(); }, streams ? 0 : total);
  // The plain files first, all at once; then the others, one after another.
  try {
    collector.ScanFiles(files);
  } catch (const gleaner::InputError& error) {
    throw Failure{"cannot read " + Describe(fileInputs[error.Input()]->Name()) + ": " +
                  Reason(error.ErrorNumber())};
  }
  for (const auto& input : inputs) {
    if (input->IsFile()) continue;
    read.Begin();
    if (input->IsArchive())
      input->ScanArchive(collector,
                         [&](const gleaner::ArchiveReader* reader) { read.Reading(reader); });
    else
      input->ScanStream(collector);
  }
  return collector.FinishList();
}

// Where the list goes: standard output, or the output file, which is replaced only once the
// whole list is written.
class Output {
 public:
  explicit Output(const Settings& settings) {
    if (settings.output) file_.emplace(*settings.output);
  }
  void Write(std::string_view bytes) {
    if (file_) return file_->Write(bytes);
    if (const int error = gleaner::WriteAll(STDOUT_FILENO, bytes))
      throw Failure{"cannot write standard output: " + Reason(error)};
  }
  void Commit() {
    if (file_) file_->Commit();
  }

 private:
  std::optional<gleaner::WordFileWriter> file_;
};

// The words kept of a counted list, as the settings order and show them.
gleaner::WordList Finished(gleaner::WordList words, const Settings& settings) {
  if (settings.minimumCount > 1) words = words.AtLeast(settings.minimumCount);
  if (settings.byCount) words = words.ByFallingCount();
  if (!settings.counts) words.DropCounts();
  return words;
}

// Merging: each input is a word list, spooled to a file of its own when it is not a regular
// file, so that the merge can read it twice.
class ListInputs {
 public:
  explicit ListInputs(const Settings& settings) : inputs_(OpenInputs(settings)) {
    for (const auto& input : inputs_) {
      if (input->IsFile()) {
        Add(input->File().fd, input.get(), {});
        continue;
      }
      input->ForEachMember([](const gleaner::ArchiveReader*) {},
                           [&](gleaner::ByteSource& bytes) { Spool(bytes, *input); });
    }
  }
  ~ListInputs() {
    for (int fd : spooled_) ::close(fd);
  }
  ListInputs(const ListInputs&) = delete;
  ListInputs& operator=(const ListInputs&) = delete;

  const std::vector<int>& Files() const { return files_; }
  // How a message names input i: the file, and its member.
  std::string Describe(std::size_t i) const {
    return ::Describe(owners_[i]->Name()) + (members_[i].empty() ? "" : ": " + members_[i]);
  }

 private:
  void Add(int fd, const Input* owner, std::string member) {
    files_.push_back(fd);
    owners_.push_back(owner);
    members_.push_back(std::move(member));
  }

  void Spool(gleaner::ByteSource& bytes, const Input& input) {
    FILE* spool = std::tmpfile();
    if (spool == nullptr) throw Failure{"cannot make a temporary file: " + Reason(errno)};
    const int fd = ::dup(::fileno(spool));
    std::fclose(spool);
    if (fd < 0) throw Failure{"cannot make a temporary file: " + Reason(errno)};
    spooled_.push_back(fd);
    std::vector<char> buffer(std::size_t{1} << 20);
    for (std::size_t got; (got = bytes.Read(buffer.data(), buffer.size())) > 0;)
      if (const int error = gleaner::WriteAll(fd, {buffer.data(), got}))
        throw Failure{"cannot write a temporary file: " + Reason(error)};
    Add(fd, &input, input.Member());
  }

  std::vector<std::unique_ptr<Input>> inputs_;
  std::vector<int> files_;
  std::vector<const Input*> owners_;
  std::vector<std::string> members_;
  std::vector<int> spooled_;
};

void Merge(const Settings& settings) {
  const ListInputs inputs(settings);
  gleaner::ListMerge merge(inputs.Files());
  const auto named = [&](auto&& work) {
    try {
      work();
    } catch (const gleaner::ListLineError& error) {
      throw Failure{inputs.Describe(error.Input()) + ": " + error.what()};
    } catch (const gleaner::InputError& error) {
      throw Failure{"cannot read " + inputs.Describe(error.Input()) + ": " +
                    Reason(error.ErrorNumber())};
    }
  };
  named([&] { merge.Check(Threads(settings)); });

  // Only an explicit -m drops words of a list.
  const std::size_t shortest =
      settings.minimumGiven ? std::size_t(std::max<std::int32_t>(settings.minimum, 1)) : 1;
  const std::string_view lineEnd = settings.ending == gleaner::LineEnding::CrLf ? "\r\n" : "\n";
  Output output(settings);
  gleaner::WordList all;
  all.MarkCounted();
  named([&] {
    merge.Merge([&](gleaner::WordList& part) {
      if (shortest > 1 || settings.minimumCount > 1) {
        gleaner::WordList kept;
        kept.MarkCounted();
        for (std::size_t i = 0; i < part.Size(); ++i)
          if (part[i].size() >= shortest && part.Count(i) >= settings.minimumCount)
            kept.Append(part[i], part.Count(i));
        part = std::move(kept);
      }
      if (settings.byCount) return all.Append(part);
      if (!settings.counts) part.DropCounts();
      output.Write(part.Format(lineEnd));
    });
  });
  if (settings.byCount) output.Write(Finished(std::move(all), settings).Format(lineEnd));
  output.Commit();
}

int Run(const Settings& settings) {
  if (settings.merge) {
    Merge(settings);
    return 0;
  }
  const gleaner::WordList words = Finished(Collect(settings), settings);
  Output output(settings);
  output.Write(gleaner::FormatWordList(words, settings.ending));
  output.Commit();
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
