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
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Conversion.h"
#include "app/conversion/ArchiveSource.h"
#include "app/conversion/ListFilter.h"
#include "app/conversion/ListMerge.h"
#include "app/conversion/Scores.h"
#include "app/conversion/WordSet.h"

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
    "      --max N          the longest word to keep, in letters\n"
    "                         gleaner-cli -m 3 --max 21 book.txt\n"
    "  -o, --output FILE    write the list to FILE instead of standard output\n"
    "                         gleaner-cli -o words.txt book.txt\n"
    "      --lf             end lines with LF instead of CR LF\n"
    "                         gleaner-cli --lf mail.eml\n"
    "      --fold-accents   fold accented letters and ligatures to a to z before the scan\n"
    "                       (cafe from café, strasse from Straße), and the character\n"
    "                       references of such letters (&eacute;, &#233;); each input is\n"
    "                       read as UTF-8 when it is valid UTF-8, otherwise as Windows-1252\n"
    "                         gleaner-cli --fold-accents page.html\n"
    "  -j, --threads N      scan on N threads (default: one per core)\n"
    "                         gleaner-cli -j 4 corpus.tar.gz\n"
    "      --counts         write each word with the number of times it occurs, as\n"
    "                       WORD, a tab and COUNT\n"
    "                         gleaner-cli --counts book.txt\n"
    "      --min-count N    keep only the words that occur at least N times\n"
    "                         gleaner-cli --min-count 2 page.html\n"
    "      --scores         write each word with its score, 1 to 100 by how often it occurs\n"
    "                       (12 points for each tenfold of its rate), as WORD;SCORE\n"
    "                         gleaner-cli --scores corpus.txt\n"
    "      --min-score N    keep only the words that score at least N\n"
    "                         gleaner-cli --scores --min-score 30 corpus.txt\n"
    "      --exclude LIST   drop the words found in the word list LIST; repeat it for more\n"
    "                       lists\n"
    "                         gleaner-cli --exclude my-words.txt book.txt\n"
    "      --only LIST      keep only the words found in the word list LIST; repeat it for\n"
    "                       more lists\n"
    "                         gleaner-cli --only /usr/share/dict/words book.txt\n"
    "      --sort ORDER     order the list by word (the default) or by count: the most\n"
    "                       frequent word first, words of one count by word\n"
    "                         gleaner-cli --counts --sort count book.txt\n"
    "      --merge          read the LISTs as word lists (one word a line, alone, with a\n"
    "                       tab and a count, or with a semicolon and a score) and write\n"
    "                       their union, counts summed; a line without a count counts 1;\n"
    "                       -m applies only when given\n"
    "                         gleaner-cli --merge --counts part1.txt part2.txt\n"
    "      --help           show this help and exit\n"
    "      --version        show the version and exit\n"
    "\n"
    "The lists of --exclude and --only are read as --merge reads lists, and as dictionaries\n"
    "are: capitals are lower-cased, and empty lines and words with an apostrophe or a letter\n"
    "other than a to z are passed over. Scores come from the counts of every word the scan\n"
    "counts, before any word is dropped.\n"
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
  bool foldAccents = false;
  bool counts = false;  // written
  std::uint64_t minimumCount = 0;
  bool byCount = false;
  bool scores = false;  // written
  int minimumScore = 0;
  std::size_t longest = std::numeric_limits<std::size_t>::max();
  std::vector<std::string> excluded;  // lists
  std::vector<std::string> only;
  bool merge = false;
  std::vector<std::string> files;

  // Whether the words must be scored, written or not.
  bool Scoring() const { return scores || minimumScore > gleaner::kLowestScore; }
  // Whether the words must be counted, written or not.
  bool Counting() const { return counts || minimumCount > 0 || byCount || Scoring(); }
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

// A whole number of decimal digits alone; `what` names it in the message.
std::uint64_t ParseNumber(const std::string& text, const std::string& what) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (text.empty() || text[0] < '0' || text[0] > '9' || result.ptr != end ||
      result.ec != std::errc())
    throw UsageError("invalid " + what + " '" + text + "'");
  return value;
}

std::uint64_t ParseCount(const std::string& text) { return ParseNumber(text, "count"); }

