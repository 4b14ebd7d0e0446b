#include "app/conversion/ListMerge.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "app/conversion/Collation.h"
#include "app/conversion/Collector.h"
#include "app/conversion/ListLine.h"
#include "app/conversion/Scores.h"
#include "app/conversion/ThreadTeam.h"

namespace gleaner {

using namespace conversion;

ListLineError::ListLineError(std::size_t input, std::uint64_t line, std::string reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason),
      input_(input),
      line_(line),
      reason_(std::move(reason)) {}

CountOverflow::CountOverflow(const std::string& word)
    : std::overflow_error("the counts of '" + word + "' add up to more than " +
                          std::to_string(std::numeric_limits<std::uint64_t>::max())) {}

namespace {

// The lines of a file, read by position in large blocks; a line longer than a block makes the
// block grow.
class LineReader {
 public:
  LineReader(int fd, std::size_t input) : fd_(fd), input_(input), buffer_(kBlock) {}

  // The next line without its LF or CR LF, valid until the next call; false after the last.
  bool Next(std::string_view& line) {
    for (;;) {
      const char* begin = buffer_.data() + begin_;
      if (const auto* newline = static_cast<const char*>(std::memchr(begin, '\n', end_ - begin_))) {
        line = Trimmed(begin, std::size_t(newline - begin));
        begin_ = std::size_t(newline - buffer_.data()) + 1;
        ++number_;
        return true;
      }
      if (ended_) {
        if (begin_ == end_) return false;
        line = Trimmed(begin, end_ - begin_);
        begin_ = end_;
        ++number_;
        return true;
      }
      Refill();
    }
  }

  std::uint64_t Number() const { return number_; }
  std::size_t Input() const { return input_; }
  // Where the bytes held end: a line given by Next may be read past its end up to here.
  const char* Held() const { return buffer_.data() + buffer_.size(); }

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 18;

  static std::string_view Trimmed(const char* begin, std::size_t length) {
    if (length > 0 && begin[length - 1] == '\r') --length;
    return {begin, length};
  }

  void Refill() {
    // The start of a line moves to the front; a block that it fills grows.
    const std::size_t rest = end_ - begin_;
    std::memmove(buffer_.data(), buffer_.data() + begin_, rest);
    begin_ = 0;
    end_ = rest;
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    for (;;) {
      const ssize_t got =
          ::pread(fd_, buffer_.data() + end_, buffer_.size() - end_, off_t(offset_));
      if (got > 0) {
        end_ += std::size_t(got);
        offset_ += std::uint64_t(got);
        return;
      }
      if (got == 0) {
        ended_ = true;
        return;
      }
      if (errno != EINTR) throw InputError(input_, errno);
    }
  }

