#include "app/conversion/Collector.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <system_error>

#include "app/conversion/AccentFold.h"
#include "app/conversion/Chunks.h"
#include "app/conversion/Collation.h"
#include "app/conversion/GrowthGate.h"
#include "app/conversion/MappedFile.h"
#include "app/conversion/References.h"
#include "app/conversion/Scanner.h"
#include "app/conversion/TableSink.h"
#include "app/conversion/WordTable.h"

namespace gleaner {

using namespace conversion;

InputError::InputError(std::size_t input, int errorNumber)
    : std::runtime_error("cannot read input " + std::to_string(input + 1) + ": " +
                         std::strerror(errorNumber)),
      input_(input),
      errorNumber_(errorNumber) {}

namespace {

// Text in memory, or a file that is read as it is scanned, where it is mapped or with pread.
struct Piece {
  std::string_view text;
  int fd = -1;
  std::uint64_t fileSize = 0;
  std::size_t input = 0;
  bool startsInput = false;
  const MappedFile* map = nullptr;

  const char* Mapped() const { return map != nullptr ? map->Bytes().data() : nullptr; }
  // Gives back the pages of a mapped file that chunk `index` of chunks of `size` looked at.
  void Release(std::size_t index, std::size_t size, const FileChunk& chunk) const {
    if (map == nullptr) return;
    const std::uint64_t from = std::uint64_t(index) * size;
    map->Release(from - std::min<std::uint64_t>(from, kReferenceReach), chunk.reached);
  }

  std::uint64_t Size() const { return fd >= 0 ? fileSize : text.size(); }
  std::size_t Chunks(std::size_t chunkSize) const {
    if (Size() == 0) return startsInput ? 1 : 0;
    return std::size_t((Size() - 1) / chunkSize + 1);
  }
};

// A chunk of a scan: the `index`th of its piece.
struct ChunkRef {
  std::size_t piece;
  std::size_t index;
};

const Byte* BytesOf(std::string_view text) { return reinterpret_cast<const Byte*>(text.data()); }

}  // namespace

struct WordCollector::Impl {
  Impl(std::int32_t minimum, const Options& options)
      : filter(std::size_t(std::max<std::int32_t>(minimum, 1))),
        chunkSize(std::max<std::size_t>(options.chunkSize, 1)),
        memory(options.memory != nullptr ? *options.memory : SystemMemory()),
        starter(options.threadStarter != nullptr ? *options.threadStarter : SystemThreads()),
        wanted(std::max(1u, options.threads)),
        counts(options.counts),
        table(std::make_unique<WordTable>(memory, wanted, counts)),
        buffers(wanted),
        foldAccents(options.foldAccents),
        folded(foldAccents ? wanted : 0) {}

  // The threads are started when a scan first needs them.
  ThreadTeam& Team() {
    if (!team) team = std::make_unique<ThreadTeam>(wanted, starter);
    return *team;
  }

  // The bytes of a chunk: in place for text, read into the member's buffer for a file.
  FileChunk Fetch(const Piece& piece, std::size_t index, unsigned member) {
    if (piece.fd < 0) {
      // Where there is no cut up to the next chunk's start, this chunk is empty: a run longer
      // than a chunk belongs to the chunk that it starts in.
      const std::size_t from = CutWithin(piece.text, index * chunkSize, (index + 1) * chunkSize);
      if (from == std::string_view::npos) return {};
      return {piece.text.substr(from, CutAt(piece.text, (index + 1) * chunkSize) - from)};
    }
    try {
      return ReadFileChunk(piece.fd, piece.fileSize, index, chunkSize, buffers[member],
                           piece.Mapped(), foldAccents);
    } catch (const std::system_error& error) {
      throw InputError(piece.input, error.code().value());
    }
  }

  static std::size_t Bytes(std::span<const Piece> pieces) {
    std::uint64_t total = 0;
    for (const Piece& piece : pieces) total += piece.Size();
    return std::size_t(total);
  }

