#include "app/conversion/AccentFold.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "app/conversion/References.h"
#include "app/conversion/Utf8.h"

namespace gleaner::conversion {

namespace {

// A character's folding: how many small letters it folds to (0 to 3), in the low byte, and the
// letters in the bytes above; or kKeep, a character that does not fold.
using Folding = std::uint32_t;
constexpr Folding kKeep = 0xFF;

// The table covers the basic multilingual plane: no letter beyond it folds to a to z.
constexpr std::size_t kCodePoints = 0x10000;

struct LetterReference {
  std::string_view name;  // lower-cased, with its ';'
  char32_t codePoint;
};

constexpr LetterReference kLetterReferences[] = {
#include "app/conversion/AccentReferences.inc"
};

struct Tables {
  std::vector<Folding> byCodePoint;
  Folding windows1252[256];
};

struct FoldingEntry {
  char16_t codePoint;
  char letters[4];
};

#include "app/conversion/AccentFoldTables.inc"

Tables MakeTables() {
  Tables tables;
  tables.byCodePoint.assign(kCodePoints, kKeep);
  for (const FoldingEntry& entry : kFoldings) {
    Folding folding = 0;
    unsigned count = 0;
    for (const char* c = entry.letters; *c != 0; ++c) folding |= Folding(Byte(*c)) << (8 * ++count);
    tables.byCodePoint[entry.codePoint] = folding | count;
  }
  for (unsigned b = 0; b < 256; ++b) {
    const char16_t c = b >= 0x80 ? kWindows1252High[b - 0x80] : 0;
    tables.windows1252[b] = c != 0 ? tables.byCodePoint[c] : kKeep;
  }
  return tables;
}

// The tables are made when a text first needs them, a character from 0x80 up.
const Tables& TablesInUse() {
  static const Tables tables = MakeTables();
  return tables;
}

const Byte* BytesOf(std::string_view text) { return reinterpret_cast<const Byte*>(text.data()); }

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

std::uint64_t Load(const Byte* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// The first byte from 0x80 up or '&' in [p, end), or end: eight bytes at a time.
const Byte* NextSpecial(const Byte* p, const Byte* end) {
  for (; end - p >= 8; p += 8) {
    const std::uint64_t x = Load(p);
    const std::uint64_t amps = x ^ (kOnes * '&');
    if (((x | ((amps - kOnes) & ~amps)) & kHighBits) != 0) break;
  }
  while (p < end && *p < 0x80 && *p != '&') ++p;
  return p;
}

// An ASCII character folds to itself in lower case when it is a letter.
Folding FoldingOfCodePoint(char32_t c) {
  if (c < 0x80) return IsLetter(Byte(c)) ? 1 | Folding(LowerAscii(Byte(c))) << 8 : kKeep;
  return c < kCodePoints ? TablesInUse().byCodePoint[c] : kKeep;
}

// The folding of the character reference at `amp`, and its length; kKeep and 1 when it is no
// reference of a letter. A named reference is looked up among the letters' names alone, up to its
// ';': each of them is a name that ReferenceLength knows.
Folding FoldingOfReference(const Byte* amp, const Byte* end, std::size_t& length) {
  length = 1;
  if (end - amp > 1 && amp[1] == '#') {
    const std::size_t numeric = ReferenceLength(amp, end);
    if (numeric == 1) return kKeep;
    length = numeric;
    const bool hex = LowerAscii(amp[2]) == 'x';
    char32_t value = 0;
    for (const Byte* p = amp + (hex ? 3 : 2); p < amp + numeric - 1; ++p) {
      const Byte c = LowerAscii(*p);
      value = value * (hex ? 16 : 10) + char32_t(IsDigit(c) ? c - '0' : c - 'a' + 10);
    }
    return FoldingOfCodePoint(value);
  }
  char name[32];  // lower-cased, with its ';'
  std::size_t size = 0;
  for (const Byte* p = amp + 1; p < end && size < sizeof name; ++p) {
    name[size++] = char(LowerAscii(*p));
    if (*p == ';') break;
    if (!IsAlphanumeric(*p)) return kKeep;
  }
  if (size < 2 || name[size - 1] != ';') return kKeep;
  const std::string_view key(name, size);
  const auto* found = std::lower_bound(
      std::begin(kLetterReferences), std::end(kLetterReferences), key,
      [](const LetterReference& entry, std::string_view k) { return entry.name < k; });
  if (found == std::end(kLetterReferences) || found->name != key) return kKeep;
  length = size + 1;
  return FoldingOfCodePoint(found->codePoint);
}

}  // namespace

bool IsAscii(std::string_view text) {
  const Byte* p = BytesOf(text);
  const Byte* const end = p + text.size();
  std::uint64_t high = 0;
  for (; end - p >= 8; p += 8) high |= Load(p);
  for (; p < end; ++p) high |= *p;
  return (high & kHighBits) == 0;
}

bool IsValidUtf8(std::string_view text) {
  const Byte* p = BytesOf(text);
  const Byte* const end = p + text.size();
  for (;;) {
    for (; end - p >= 8 && (Load(p) & kHighBits) == 0; p += 8) {
    }
    while (p < end && *p < 0x80) ++p;
    if (p == end) return true;
    std::size_t length;
    if (DecodeUtf8(p, end, length) == char32_t(-1)) return false;
    p += length;
  }
}

namespace {

// Folds [begin, end) in `encoding`: nullptr when nothing folds; otherwise the end of the folded
// text, which goes on from where `start` says once the first character folds, given how many
// bytes come before it.
template <class Start>
char* FoldInto(const Byte* begin, const Byte* end, TextEncoding encoding, Start&& start) {
  const Byte* kept = begin;  // the bytes from here on are not written yet
  char* write = nullptr;     // where the folded text goes on, once something folds
  // In ASCII text only a '&' may fold, found at the speed of memchr.
  const auto next = [&](const Byte* from) {
    if (encoding != TextEncoding::kAscii || from == end) return NextSpecial(from, end);
    const void* amp = std::memchr(from, '&', std::size_t(end - from));
    return amp != nullptr ? static_cast<const Byte*>(amp) : end;
  };
  for (const Byte* p = next(begin); p < end;) {
    std::size_t length = 1;
    Folding folding;
    if (*p == '&') {
      folding = FoldingOfReference(p, end, length);
    } else if (encoding == TextEncoding::kUtf8) {
      folding = FoldingOfCodePoint(DecodeUtf8(p, end, length));
    } else {
      folding = TablesInUse().windows1252[*p];
    }
    if (folding != kKeep) {
      if (write == nullptr) {
        write = start(std::size_t(p - begin));
      } else {
        std::memmove(write, kept, std::size_t(p - kept));
        write += p - kept;
      }
      for (Folding letters = folding >> 8; letters != 0; letters >>= 8) *write++ = char(letters);
      kept = p + length;
    }
    p = next(p + length);
  }
  if (write == nullptr) return nullptr;
  std::memmove(write, kept, std::size_t(end - kept));
  return write + (end - kept);
}

}  // namespace

std::string_view FoldText(std::string_view text, TextEncoding encoding, std::string& out) {
  const Byte* const begin = BytesOf(text);
  char* const end = FoldInto(begin, begin + text.size(), encoding, [&](std::size_t before) {
    // A Windows-1252 byte folds to two letters at most; anything else to no more bytes.
    const std::size_t most = 2 * text.size();
    if (out.size() < most) out.resize(most);
    std::memcpy(out.data(), text.data(), before);
    return out.data() + before;
  });
  if (end == nullptr) return text;
  return {out.data(), std::size_t(end - out.data())};
}

std::string_view FoldAsciiInPlace(char* text, std::size_t size) {
  const Byte* const begin = reinterpret_cast<const Byte*>(text);
  char* const end = FoldInto(begin, begin + size, TextEncoding::kAscii,
                             [&](std::size_t before) { return text + before; });
  return {text, end == nullptr ? size : std::size_t(end - text)};
}

HeldChunks::HeldChunks(std::size_t inputs)
    : notUtf8_(std::make_unique<std::atomic<bool>[]>(inputs)) {
  for (std::size_t i = 0; i < inputs; ++i) notUtf8_[i].store(false, std::memory_order_relaxed);
}

namespace {

// A run's piece ends, at about `size` of the bytes (size + 1 of them held), before the last '&'
// that a character reference over its end could begin at: a reference spans kReferenceReach
// bytes at most once folded, each folded from no more than kReferenceReach bytes. Otherwise it
// ends at the character start at `size` or up to three bytes before; where there is none, the
// bytes are no UTF-8 and any byte is one.
std::size_t PieceEnd(const Byte* bytes, std::size_t size) {
  constexpr std::size_t kReach = kReferenceReach * kReferenceReach + 4;
  const std::size_t from = size - std::min(size - 1, kReach);
  if (const void* amp = ::memrchr(bytes + from, '&', size - from))
    return std::size_t(static_cast<const Byte*>(amp) - bytes);
  std::size_t x = size;
  while (x + 3 > size && IsContinuation(bytes[x])) --x;
  return IsContinuation(bytes[x]) ? size : x;
}

}  // namespace

FoldRun::FoldRun(int fd, std::uint64_t from, std::size_t piece)
    : fd_(fd), from_(from), at_(from), piece_(std::max<std::size_t>(piece, 4096)) {}

bool FoldRun::Next(std::string_view& piece) {
  if (ended_) return false;
  buffer_.Reserve(piece_ + 1);
  const Byte* const bytes = reinterpret_cast<const Byte*>(buffer_.Data());
  const std::size_t got = ReadAt(fd_, at_, piece_ + 1, buffer_.Data());
  const Byte* const stop = std::find_if(bytes, bytes + got, IsFoldCutByte);
  std::size_t size = std::size_t(stop - bytes);
  if (stop < bytes + got || got <= piece_)
    ended_ = true;
  else
    size = PieceEnd(bytes, piece_);
  at_ += size;
  piece = {buffer_.Data(), size};
  return size > 0;
}

bool FoldedRun::Next(std::string_view& text) {
  // The letters after what was given last go to the front.
  joined_.erase(0, given_);
  given_ = 0;
  for (std::string_view piece; run_.Next(piece);) {
    if (!keep_) continue;
    const std::size_t kept = joined_.size();
    joined_ += FoldText(piece, encoding_, folded_);
    std::size_t end = joined_.size();
    while (end > kept && IsLetter(Byte(joined_[end - 1]))) --end;
    if (end > kept) {
      given_ = end;
      text = {joined_.data(), end};
      return true;
    }
  }
  if (joined_.empty()) return false;
  given_ = joined_.size();
  text = joined_;
  return true;
}

bool HeldChunks::Ascii(std::size_t input, std::string_view text) {
  if (IsAscii(text)) return true;
  if (!notUtf8_[input].load(std::memory_order_relaxed) && !IsValidUtf8(text))
    notUtf8_[input].store(true, std::memory_order_relaxed);
  return false;
}

bool HeldChunks::Hold(std::size_t chunk, std::size_t input, bool inTag, const FileChunk& fetched,
                      int fd, std::size_t piece) {
  bool ascii = Ascii(input, fetched.text);
  if (fetched.run != kNoRun) {
    FoldRun run(fd, fetched.run, piece);
    for (std::string_view bytes; run.Next(bytes);) ascii = Ascii(input, bytes) && ascii;
  }
  if (ascii) return false;
  std::lock_guard lock(mutex_);
  held_.push_back({chunk, input, inTag});
  return true;
}

std::vector<HeldChunks::Held> HeldChunks::Take() {
  std::lock_guard lock(mutex_);
  std::vector<Held> held = std::move(held_);
  held_.clear();
  std::sort(held.begin(), held.end(),
            [](const Held& a, const Held& b) { return a.chunk < b.chunk; });
  return held;
}

TextEncoding HeldChunks::EncodingOf(std::size_t input) const {
  return notUtf8_[input].load(std::memory_order_relaxed) ? TextEncoding::kWindows1252
                                                         : TextEncoding::kUtf8;
}

}  // namespace gleaner::conversion