  int fd_;
  std::size_t input_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::uint64_t offset_ = 0;
  bool ended_ = false;
  std::uint64_t number_ = 0;
};

// A word of a list, its count, and its first 8 bytes as a number that orders as they do (zero
// past the word's end, which no letter is), so that most comparisons take one instruction.
struct Entry {
  std::string_view word;
  std::uint64_t count;
  std::uint64_t prefix;
};

std::uint64_t PrefixOf(std::string_view word) {
  std::uint64_t prefix = 0;
  const std::size_t n = std::min<std::size_t>(word.size(), 8);
  for (std::size_t i = 0; i < n; ++i) prefix = prefix << 8 | static_cast<unsigned char>(word[i]);
  return n == 0 ? 0 : prefix << (8 * (8 - n));
}

// Eight bytes from p, the first the highest, as a number.
std::uint64_t BigEndianAt(const char* p) {
  std::uint64_t bytes;
  std::memcpy(&bytes, p, 8);
  if constexpr (std::endian::native == std::endian::little) bytes = __builtin_bswap64(bytes);
  return bytes;
}

// The high bit of each of eight bytes, the first the highest, that is no letter a to z; bytes
// from 0x80 up are none, and masked before the additions so that no addition carries.
std::uint64_t NotLetters(std::uint64_t bytes) {
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  const std::uint64_t low = bytes & ~kHigh;
  const std::uint64_t fromA = (low + 0x1f1f1f1f1f1f1f1full) & kHigh;  // at least 'a'
  const std::uint64_t pastZ = (low + 0x0505050505050505ull) & kHigh;  // above 'z'
  return ~(fromA & ~pastZ & ~bytes) & kHigh;
}

// The number of letters a to z that the line starts with, and its prefix (PrefixOf), eight bytes
// at a time where the bytes up to `held` may be read past the line.
std::size_t LeadingLetters(std::string_view line, const char* held, std::uint64_t& prefix) {
  std::size_t letters = 0;
  prefix = 0;
  while (letters < line.size() && held - (line.data() + letters) >= 8) {
    const std::uint64_t bytes = BigEndianAt(line.data() + letters);
    const std::uint64_t stops = NotLetters(bytes);
    const std::size_t run =
        std::min(stops == 0 ? 8 : std::size_t(std::countl_zero(stops)) / 8, line.size() - letters);
    // The first `run` bytes; all eight are the whole of `bytes` (a shift by 64 is undefined).
    if (letters == 0) prefix = run == 8 ? bytes : bytes & ~(~std::uint64_t{0} >> (8 * run));
    letters += run;
    if (run < 8) return letters;
  }
  if (letters == line.size()) return letters;
  while (letters < line.size() && static_cast<unsigned char>(line[letters] - 'a') < 26) ++letters;
  prefix = PrefixOf(line.substr(0, letters));
  return letters;
}

// The order of two entries: negative, 0 (the same word) or positive.
int Compare(const Entry& a, const Entry& b, bool byteOrder) {
  if (byteOrder && a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
  if (byteOrder && a.word.size() <= 8 && b.word.size() <= 8)
    return int(a.word.size()) - int(b.word.size());
  return CompareWords(a.word, b.word, byteOrder);
}

// The word and the count of a line that is more than a word, or none, whose leading letters
// have `prefix`; throws ListLineError.
[[gnu::noinline]] Entry ParseOther(std::string_view line, std::uint64_t prefix,
                                   const LineReader& reader) {
  const ListLine parsed = ParseListLine(line);
  if (parsed.fault != ListLine::Fault::kNone)
    throw ListLineError(reader.Input(), reader.Number(), ListLineFault(parsed.fault, line));
  return {parsed.word, parsed.count, prefix};
}

// The word and the count of a line; throws ListLineError.
Entry Parse(std::string_view line, const LineReader& reader) {
  std::uint64_t prefix;
  const std::size_t letters = LeadingLetters(line, reader.Held(), prefix);
  if (letters == line.size() && letters > 0) return {line, 1, prefix};
  return ParseOther(line, prefix, reader);
}

std::uint64_t Sum(std::uint64_t a, std::uint64_t b, std::string_view word) {
  std::uint64_t sum;
  if (__builtin_add_overflow(a, b, &sum)) throw CountOverflow(std::string(word));
  return sum;
}

// Where the merge takes its words from, in order.
class Cursor {
 public:
  virtual ~Cursor() = default;
  // Moves to the next word; false after the last.
  virtual bool Advance() = 0;
  Entry current{};
};

class FileCursor final : public Cursor {
 public:
  FileCursor(int fd, std::size_t input) : reader_(fd, input) {}
  bool Advance() override {
    std::string_view line;
    if (!reader_.Next(line)) return false;
    current = Parse(line, reader_);
    return true;
  }

 private:
  LineReader reader_;
};

// The words of the inputs out of order, gathered and sorted, each once with its counts summed.
class GatheredCursor final : public Cursor {
 public:
  void Gather(int fd, std::size_t input) {
    LineReader reader(fd, input);
    for (std::string_view line; reader.Next(line);) {
      const Entry entry = Parse(line, reader);
      items_.push_back({bytes_.size(), entry.word.size(), entry.count});
      bytes_.append(entry.word);
    }
  }
  void Sort(bool byteOrder) {
    const auto word = [&](const Item& item) {
      return std::string_view(bytes_).substr(item.at, item.length);
    };
    std::sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) {
      return CompareWords(word(a), word(b), byteOrder) < 0;
    });
    // Each word once, with the sum of its counts.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (kept > 0 && word(items_[kept - 1]) == word(items_[i]))
        items_[kept - 1].count = Sum(items_[kept - 1].count, items_[i].count, word(items_[i]));
      else
        items_[kept++] = items_[i];
    }
    items_.resize(kept);
  }
  bool Advance() override {
    if (next_ == items_.size()) return false;
    const Item& item = items_[next_++];
    const std::string_view word = std::string_view(bytes_).substr(item.at, item.length);
    current = {word, item.count, PrefixOf(word)};
    return true;
  }
  bool Empty() const { return items_.empty(); }