  void Scan(std::span<const Piece> pieces) {
    const std::uint64_t total = Bytes(pieces);
    // Text has about as many distinct words as a few times the square root of its length, and
    // a tenth of them or fewer are longer than a short word; a table made that large at once
    // does not grow again and again while the threads wait.
    const double root = std::sqrt(double(total));
    table->Reserve(std::size_t(8 * root), std::size_t(root));
    std::vector<ChunkRef> chunks;
    for (std::size_t p = 0; p < pieces.size(); ++p)
      for (std::size_t k = 0; k < pieces[p].Chunks(chunkSize); ++k) chunks.push_back({p, k});
    const bool alone = wanted == 1 || total < 2 * chunkSize || Team().Size() == 1;
    // A chunk that had to reach far for its end (a word longer than many chunks) gives its
    // buffer back, whatever ends the scan.
    struct Trim {
      std::vector<ByteBuffer>& buffers;
      std::size_t most;
      ~Trim() {
        for (ByteBuffer& buffer : buffers)
          if (buffer.Capacity() > most) buffer.Release();
      }
    } trim{buffers, 4 * chunkSize + (std::size_t{1} << 16)};
    if (foldAccents) held = std::make_unique<HeldChunks>(pieces.size());
    if (counts)
      alone ? ScanAlone<CountingSink>(pieces, chunks) : ScanTogether<CountingSink>(pieces, chunks);
    else
      alone ? ScanAlone<TableSink>(pieces, chunks) : ScanTogether<TableSink>(pieces, chunks);
    if (held) {
      counts ? ScanHeld<CountingSink>(pieces, chunks, alone)
             : ScanHeld<TableSink>(pieces, chunks, alone);
      held.reset();
    }
  }

  // When folding: whether the chunk of a file waits for its file's encoding (AccentFold.h);
  // otherwise `text` becomes what is scanned of it.
  bool Holds(std::span<const ChunkRef> chunks, std::size_t i, const Piece& piece, bool inTag,
             const FileChunk& fetched, std::string_view& text, unsigned member) {
    if (!held || piece.fd < 0) return false;
    try {
      if (held->Hold(i, chunks[i].piece, inTag, fetched, piece.fd, chunkSize)) return true;
    } catch (const std::system_error& error) {
      throw InputError(piece.input, error.code().value());
    }
    // The chunk lies in the member's buffer, where its folding is written.
    if (!text.empty())
      text = FoldAsciiInPlace(buffers[member].Data() + (text.data() - buffers[member].Data()),
                              text.size());
    return false;
  }

  // When folding: a run of a file (FoldedRun), scanned a piece at a time.
  template <class Sink>
  void ScanFoldedRun(const Piece& piece, std::uint64_t from, bool& inTag, Sink& sink,
                     TextEncoding encoding) {
    try {
      FoldedRun run(piece.fd, from, chunkSize, encoding, !inTag);
      for (std::string_view text; run.Next(text);)
        ScanText(BytesOf(text), BytesOf(text) + text.size(), inTag, filter, sink);
      scanned.fetch_add(run.Length(), std::memory_order_relaxed);
    } catch (const std::system_error& error) {
      throw InputError(piece.input, error.code().value());
    }
  }

  // When folding, after every other chunk: the chunks held, each folded in its file's encoding
  // and scanned from the tag state it starts in.
  template <class Sink>
  void ScanHeld(std::span<const Piece> pieces, std::span<const ChunkRef> chunks, bool alone) {
    const std::vector<HeldChunks::Held> list = held->Take();
    if (list.empty()) return;
    const auto scan = [&](const HeldChunks::Held& chunk, Sink& sink, unsigned member) {
      const Piece& piece = pieces[chunk.input];
      try {
        const FileChunk fetched = Fetch(piece, chunks[chunk.chunk].index, member);
        const std::string_view text =
            FoldText(fetched.text, held->EncodingOf(chunk.input), folded[member]);
        bool inTag = chunk.inTag;
        ScanText(BytesOf(text), BytesOf(text) + text.size(), inTag, filter, sink);
        scanned.fetch_add(fetched.text.size(), std::memory_order_relaxed);
        if (fetched.run != kNoRun)
          ScanFoldedRun(piece, fetched.run, inTag, sink, held->EncodingOf(chunk.input));
      } catch (const std::bad_alloc&) {
        OutOfMemoryIn(piece);
      }
    };
    const unsigned members = alone ? 1 : Team().Size();
    GrowthGate gate(*table, members);
    if (members == 1) {
      Sink sink(*table, gate, 0, Bytes(pieces));
      for (const HeldChunks::Held& chunk : list) scan(chunk, sink, 0);
      return sink.Flush();
    }
    std::atomic<std::size_t> next{0};
    team->Run([&](unsigned self) {
      const GrowthGate::Member member(gate);
      Sink sink(*table, gate, self, Bytes(pieces));
      for (std::size_t i; !team->Failing() && (i = next.fetch_add(1)) < list.size();)
        scan(list[i], sink, self);
      sink.Flush();
    });
  }