int ParseScore(const std::string& text) {
  const std::uint64_t value = ParseNumber(text, "score");
  if (value > std::uint64_t(gleaner::kHighestScore))
    throw UsageError("invalid score '" + text + "' (0 to 100)");
  return int(value);
}

std::size_t ParseLength(const std::string& text) {
  const std::uint64_t value = ParseNumber(text, "length");
  if (value == 0) throw UsageError("invalid length '" + text + "' (at least 1)");
  return std::size_t(std::min<std::uint64_t>(value, std::numeric_limits<std::size_t>::max()));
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
  kFoldAccents,
  kSort,
  kMaximum,
  kScores,
  kMinimumScore,
  kExclude,
  kOnly,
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
                               {"fold-accents", no_argument, nullptr, kFoldAccents},
                               {"max", required_argument, nullptr, kMaximum},
                               {"scores", no_argument, nullptr, kScores},
                               {"min-score", required_argument, nullptr, kMinimumScore},
                               {"exclude", required_argument, nullptr, kExclude},
                               {"only", required_argument, nullptr, kOnly},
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
      case kFoldAccents:
        settings.foldAccents = true;
        break;
      case kMaximum:
        settings.longest = ParseLength(optarg);
        break;
      case kScores:
        settings.scores = true;
        break;
      case kMinimumScore:
        settings.minimumScore = ParseScore(optarg);
        break;
      case kExclude:
        settings.excluded.push_back(optarg);
        break;
      case kOnly:
        settings.only.push_back(optarg);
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
  if (settings.scores && settings.counts)
    throw UsageError("--scores and --counts write different lines: give one of them");
  // Standard input is read once: as one list, or as the input.
  const auto onStandardInput = [](const std::vector<std::string>& names) {
    return std::count(names.begin(), names.end(), "-");
  };
  const auto lists = onStandardInput(settings.excluded) + onStandardInput(settings.only);
  if (lists > 1 || (lists == 1 && onStandardInput(settings.files) > 0))
    throw UsageError("standard input can be read only once: as one list, or as the input");
  return true;
}

std::string Describe(const std::string& file) {
  return file == "-" ? std::string("standard input") : "'" + gleaner::ShownName(file) + "'";
}

// A read of the input that `shown` names that failed, or whose scan ran out of memory.
Failure ReadFailure(const std::string& shown, int errorNumber) {
  if (errorNumber == ENOMEM) return {"out of memory while reading " + shown};
  return {"cannot read " + shown + ": " + Reason(errorNumber)};
}

// How many files may be open at once: what the system allows a process, less a margin for
// standard streams, the output and temporary files.
std::size_t OpenFilesAllowed() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 4096;
  const auto most = std::size_t(limit.rlim_cur);
  return std::max<std::size_t>(most > 64 ? most - 32 : most / 2, 4);
}

// An input named on the command line, looked at before any work, so that a missing name or a
// folder costs nothing and writes nothing; it is opened when its turn comes. Standard input is
// read once, however often it is named.
struct Named {
  std::string name;
  std::uint64_t size = 0;  // of a regular file, for the progress bar
};

std::vector<Named> LookAtInputs(const Settings& settings) {
  std::vector<Named> inputs;
  bool stdinTaken = false;
  for (const std::string& file : settings.files) {
    if (file == "-") {
      if (stdinTaken) continue;
      stdinTaken = true;
    }
    struct stat info {};
    if ((file == "-" ? ::fstat(STDIN_FILENO, &info) : ::stat(file.c_str(), &info)) != 0)
      throw Failure{"cannot open " + Describe(file) + ": " + Reason(errno)};
    if (S_ISDIR(info.st_mode))
      throw Failure{"cannot open " + Describe(file) + ": " + Reason(EISDIR)};
    inputs.push_back({file, S_ISREG(info.st_mode) ? std::uint64_t(info.st_size) : 0});
  }
  return inputs;
}