 private:
  struct Item {
    std::size_t at;
    std::size_t length;
    std::uint64_t count;
  };
  std::string bytes_;
  std::vector<Item> items_;
  std::size_t next_ = 0;
};

}  // namespace

ListMerge::ListMerge(std::vector<int> files)
    : files_(std::move(files)), inOrder_(files_.size(), true) {}

void ListMerge::Check(unsigned threads, std::size_t shortest) {
  const bool byteOrder = CollationIsByteOrder();
  std::vector<std::exception_ptr> failures(files_.size());
  std::vector<char> inOrder(files_.size(), 1);
  std::vector<std::uint64_t> totals(files_.size(), 0);
  std::atomic<std::size_t> next{0};
  ThreadTeam team(
      unsigned(std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(files_.size(), 1))),
      SystemThreads());
  team.Run([&](unsigned) {
    for (std::size_t i; (i = next.fetch_add(1)) < files_.size();) {
      try {
        LineReader reader(files_[i], i);
        std::string previous;
        Entry before{};
        bool ordered = true;
        std::uint64_t total = 0;
        for (std::string_view line; reader.Next(line);) {
          const Entry entry = Parse(line, reader);
          if (entry.word.size() >= shortest) total = AddCounts(total, entry.count);
          if (ordered && reader.Number() > 1 && Compare(before, entry, byteOrder) > 0)
            ordered = false;
          if (ordered) {
            previous.assign(entry.word);
            before = {previous, entry.count, entry.prefix};
          }
        }
        inOrder[i] = ordered;
        totals[i] = total;
      } catch (const std::bad_alloc&) {
        failures[i] = std::make_exception_ptr(InputError(i, ENOMEM));
      } catch (...) {
        failures[i] = std::current_exception();
      }
    }
  });
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
  total_ = 0;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    inOrder_[i] = inOrder[i] != 0;
    total_ = AddCounts(total_, totals[i]);
  }
}

void ListMerge::Merge(const std::function<void(WordList& part)>& take) {
  constexpr std::size_t kPart = std::size_t{1} << 16;
  const bool byteOrder = CollationIsByteOrder();
  std::vector<std::unique_ptr<Cursor>> cursors;
  auto gathered = std::make_unique<GatheredCursor>();
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (inOrder_[i]) {
      cursors.push_back(std::make_unique<FileCursor>(files_[i], i));
      continue;
    }
    try {
      gathered->Gather(files_[i], i);
    } catch (const std::bad_alloc&) {
      throw InputError(i, ENOMEM);
    }
  }
  if (!gathered->Empty()) {
    gathered->Sort(byteOrder);
    cursors.push_back(std::move(gathered));
  }

  // A heap of the cursors that have a word, the first in order at its top. The cursor that gave
  // the top's word moves on and sinks to its place, or leaves the heap at its end.
  const auto later = [&](const Cursor* a, const Cursor* b) {
    return Compare(a->current, b->current, byteOrder) > 0;
  };
  std::vector<Cursor*> heap;
  for (const auto& cursor : cursors)
    if (cursor->Advance()) heap.push_back(cursor.get());
  std::make_heap(heap.begin(), heap.end(), later);
  const auto sink = [&] {
    const std::size_t size = heap.size();
    Cursor* const top = heap[0];
    std::size_t at = 0;
    for (std::size_t child; (child = 2 * at + 1) < size; at = child) {
      if (child + 1 < size && later(heap[child], heap[child + 1])) ++child;
      if (!later(top, heap[child])) break;
      heap[at] = heap[child];
    }
    heap[at] = top;
  };

  WordList part;
  part.MarkCounted();
  while (!heap.empty()) {
    // The word goes into the part at once; the lists that hold it too add their counts.
    const Entry first = heap.front()->current;
    const std::size_t index = part.Size();
    part.Append(first.word, 0);
    const std::string_view word = part[index];
    std::uint64_t count = 0;
    do {
      Cursor* cursor = heap.front();
      count = Sum(count, cursor->current.count, word);
      if (!cursor->Advance()) {
        heap.front() = heap.back();
        heap.pop_back();
      }
      if (!heap.empty()) sink();
    } while (!heap.empty() && heap.front()->current.prefix == first.prefix &&
             heap.front()->current.word == word);
    part.PlaceCount(index, count);
    if (part.Size() == kPart) {
      take(part);
      part = WordList();
      part.MarkCounted();
    }
  }
  if (!part.Empty()) take(part);
}

}  // namespace gleaner