  // The run of letters that a chunk of a file ends in: read past inside a tag, where nothing of
  // it counts, and read and scanned outside one, where it is a word.
  template <class Sink>
  void ScanRun(const Piece& piece, std::uint64_t from, bool& inTag, Sink& sink, unsigned member) {
    if (foldAccents) return ScanFoldedRun(piece, from, inTag, sink, TextEncoding::kAscii);
    std::uint64_t length = 0;
    std::string_view run;
    try {
      run = ReadRun(piece.fd, from, !inTag, buffers[member], length);
    } catch (const std::system_error& error) {
      throw InputError(piece.input, error.code().value());
    }
    ScanText(BytesOf(run), BytesOf(run) + run.size(), inTag, filter, sink);
    scanned.fetch_add(length, std::memory_order_relaxed);
  }

  // Memory that runs out while a file is scanned is a failure of that file's.
  [[noreturn]] static void OutOfMemoryIn(const Piece& piece) {
    if (piece.fd >= 0) throw InputError(piece.input, ENOMEM);
    throw;
  }

  // On the calling thread, chunk after chunk.
  template <class Sink>
  void ScanAlone(std::span<const Piece> pieces, std::span<const ChunkRef> chunks) {
    const Piece* piece = pieces.data();
    try {
      GrowthGate gate(*table, 1);
      Sink sink(*table, gate, 0, Bytes(pieces));
      for (const ChunkRef& chunk : chunks) {
        piece = &pieces[chunk.piece];
        if (piece->startsInput && chunk.index == 0) inTag = false;
        const FileChunk fetched = Fetch(*piece, chunk.index, 0);
        std::string_view text = fetched.text;
        if (Holds(chunks, std::size_t(&chunk - chunks.data()), *piece, inTag, fetched, text, 0)) {
          // The tag state after it, which folding keeps.
          if (const Byte mark = LastTagMark(BytesOf(text), BytesOf(text) + text.size()))
            inTag = mark == '<';
          continue;
        }
        ScanText(BytesOf(text), BytesOf(text) + text.size(), inTag, filter, sink);
        piece->Release(chunk.index, chunkSize, fetched);
        scanned.fetch_add(text.size(), std::memory_order_relaxed);
        if (fetched.run != kNoRun) ScanRun(*piece, fetched.run, inTag, sink, 0);
      }
      sink.Flush();
    } catch (const std::bad_alloc&) {
      OutOfMemoryIn(*piece);
    }
  }

  // On every member of the team: each takes the next chunk, learns the tag state it starts in
  // (TagStates) and scans it; all add to the one table.
  template <class Sink>
  void ScanTogether(std::span<const Piece> pieces, std::span<const ChunkRef> chunks) {
    ThreadTeam& team = Team();
    TagStates states(chunks.size(), inTag);
    GrowthGate gate(*table, team.Size());
    std::atomic<std::size_t> next{0};
    team.Run([&](unsigned self) {
      const GrowthGate::Member member(gate);
      const Piece* last = pieces.data();
      try {
        ScanChunks<Sink>(pieces, chunks, states, gate, next, self, last);
      } catch (const std::bad_alloc&) {
        OutOfMemoryIn(*last);
      }
    });
    inTag = states.EndsInTag();
  }