// One input, open, known by its first bytes: a regular file, which the collector reads in parts
// as it scans them; a stream; or either of them compressed or an archive (ArchiveSource.h). A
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
  gleaner::WordCollector::InputFile File() const { return {fd_, size_}; }
  const std::string& Name() const { return name_; }
  // The open file, which the caller closes from now on.
  int TakeDescriptor() { return std::exchange(fd_, -1); }

  // A plain stream, scanned as one input.
  void ScanStream(gleaner::WordCollector& collector, gleaner::StreamScanner& streams) {
    gleaner::DescriptorSource source(fd_);
    gleaner::PrefixedSource stream(std::move(head_), source);
    try {
      streams.Scan(collector, stream);
    } catch (const std::system_error& error) {
      throw ReadFailure(Describe(name_), error.code().value());
    } catch (const std::bad_alloc&) {
      throw ReadFailure(Describe(name_), ENOMEM);
    }
  }

  // Every text of a compressed input or an archive, each scanned as an input of its own;
  // `reading` is told of the reader while it reads.
  void ScanArchive(gleaner::WordCollector& collector, gleaner::StreamScanner& streams,
                   const std::function<void(const gleaner::ArchiveReader*)>& reading) {
    ForEachMember(reading, [&](gleaner::ByteSource& member) { streams.Scan(collector, member); });
  }

  // The input's bytes, or each text's bytes for a compressed input or an archive, given to
  // `take` one after another.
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
      throw ReadFailure(Shown(), error.code().value());
    } catch (const std::bad_alloc&) {
      throw ReadFailure(Shown(), ENOMEM);
    }
  }

  // The text being read: the input, and the member of an archive.
  std::string Shown() const { return Describe(name_) + (member_.empty() ? "" : ": " + member_); }

 private:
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

// The words of the word lists named, each read once as its turn comes, and of every file of a
// list that is an archive (WordSet.h).
gleaner::WordSet ReadWordSet(const std::vector<std::string>& names) {
  gleaner::WordSet set;
  for (const std::string& name : names) {
    Input input(name);
    input.ForEachMember([](const gleaner::ArchiveReader*) {},
                        [&](gleaner::ByteSource& bytes) {
                          try {
                            set.Add(bytes, 0);
                          } catch (const gleaner::ListLineError& error) {
                            throw Failure{input.Shown() + ": " + error.what()};
                          }
                        });
  }
  return set;
}

// What the output keeps of the words (ListFilter.h), and the sets of words it looks them up in.
class OutputFilter {
 public:
  explicit OutputFilter(const Settings& settings) {
    filter_.longest = settings.longest;
    filter_.minimumCount = settings.minimumCount;
    filter_.minimumScore = settings.minimumScore;
    if (!settings.excluded.empty()) {
      excluded_ = ReadWordSet(settings.excluded);
      filter_.excluded = &*excluded_;
    }
    if (!settings.only.empty()) {
      only_ = ReadWordSet(settings.only);
      filter_.only = &*only_;
    }
  }
  OutputFilter(const OutputFilter&) = delete;
  OutputFilter& operator=(const OutputFilter&) = delete;

  gleaner::ListFilter& Filter() { return filter_; }

 private:
  std::optional<gleaner::WordSet> excluded_;
  std::optional<gleaner::WordSet> only_;
  gleaner::ListFilter filter_;
};

unsigned Threads(const Settings& settings) {
  return settings.threads != 0 ? settings.threads : CoreCount();
}

// A word list to merge, in an open file that it closes, and how a message names it.
class List {
 public:
  List(int fd, std::string shown) : fd_(fd), shown_(std::move(shown)) {}
  ~List() {
    if (fd_ >= 0) ::close(fd_);
  }
  List(List&& other) noexcept
      : fd_(std::exchange(other.fd_, -1)), shown_(std::move(other.shown_)) {}
  List& operator=(List&&) = delete;

  int Descriptor() const { return fd_; }
  const std::string& Shown() const { return shown_; }

 private:
  int fd_;
  std::string shown_;
};

// An empty temporary file for a list.
int NewListFile() {
  const int fd = gleaner::OpenTemporaryFile();
  if (fd < 0) throw Failure{"cannot make a temporary file: " + Reason(errno)};
  return fd;
}

void WriteList(int fd, std::string_view bytes) {
  if (const int error = gleaner::WriteAll(fd, bytes))
    throw Failure{"cannot write a temporary file: " + Reason(error)};
}

// Copies the bytes into the file; gives how many there were.
std::uint64_t CopyInto(int fd, gleaner::ByteSource& bytes) {
  std::vector<char> buffer(std::size_t{1} << 20);
  std::uint64_t size = 0;
  for (std::size_t got; (got = bytes.Read(buffer.data(), buffer.size())) > 0; size += got)
    WriteList(fd, {buffer.data(), got});
  return size;
}