  // A member's part of ScanTogether; `last` is the piece of the chunk it took last.
  template <class Sink>
  void ScanChunks(std::span<const Piece> pieces, std::span<const ChunkRef> chunks,
                  TagStates& states, GrowthGate& gate, std::atomic<std::size_t>& next,
                  unsigned self, const Piece*& last) {
    ThreadTeam& team = *this->team;
    Sink sink(*table, gate, self, Bytes(pieces));
    for (std::size_t i; !team.Failing() && (i = next.fetch_add(1)) < chunks.size();) {
      const Piece& piece = pieces[chunks[i].piece];
      last = &piece;
      // Nothing that can fail comes between taking the chunk and settling its state, which
      // the threads after it wait for, but reading it.
      FileChunk fetched;
      std::exception_ptr failure;
      try {
        fetched = Fetch(piece, chunks[i].index, self);
      } catch (...) {
        failure = std::current_exception();
      }
      std::string_view text = fetched.text;
      const Byte* begin = BytesOf(text);
      const Byte* end = begin + text.size();
      bool state =
          states.Settle(i, piece.startsInput && chunks[i].index == 0, LastTagMark(begin, end));
      if (failure) std::rethrow_exception(failure);
      if (Holds(chunks, i, piece, state, fetched, text, self)) continue;
      begin = BytesOf(text);
      end = begin + text.size();
      ScanText(begin, end, state, filter, sink);
      piece.Release(chunks[i].index, chunkSize, fetched);
      scanned.fetch_add(text.size(), std::memory_order_relaxed);
      if (fetched.run != kNoRun) ScanRun(piece, fetched.run, state, sink, self);
    }
    sink.Flush();
  }

  WordList Finish() {
    // A list that no scan took threads for is sorted alone.
    ThreadTeam alone(1, starter);
    WordList list = SortWords(*table, team ? *team : alone);
    table = std::make_unique<WordTable>(memory, wanted, counts);
    inTag = false;
    return list;
  }

  LengthFilter filter;
  std::size_t chunkSize;
  MemorySource& memory;
  ThreadStarter& starter;
  unsigned wanted;
  bool counts;
  std::unique_ptr<ThreadTeam> team;
  std::unique_ptr<WordTable> table;
  std::vector<ByteBuffer> buffers;  // each member's, for the chunks of files
  // When folding: each member's folded text, and the chunks of a scan that wait.
  bool foldAccents;
  std::vector<std::string> folded;
  std::unique_ptr<HeldChunks> held;
  bool inTag = false;
  std::atomic<std::uint64_t> scanned{0};
};

WordCollector::WordCollector(std::int32_t minimum, Options options)
    : impl_(std::make_unique<Impl>(minimum, options)) {}

WordCollector::~WordCollector() = default;

unsigned WordCollector::Threads() const { return impl_->Team().Size(); }

// The end of a line, as of any text, separates words.
void WordCollector::ScanLine(std::string_view line) { ScanContinued(line); }

void WordCollector::ScanInputs(std::span<const std::string_view> inputs) {
  std::vector<Piece> pieces;
  pieces.reserve(inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) pieces.push_back({inputs[i], -1, 0, i, true});
  impl_->Scan(pieces);
}

void WordCollector::ScanFiles(std::span<const InputFile> files) {
  std::vector<Piece> pieces;
  std::vector<std::unique_ptr<MappedFile>> maps;
  pieces.reserve(files.size());
  maps.reserve(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    pieces.push_back({{}, files[i].fd, files[i].size, i, true});
    // Folding changes a chunk where it lies: a file that is folded is read, never mapped.
    if (impl_->foldAccents) continue;
    maps.push_back(std::make_unique<MappedFile>(files[i].fd, files[i].size));
    if (maps.back()->Mapped()) pieces.back().map = maps.back().get();
  }
  impl_->Scan(pieces);
}

void WordCollector::ScanContinued(std::string_view text) {
  const Piece piece{text};
  impl_->Scan(std::span(&piece, 1));
}

void WordCollector::StartInput() { impl_->inTag = false; }

bool WordCollector::InsideTag() const { return impl_->inTag; }

std::uint64_t WordCollector::BytesScanned() const noexcept {
  return impl_->scanned.load(std::memory_order_relaxed);
}

WordList WordCollector::FinishList() { return impl_->Finish(); }

std::vector<std::string> WordCollector::Finish() { return impl_->Finish().ToStrings(); }

}  // namespace gleaner