// A stream's bytes, or an archive's text's, copied into a temporary file and scanned as a file:
// a folding scan reads each file's encoding from the whole of it (Collector.h), and the file
// holds what memory could not.
void ScanCopied(gleaner::WordCollector& collector, gleaner::ByteSource& bytes,
                const std::string& shown) {
  List copy(NewListFile(), shown);
  const gleaner::WordCollector::InputFile file{copy.Descriptor(),
                                               CopyInto(copy.Descriptor(), bytes)};
  try {
    collector.ScanFiles(std::span(&file, 1));
  } catch (const gleaner::InputError& error) {
    throw ReadFailure(shown, error.ErrorNumber());
  }
}

// Scans the inputs one after another, as their turn comes. Plain files are scanned together, as
// many at a time as may be open at once; each of the others on its own.
void ScanInputs(gleaner::WordCollector& collector, const std::vector<Named>& inputs,
                ReadCount& read, bool folding) {
  gleaner::StreamScanner scanner;
  const std::size_t most = std::min<std::size_t>(OpenFilesAllowed() / 2, 256);
  std::vector<std::unique_ptr<Input>> files;
  const auto scanFiles = [&] {
    std::vector<gleaner::WordCollector::InputFile> open;
    for (const auto& file : files) open.push_back(file->File());
    read.Begin();
    try {
      collector.ScanFiles(open);
    } catch (const gleaner::InputError& error) {
      throw ReadFailure(Describe(files[error.Input()]->Name()), error.ErrorNumber());
    }
    files.clear();
  };
  for (const Named& named : inputs) {
    auto input = std::make_unique<Input>(named.name);
    if (input->IsFile()) {
      files.push_back(std::move(input));
      if (files.size() == most) scanFiles();
      continue;
    }
    read.Begin();
    if (folding)
      input->ForEachMember(
          [&](const gleaner::ArchiveReader* reader) { read.Reading(reader); },
          [&](gleaner::ByteSource& bytes) { ScanCopied(collector, bytes, input->Shown()); });
    else if (input->IsArchive())
      input->ScanArchive(collector, scanner,
                         [&](const gleaner::ArchiveReader* reader) { read.Reading(reader); });
    else
      input->ScanStream(collector, scanner);
  }
  if (!files.empty()) scanFiles();
}

gleaner::WordList Collect(const Settings& settings) {
  const std::vector<Named> inputs = LookAtInputs(settings);
  gleaner::WordCollector::Options options{Threads(settings)};
  options.counts = settings.Counting();
  options.foldAccents = settings.foldAccents;
  gleaner::WordCollector collector(settings.minimum, options);
  std::uint64_t total = 0;
  bool streams = false;
  for (const Named& input : inputs) {
    total += input.size;
    streams = streams || input.size == 0;
  }
  ReadCount read(collector);
  ProgressBar progress([&] { return read.Done(); }, streams ? 0 : total);
  // The blocks of the streams are given back before the list is sorted.
  ScanInputs(collector, inputs, read, settings.foldAccents);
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
  void Write(const gleaner::WordList& words, std::string_view lineEnd) {
    words.Write(lineEnd, [&](std::string_view part) { Write(part); });
  }
  void Commit() {
    if (file_) file_->Commit();
  }

 private:
  std::optional<gleaner::WordFileWriter> file_;
};

// Gives the counts of a counted list the form that the settings write: scores, counts, or none.
void ShowCounts(gleaner::WordList& words, const Settings& settings,
                const gleaner::ListFilter& filter) {
  if (settings.scores)
    gleaner::ScoreList(words, *filter.scale);
  else if (!settings.counts)
    words.DropCounts();
}

// The words kept of a counted list, as the settings order and show them.
gleaner::WordList Finished(gleaner::WordList words, const Settings& settings,
                           const gleaner::ListFilter& filter) {
  if (filter.Any()) filter.Apply(words);
  if (settings.byCount) words = words.ByFallingCount();
  ShowCounts(words, settings, filter);
  return words;
}

// The union of the lists, in parts, each a counted list, given to `take`. `checked`, when given,
// is told the total of the counts of the words of at least `shortest` letters once every line
// is known to be good (ListMerge::Total).
void MergeLists(const std::vector<List>& lists, unsigned threads,
                const std::function<void(gleaner::WordList&)>& take, std::size_t shortest = 1,
                const std::function<void(std::uint64_t)>& checked = {}) {
  std::vector<int> files;
  for (const List& list : lists) files.push_back(list.Descriptor());
  gleaner::ListMerge merge(files);
  try {
    merge.Check(threads, shortest);
    if (checked) checked(merge.Total());
    merge.Merge(take);
  } catch (const gleaner::ListLineError& error) {
    throw Failure{lists[error.Input()].Shown() + ": " + error.what()};
  } catch (const gleaner::InputError& error) {
    throw ReadFailure(lists[error.Input()].Shown(), error.ErrorNumber());
  }
}

// Lists to merge, however many: they wait in levels, and a level that holds `group` of them is
// merged into one list of the next level (a temporary file, with counts), so that no more files
// are open at once than the system allows. A merge of fewer lists than a group is one merge.
class MergeRounds {
 public:
  MergeRounds(unsigned threads, std::size_t group) : threads_(threads), group_(group) {}

  void Add(List list, std::size_t level = 0) {
    if (levels_.size() == level) levels_.emplace_back();
    levels_[level].push_back(std::move(list));
    if (levels_[level].size() < group_) return;
    List merged(NewListFile(), {});
    MergeLists(levels_[level], threads_,
               [&](gleaner::WordList& part) { WriteList(merged.Descriptor(), part.Format("\n")); });
    levels_[level].clear();
    Add(std::move(merged), level + 1);
  }

  // The lists that are left, to be merged at once.
  std::vector<List> Rest() {
    std::vector<List> rest;
    for (std::vector<List>& level : levels_)
      for (List& list : level) rest.push_back(std::move(list));
    levels_.clear();
    return rest;
  }

 private:
  unsigned threads_;
  std::size_t group_;
  std::vector<std::vector<List>> levels_;
};

// Merging: each input is a word list, copied to a temporary file when it is not a regular file,
// so that the merge can read it twice.
void Merge(const Settings& settings, gleaner::ListFilter& filter) {
  const unsigned threads = Threads(settings);
  // Each level of the rounds holds fewer than a group.
  MergeRounds rounds(threads, std::max<std::size_t>(OpenFilesAllowed() / 8, 2));
  for (const Named& named : LookAtInputs(settings)) {
    Input input(named.name);
    if (input.IsFile()) {
      rounds.Add(List(input.TakeDescriptor(), Describe(named.name)));
      continue;
    }
    input.ForEachMember([](const gleaner::ArchiveReader*) {},
                        [&](gleaner::ByteSource& bytes) {
                          List list(NewListFile(), input.Shown());
                          CopyInto(list.Descriptor(), bytes);
                          rounds.Add(std::move(list));
                        });
  }
  const std::vector<List> lists = rounds.Rest();

  // Only an explicit -m drops words of a list.
  const std::size_t shortest =
      settings.minimumGiven ? std::size_t(std::max<std::int32_t>(settings.minimum, 1)) : 1;
  filter.shortest = shortest;
  const std::string_view lineEnd = settings.ending == gleaner::LineEnding::CrLf ? "\r\n" : "\n";
  Output output(settings);
  gleaner::WordList all;
  all.MarkCounted();
  MergeLists(
      lists, threads,
      [&](gleaner::WordList& part) {
        if (filter.Any()) filter.Apply(part);
        if (settings.byCount) return all.Append(part);
        ShowCounts(part, settings, filter);
        output.Write(part, lineEnd);
      },
      shortest,
      [&](std::uint64_t total) {
        if (settings.Scoring()) filter.scale.emplace(total);
      });
  if (settings.byCount) {
    all = all.ByFallingCount();
    ShowCounts(all, settings, filter);
    output.Write(all, lineEnd);
  }
  output.Commit();
}

int Run(const Settings& settings) {
  OutputFilter filter(settings);
  if (settings.merge) {
    Merge(settings, filter.Filter());
    return 0;
  }
  gleaner::WordList words = Collect(settings);
  if (settings.Scoring()) filter.Filter().scale.emplace(gleaner::TotalCount(words));
  words = Finished(std::move(words), settings, filter.Filter());
  Output output(settings);
  output.Write(words, settings.ending == gleaner::LineEnding::CrLf ? "\r\n" : "\n");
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
