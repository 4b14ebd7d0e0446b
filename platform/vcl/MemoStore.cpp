// A memo's text store: the scan of its bytes for line starts and UTF-8 validity, the lines
// that the window shows, and the edits that change them.
#include "platform/vcl/MemoStore.h"

#include <algorithm>
#include <cstring>

#include "platform/vcl/GraphicsQt.h"

namespace platform_detail {

namespace {

// About how many bytes (or characters, for an edited chunk) a chunk holds.
constexpr std::size_t ChunkBytes = 1 << 14;

constexpr std::uint64_t Ones = 0x0101010101010101ULL;
constexpr std::uint64_t Highs = 0x8080808080808080ULL;

// The high bit of each byte of W that equals the byte of Repeated (W holds ASCII only).
std::uint64_t BytesEqual(std::uint64_t W, std::uint64_t Repeated) {
  // The XOR leaves a zero byte where W matches. Adding 0x7F to the low seven bits sets the high
  // bit of a nonzero byte without carrying into the next, since 0x7F + 0x7F is 0xFE. For '\n', an
  // LF gives 0, then 0x7F, and inverted 0x80; an 'A' gives 0x4B, then 0xCA, and inverted no mark.
  const std::uint64_t X = W ^ Repeated;
  return ~(((X & ~Highs) + ~Highs) | X) & Highs;
}

// How many high bits a mask of BytesEqual has.
std::int64_t Marked(std::uint64_t Mask) {
  // The shift turns each mark into a 1, and the multiplication adds the eight bytes up in the top
  // one. The sum is at most 8, so it cannot overflow that byte.
  return static_cast<std::int64_t>(((Mask >> 7) * Ones) >> 56);
}

// What a scan of a chunk's bytes finds.
struct TScan {
  // While scanning, CR and LF count separately here; Scan takes CrLf off at the end, so that a
  // pair is one break.
  std::int64_t Breaks = 0;
  std::int64_t CrLf = 0;
  std::int64_t Continuations = 0;  // of valid UTF-8 sequences
  std::int64_t Fours = 0;          // four-byte sequences, two UTF-16 units each
  bool High = false;
  bool Valid = true;
};

bool Continuation(unsigned char B) { return (B & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at P (N bytes left), or 0.
int SequenceLength(const unsigned char* P, std::size_t N) {
  const unsigned char B = P[0];
  int Length;
  unsigned char Low = 0x80, High = 0xBF;  // the second byte's range
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (B >= 0xC2 && B <= 0xDF) {
    Length = 2;
  } else if (B >= 0xE0 && B <= 0xEF) {
    Length = 3;
    // The narrower second byte rejects overlong forms (after 0xE0 and 0xF0), surrogates (after
    // 0xED) and values above U+10FFFF (after 0xF4).
    if (B == 0xE0) Low = 0xA0;
    if (B == 0xED) High = 0x9F;
  } else if (B >= 0xF0 && B <= 0xF4) {
    Length = 4;
    if (B == 0xF0) Low = 0x90;
    if (B == 0xF4) High = 0x8F;
  } else {
    return 0;
  }
  // The length is tested first, so that P[1] and the bytes after it are read only when they lie
  // within N.
  if (N < static_cast<std::size_t>(Length) || P[1] < Low || P[1] > High) return 0;
  for (int I = 2; I < Length; ++I)
    if (!Continuation(P[I])) return 0;
  return Length;
}

// Eight bytes are taken at once while they are ASCII; otherwise the scan goes on by one byte or
// one sequence. Invalid input does not stop it, because the breaks must still be counted for a
// text shown as Windows-1252.
TScan Scan(const char* Data, std::size_t N) {
  TScan S;
  const auto* P = reinterpret_cast<const unsigned char*>(Data);
  std::size_t I = 0;
  while (I < N) {
    if (I + 8 <= N) {
      std::uint64_t W;
      std::memcpy(&W, P + I, 8);
      if ((W & Highs) == 0) {
        const std::uint64_t Lf = BytesEqual(W, Ones * '\n');
        const std::uint64_t Cr = BytesEqual(W, Ones * '\r');
        if (Lf | Cr) {
          S.Breaks += Marked(Lf) + Marked(Cr);
          S.CrLf += Marked(Cr & (Lf >> 8));
          // A CR in the word's last byte has its LF in the next word, which the mask cannot show.
          if ((Cr >> 63) && I + 8 < N && P[I + 8] == '\n') ++S.CrLf;
        }
        I += 8;
        continue;
      }
    }
    const unsigned char B = P[I];
    if (B < 0x80) {
      if (B == '\n') ++S.Breaks;
      if (B == '\r') {
        ++S.Breaks;
        if (I + 1 < N && P[I + 1] == '\n') ++S.CrLf;
      }
      ++I;
      continue;
    }
    S.High = true;
    // After the first invalid byte sequences are no longer checked, and high bytes are passed one
    // at a time. Continuations and Fours are then incomplete, which does no harm: Chunk uses them
    // only when the text is valid.
    const int Length = S.Valid ? SequenceLength(P + I, N - I) : 0;
    if (Length == 0) {
      S.Valid = false;
      ++I;
      continue;
    }
    S.Continuations += Length - 1;
    if (Length == 4) ++S.Fours;
    I += static_cast<std::size_t>(Length);
  }
  S.Breaks -= S.CrLf;
  return S;
}

// The UTF-16 units of valid UTF-8 bytes.
std::int64_t Utf16Length(std::string_view Bytes) {
  std::int64_t N = 0;
  for (const char C : Bytes) {
    const auto B = static_cast<unsigned char>(C);
    N += !Continuation(B) + (B >= 0xF0);
  }
  return N;
}

// Text with each CR LF and CR made one LF.
void OneBreak(QString& Text) {
  // The rest works in place: a step writes one character and reads one or two, so Out cannot
  // overtake In. "a\r\nb" shrinks from 4 characters to 3.
  if (Text.indexOf(QLatin1Char('\r')) < 0) return;
  QChar* Out = Text.data();
  const QChar* In = Out;
  const QChar* End = In + Text.size();
  QChar* const First = Out;
  while (In != End) {
    const QChar C = *In++;
    if (C == QLatin1Char('\r')) {
      *Out++ = QLatin1Char('\n');
      if (In != End && *In == QLatin1Char('\n')) ++In;
    } else {
      *Out++ = C;
    }
  }
  Text.truncate(Out - First);
}

// How many bytes the break that ends just before End of Data takes (Start: where its paragraph
// starts).
std::size_t BreakBefore(const char* Data, std::size_t Start, std::size_t End) {
  // End must be greater than Start. The test against Start keeps the look at the byte before the
  // LF inside the paragraph: with "\n" at the start of a chunk there is no such byte.
  return Data[End - 1] == '\n' && End - 1 > Start && Data[End - 2] == '\r' ? 2 : 1;
}

}  // namespace

// Even an empty text gets a chunk, holding its one empty paragraph; Sum and Last rely on
// FChunks.back() being there.
TMemoStore::TMemoStore() { Chunk(0); }

// The old chunks go first because Chunk appends to the list. The known rows go with them.
void TMemoStore::SetBytes(AnsiString Value) {
  FBytes = std::move(Value);
  FStale = false;
  FChunks.clear();
  Chunk(0);
}

const AnsiString& TMemoStore::Bytes() {
  if (FStale) Flatten();
  return FBytes;
}

// The bytes are brought up to date first, so that the program changes what is shown and the
// chunks' offsets fit. Until Reindex runs, the chunks still describe the bytes before the change.
AnsiString& TMemoStore::ChangeBytes() {
  if (FStale) Flatten();
  return FBytes;
}

void TMemoStore::Reindex(std::size_t From) {
  // The chunks before the change stay, but for the one just before it, which is scanned again
  // so that a CR at its end meets an LF that may now follow it. A text shown as Windows-1252
  // may have lost its last byte that is not UTF-8: it is scanned whole.
  std::size_t Keep = 0;
  // With chunks ending at 20000, 40000 and 60000 and a change at 45000, two end before it; the
  // second is dropped too, and scanning restarts at 20000.
  if (FUtf8) {
    while (Keep < FChunks.size() && FChunks[Keep].Offset + FChunks[Keep].Size < From) ++Keep;
    Keep = Keep == 0 ? 0 : Keep - 1;
  }
  FChunks.resize(Keep);
  FSumFrom = std::min(FSumFrom, Keep);
  // Offset and Size may be used directly, as Flatten has put edited chunks back into the bytes
  // before ChangeBytes handed them out.
  Chunk(Keep == 0 ? 0 : FChunks.back().Offset + FChunks.back().Size);
}

// Chunks are cut just after a break, so neither a CR LF nor a UTF-8 sequence of a valid text is
// split between two. The scans are collected first because how characters are counted depends on
// whether all of the text is valid.
void TMemoStore::Chunk(std::size_t From) {
  const char* P = FBytes.data();
  const std::size_t N = FBytes.size();
  const std::size_t First = FChunks.size();
  std::vector<TScan> Scans;
  std::size_t At = From;
  // The body runs at least once, so that empty bytes, or a start at their very end, still give a
  // chunk for the last paragraph.
  do {
    std::size_t End = N;
    if (N - At > ChunkBytes) {
      const std::size_t Look = At + ChunkBytes;
      const void* Lf = std::memchr(P + Look, '\n', N - Look);
      std::size_t Break = Lf ? static_cast<std::size_t>(static_cast<const char*>(Lf) - P) : N;
      // The CR is sought only up to the LF, so Break becomes the earlier of the two. Without
      // either, the chunk takes the rest of the bytes, however long.
      if (const void* Cr = std::memchr(P + Look, '\r', Break - Look))
        Break = static_cast<std::size_t>(static_cast<const char*>(Cr) - P);
      if (Break < N)
        End = Break + (P[Break] == '\r' && Break + 1 < N && P[Break + 1] == '\n' ? 2 : 1);
    }
    TChunk C;
    C.Offset = At;
    C.Size = End - At;
    Scans.push_back(Scan(P + At, C.Size));
    FChunks.push_back(std::move(C));
    At = End;
  } while (At < N);

  bool Valid = true;
  for (const TScan& S : Scans) Valid = Valid && S.Valid;
  // A scan from the start decides the encoding. A later start is used only while the text is
  // UTF-8, so an invalid byte there changes how the kept chunks read as well, and everything is
  // scanned again.
  if (From == 0) {
    FUtf8 = Valid;
  } else if (!Valid) {
    // The whole text is shown as Windows-1252 now.
    FChunks.clear();
    Chunk(0);
    return;
  }
  for (std::size_t I = First; I < FChunks.size(); ++I) {
    TChunk& C = FChunks[I];
    const TScan& S = Scans[I - First];
    C.Utf8 = FUtf8;
    C.ByteChars = !FUtf8 || !S.High;
    // A paragraph is counted by the break that ends it; the text's last one has none, so the last
    // chunk adds it.
    C.Paragraphs = S.Breaks + (I + 1 == FChunks.size() ? 1 : 0);
    const auto Size = static_cast<std::int64_t>(C.Size);
    // For "é\r\n", 4 bytes less 1 continuation less 1 for the pair are 2 characters. A four-byte
    // sequence gives 4 - 3 + 1 = 2 units.
    C.Chars = (FUtf8 ? Size - S.Continuations + S.Fours : Size) - S.CrLf;
  }
  FSumFrom = std::min(FSumFrom, First);
}

void TMemoStore::IndexStarts(const TChunk& C) const {
  // An index that was built holds at least the 0 of the first paragraph, so empty means not built
  // yet.
  if (!C.Starts.empty()) return;
  const char* P = Data(C);
  const std::size_t N = Size(C);
  C.Starts.reserve(static_cast<std::size_t>(C.Paragraphs));
  C.Starts.push_back(0);
  const bool IsLast = Last(C);
  for (std::size_t I = 0; I < N;) {
    // The next LF, then a CR before it, each found by the library's fast search.
    const void* Lf = std::memchr(P + I, '\n', N - I);
    std::size_t End = Lf ? static_cast<std::size_t>(static_cast<const char*>(Lf) - P) : N;
    if (const void* Cr = std::memchr(P + I, '\r', End - I))
      End = static_cast<std::size_t>(static_cast<const char*>(Cr) - P);
    if (End == N) break;
    I = End + (P[End] == '\r' && End + 1 < N && P[End + 1] == '\n' ? 2 : 1);
    // A break at the end of a chunk starts a paragraph of the next chunk, except in the last
    // chunk, where it starts the empty last paragraph.
    if (I < N || IsLast) C.Starts.push_back(static_cast<std::uint32_t>(I));
  }
}

// CharStarts runs parallel to Starts. A paragraph adds its length and one for its break, whether
// that is one byte or two in the chunk.
void TMemoStore::IndexChars(const TChunk& C) const {
  if (!C.CharStarts.empty()) return;
  IndexStarts(C);
  C.CharStarts.reserve(C.Starts.size());
  std::uint32_t Chars = 0;
  for (std::size_t K = 0; K < C.Starts.size(); ++K) {
    C.CharStarts.push_back(Chars);
    const std::string_view Bytes = ParagraphBytes(C, static_cast<std::int64_t>(K));
    Chars += static_cast<std::uint32_t>(C.ByteChars ? static_cast<std::int64_t>(Bytes.size())
                                                    : Utf16Length(Bytes)) +
             1;
  }
}

std::string_view TMemoStore::ParagraphBytes(const TChunk& C, std::int64_t K) const {
  IndexStarts(C);
  const char* P = Data(C);
  const auto I = static_cast<std::size_t>(K);
  const std::size_t Start = C.Starts[I];
  std::size_t End = I + 1 < C.Starts.size() ? C.Starts[I + 1] : Size(C);
  // Every paragraph but the text's last ends in a break. An empty text has End equal to Start and
  // nothing to take off.
  if (End > Start && (I + 1 < C.Starts.size() || !Last(C))) End -= BreakBefore(P, Start, End);
  return std::string_view(P + Start, End - Start);
}

QString TMemoStore::Decode(const TChunk& C, std::string_view Bytes) const {
  if (C.Utf8) return QString::fromUtf8(Bytes.data(), static_cast<qsizetype>(Bytes.size()));
  QString S(static_cast<qsizetype>(Bytes.size()), Qt::Uninitialized);
  QChar* Out = S.data();
  for (const char B : Bytes) *Out++ = Cp1252Char(static_cast<unsigned char>(B));
  return S;
}

QString TMemoStore::DecodeAll(const TChunk& C) const {
  // Decoding keeps a CR LF as two characters; OneBreak makes it one, as positions count it.
  QString S = Decode(C, std::string_view(Data(C), Size(C)));
  OneBreak(S);
  return S;
}

void TMemoStore::Sum() const {
  const std::size_t N = FChunks.size();
  if (FSumFrom >= N && FParaBefore.size() == N + 1) return;
  FParaBefore.resize(N + 1);
  FCharBefore.resize(N + 1);
  FParaBefore[0] = FCharBefore[0] = 0;
  const std::size_t From = std::min(FSumFrom, N);
  for (std::size_t I = From; I < N; ++I) {
    const TChunk& C = FChunks[I];
    FParaBefore[I + 1] = FParaBefore[I] + C.Paragraphs;
    FCharBefore[I + 1] = FCharBefore[I] + C.Chars;
  }
  FSumFrom = N;
  // The row sums contain the paragraph counts, so they are out of date from the same chunk on.
  FRowsFrom = std::min(FRowsFrom, From);
  // An empty last paragraph is no line.
  const TChunk& Last = FChunks.back();
  const std::size_t Bytes = Size(Last);
  // An empty last chunk counts as ending in a break, since it is either the whole text or follows
  // a chunk that ends in one. "a\nb" has 2 lines, "a\n" has 1 and an empty text 0.
  const char End = Bytes == 0 ? '\n' : Data(Last)[Bytes - 1];
  FLineCount = static_cast<int>(FParaBefore[N] - (End == '\n' || End == '\r' ? 1 : 0));
}

void TMemoStore::SumRows() const {
  // Sum goes first because it may lower FRowsFrom.
  Sum();
  const std::size_t N = FChunks.size();
  if (FRowsFrom >= N && FRowBefore.size() == N + 1) return;
  FRowBefore.resize(N + 1);
  FRowBefore[0] = 0;
  for (std::size_t I = std::min(FRowsFrom, N); I < N; ++I)
    FRowBefore[I + 1] = FRowBefore[I] + FChunks[I].Paragraphs + FChunks[I].ExtraRows;
  FRowsFrom = N;
}

std::int64_t TMemoStore::Total(const std::vector<std::int64_t>& Before) const {
  // Before refers to one of the member vectors, so it is up to date once Sum has run.
  Sum();
  return Before.back();
}

std::int64_t TMemoStore::ChunkOf(const std::vector<std::int64_t>& Before,
                                 std::int64_t Value) const {
  Sum();
  // The chunk is the one before the first entry greater than Value. With sums 0, 10, 25, a Value
  // of 10 gives chunk 1, and the end, 25, gives 2, which the clamp brings back to 1. For
  // FRowBefore the caller must run SumRows first.
  const auto It = std::upper_bound(Before.begin(), Before.end(), Value);
  const auto I = static_cast<std::int64_t>(It - Before.begin()) - 1;
  return std::clamp<std::int64_t>(I, 0, static_cast<std::int64_t>(FChunks.size()) - 1);
}

std::int64_t TMemoStore::ChunkOfPosition(std::int64_t Position) const {
  return ChunkOf(FCharBefore, Position);
}

int TMemoStore::LineCount() const {
  Sum();
  return FLineCount;
}

std::string_view TMemoStore::Line(int Index) {
  // Edited chunks are put back into the bytes first. Index must be within the lines; it is not
  // clamped here.
  Bytes();
  Sum();
  // The lines are mostly read in order: the chunk of the last one read comes first.
  std::int64_t C = FLineChunk;
  // FLineChunk may be left from a longer list or another text, so it is checked before use.
  if (C >= static_cast<std::int64_t>(FChunks.size()) || Index < FParaBefore[C] ||
      Index >= FParaBefore[C + 1])
    C = ChunkOf(FParaBefore, Index);
  FLineChunk = C;
  return ParagraphBytes(FChunks[static_cast<std::size_t>(C)], Index - FParaBefore[C]);
}

QString TMemoStore::Paragraph(std::int64_t Index) const {
  const std::int64_t C = ChunkOf(FParaBefore, Index);
  const TChunk& Chunk = FChunks[static_cast<std::size_t>(C)];
  return Decode(Chunk, ParagraphBytes(Chunk, Index - FParaBefore[C]));
}

std::int64_t TMemoStore::ParagraphStart(std::int64_t Index) const {
  const std::int64_t C = ChunkOf(FParaBefore, Index);
  const TChunk& Chunk = FChunks[static_cast<std::size_t>(C)];
  IndexChars(Chunk);
  return FCharBefore[C] + Chunk.CharStarts[static_cast<std::size_t>(Index - FParaBefore[C])];
}

std::int64_t TMemoStore::ParagraphLength(std::int64_t Index) const {
  const std::int64_t C = ChunkOf(FParaBefore, Index);
  const TChunk& Chunk = FChunks[static_cast<std::size_t>(C)];
  IndexChars(Chunk);
  const auto K = static_cast<std::size_t>(Index - FParaBefore[C]);
  // The next start less this one includes the break. For "ab\ncd\n" the starts are 0 and 3: the
  // first length is 3 - 0 - 1 = 2, the last 6 - 3 - 1 = 2.
  if (K + 1 < Chunk.CharStarts.size()) return Chunk.CharStarts[K + 1] - Chunk.CharStarts[K] - 1;
  return Chunk.Chars - Chunk.CharStarts[K] - (Last(Chunk) ? 0 : 1);
}

std::int64_t TMemoStore::ParagraphAt(std::int64_t Position) const {
  const std::int64_t C = ChunkOfPosition(Position);
  const TChunk& Chunk = FChunks[static_cast<std::size_t>(C)];
  IndexChars(Chunk);
  const auto Within = Position - FCharBefore[C];
  // In "ab\ncd\n", position 2 is the first break: the next start after it is 3, so it belongs to
  // paragraph 0.
  const auto It = std::upper_bound(Chunk.CharStarts.begin(), Chunk.CharStarts.end(), Within);
  return FParaBefore[C] + (It - Chunk.CharStarts.begin()) - 1;
}

// Works through the chunks the range touches, decoding each whole, because From and To count
// characters and not bytes. An empty range gives an empty text.
QString TMemoStore::Text(std::int64_t From, std::int64_t To) const {
  QString S;
  To = std::min(To, Length());
  for (std::int64_t C = ChunkOfPosition(From); From < To; ++C) {
    const QString All = DecodeAll(FChunks[static_cast<std::size_t>(C)]);
    const std::int64_t Start = FCharBefore[C];
    const std::int64_t End = std::min(To, FCharBefore[C + 1]);
    S += QStringView(All).mid(From - Start, End - From);
    From = End;
  }
  return S;
}

std::string TMemoStore::TextUtf8(std::int64_t From, std::int64_t To) const {
  std::string S;
  To = std::min(To, Length());
  for (std::int64_t C = ChunkOfPosition(From); From < To; ++C) {
    const QString All = DecodeAll(FChunks[static_cast<std::size_t>(C)]);
    const std::int64_t Start = FCharBefore[C];
    const std::int64_t End = std::min(To, FCharBefore[C + 1]);
    // Chunks end at breaks, so encoding them one by one does not cut a surrogate pair between two.
    const QByteArray Part = QStringView(All).mid(From - Start, End - From).toUtf8();
    S.append(Part.constData(), static_cast<std::size_t>(Part.size()));
    From = End;
  }
  return S;
}

// The touched chunks are decoded, joined around the new text and cut into edited chunks again; the
// others stay as they are. First and Final refer into FChunks and are good only until the erase
// below, while Head, Cut and Tail are views into the two decoded strings.
void TMemoStore::Replace(std::int64_t From, std::int64_t To, QStringView Text) {
  const std::int64_t Length = this->Length();
  From = std::clamp<std::int64_t>(From, 0, Length);
  To = std::clamp<std::int64_t>(To, From, Length);
  const std::int64_t C0 = ChunkOfPosition(From);
  const std::int64_t C1 = ChunkOfPosition(To);
  const TChunk& First = FChunks[static_cast<std::size_t>(C0)];
  const TChunk& Final = FChunks[static_cast<std::size_t>(C1)];
  const bool WasLast = Last(Final);

  const QString FirstText = DecodeAll(First);
  const QString FinalText = C1 == C0 ? FirstText : DecodeAll(Final);
  const QStringView Head = QStringView(FirstText).left(From - FCharBefore[C0]);
  const QStringView Cut = QStringView(FinalText).left(To - FCharBefore[C1]);
  const QStringView Tail = QStringView(FinalText).mid(To - FCharBefore[C1]);
  QString Inserted = Text.toString();
  OneBreak(Inserted);
  QString New;
  New.reserve(Head.size() + Inserted.size() + Tail.size());
  New += Head;
  New += Inserted;
  New += Tail;

  // The rows of the paragraphs before and after the edited ones stay known.
  const auto HeadParas = static_cast<std::size_t>(Head.count(QLatin1Char('\n')));
  const auto TailFrom = static_cast<std::size_t>(Cut.count(QLatin1Char('\n'))) + 1;
  const auto NewParas = static_cast<std::size_t>(New.count(QLatin1Char('\n'))) + (WasLast ? 1 : 0);
  const auto TailParas = static_cast<std::size_t>(Final.Paragraphs) - TailFrom;
  // For a last chunk of 5 paragraphs with a break inserted in paragraph 2, HeadParas is 2,
  // TailFrom 3, NewParas 6 and TailParas 2: the first two and last two keep their rows, and the
  // two between are 0, not known.
  std::vector<std::uint16_t> Rows(NewParas, 0);
  if (!First.RowList.empty()) std::copy_n(First.RowList.begin(), HeadParas, Rows.begin());
  if (!Final.RowList.empty())
    std::copy(Final.RowList.begin() + static_cast<std::ptrdiff_t>(TailFrom), Final.RowList.end(),
              Rows.end() - static_cast<std::ptrdiff_t>(TailParas));

  std::vector<TChunk> Pieces;
  std::size_t RowAt = 0;
  // An edit that leaves nothing still makes one piece, for the empty last paragraph.
  for (qsizetype At = 0; At < New.size() || Pieces.empty();) {
    qsizetype End = New.size();
    if (New.size() - At > static_cast<qsizetype>(ChunkBytes)) {
      const qsizetype Break =
          New.indexOf(QLatin1Char('\n'), At + static_cast<qsizetype>(ChunkBytes));
      if (Break >= 0 && Break + 1 < New.size()) End = Break + 1;
    }
    const QStringView Piece = QStringView(New).mid(At, End - At);
    TChunk C;
    const QByteArray Utf8 = Piece.toUtf8();
    C.Own.assign(Utf8.constData(), static_cast<std::size_t>(Utf8.size()));
    C.Edited = true;
    // The encoding is kept by chunk: beside this one, untouched chunks of a Windows-1252 text are
    // still decoded as such until Flatten.
    C.Utf8 = true;
    C.ByteChars = C.Own.size() == static_cast<std::size_t>(Piece.size());
    C.Chars = Piece.size();
    C.Paragraphs = Piece.count(QLatin1Char('\n')) + (End == New.size() && WasLast ? 1 : 0);
    const auto Paras = static_cast<std::size_t>(C.Paragraphs);
    const auto Known = Rows.begin() + static_cast<std::ptrdiff_t>(RowAt);
    // A list is kept only if some paragraph takes more than one row, as both 0 and 1 count as one.
    if (std::any_of(Known, Known + static_cast<std::ptrdiff_t>(Paras),
                    [](std::uint16_t R) { return R > 1; })) {
      C.RowList.assign(Known, Known + static_cast<std::ptrdiff_t>(Paras));
      for (const std::uint16_t R : C.RowList) C.ExtraRows += R > 1 ? R - 1 : 0;
    }
    RowAt += Paras;
    Pieces.push_back(std::move(C));
    At = End;
  }
  FChunks.erase(FChunks.begin() + C0, FChunks.begin() + C1 + 1);
  FChunks.insert(FChunks.begin() + C0, std::make_move_iterator(Pieces.begin()),
                 std::make_move_iterator(Pieces.end()));
  FSumFrom = std::min(FSumFrom, static_cast<std::size_t>(C0));
  // FBytes itself must stay unchanged for now, because the unedited chunks still lie in it.
  FStale = true;
}

// Writes the paragraphs into a new string and then points the chunks at it. The new offsets wait
// in Offsets until FBytes is replaced, since Data still reads the old bytes through the old ones.
void TMemoStore::Flatten() {
  AnsiString Flat;
  Flat.reserve(FBytes.size() + FBytes.size() / 16);
  std::vector<std::size_t> Offsets;
  Offsets.reserve(FChunks.size() + 1);
  for (const TChunk& C : FChunks) {
    Offsets.push_back(Flat.size());
    IndexStarts(C);
    for (std::size_t K = 0; K < C.Starts.size(); ++K) {
      const std::string_view Bytes = ParagraphBytes(C, static_cast<std::int64_t>(K));
      if (C.Utf8) {
        Flat.append(Bytes);
      } else {
        const QByteArray Utf8 = Decode(C, Bytes).toUtf8();
        Flat.append(Utf8.constData(), static_cast<std::size_t>(Utf8.size()));
      }
      if (K + 1 < C.Starts.size() || !Last(C)) Flat += "\r\n";
    }
  }
  Offsets.push_back(Flat.size());
  FBytes = std::move(Flat);
  for (std::size_t I = 0; I < FChunks.size(); ++I) {
    TChunk& C = FChunks[I];
    C.Own = std::string();
    C.Edited = false;
    C.Offset = Offsets[I];
    C.Size = Offsets[I + 1] - Offsets[I];
    // A Windows-1252 chunk had one byte a character; as UTF-8 that holds only if it is plain
    // ASCII. This must be checked before Utf8 is set.
    if (!C.Utf8)
      C.ByteChars =
          C.ByteChars && Utf16Length({Data(C), C.Size}) == static_cast<std::int64_t>(C.Size);
    C.Utf8 = true;
    // New breaks and encodings move the byte starts. The character starts, counts and rows stay
    // right.
    C.Starts.clear();
  }
  FUtf8 = true;
  FStale = false;
}

int TMemoStore::Rows(std::int64_t Paragraph) const {
  const std::int64_t C = ChunkOf(FParaBefore, Paragraph);
  const TChunk& Chunk = FChunks[static_cast<std::size_t>(C)];
  if (Chunk.RowList.empty()) return 0;
  return Chunk.RowList[static_cast<std::size_t>(Paragraph - FParaBefore[C])];
}

void TMemoStore::SetRows(std::int64_t Paragraph, int Rows) {
  Rows = std::clamp(Rows, 0, 0xFFFF);
  const std::int64_t C = ChunkOf(FParaBefore, Paragraph);
  TChunk& Chunk = FChunks[static_cast<std::size_t>(C)];
  if (Chunk.RowList.empty()) {
    // One row is what an absent list stands for, so nothing is recorded, and Rows goes on giving 0
    // for this paragraph.
    if (Rows <= 1) return;
    Chunk.RowList.assign(static_cast<std::size_t>(Chunk.Paragraphs), 0);
  }
  std::uint16_t& R = Chunk.RowList[static_cast<std::size_t>(Paragraph - FParaBefore[C])];
  // Unknown counts as one on both sides: going from 0 to 3 rows adds 2, from 3 to 1 takes 2 off.
  Chunk.ExtraRows += std::max(Rows, 1) - std::max<int>(R, 1);
  R = static_cast<std::uint16_t>(Rows);
  FRowsFrom = std::min(FRowsFrom, static_cast<std::size_t>(C));
}

void TMemoStore::ForgetRows() {
  for (TChunk& C : FChunks) {
    C.RowList = {};
    C.ExtraRows = 0;
  }
  FRowsFrom = 0;
}

std::int64_t TMemoStore::RowCount() const {
  SumRows();
  return FRowBefore.back();
}

std::int64_t TMemoStore::RowOf(std::int64_t Paragraph) const {
  SumRows();
  const std::int64_t C = ChunkOf(FParaBefore, Paragraph);
  const TChunk& Chunk = FChunks[static_cast<std::size_t>(C)];
  const std::int64_t K = Paragraph - FParaBefore[C];
  // Starts from one row a paragraph, then adds the rows beyond one. In a first chunk with rows 0,
  // 3, 1, paragraph 2 begins at row 2 + 0 + 2 = 4.
  std::int64_t Row = FRowBefore[C] + K;
  if (!Chunk.RowList.empty())
    for (std::int64_t J = 0; J < K; ++J)
      Row += std::max<int>(Chunk.RowList[static_cast<std::size_t>(J)], 1) - 1;
  return Row;
}

std::int64_t TMemoStore::ParagraphOfRow(std::int64_t Row, int& Within) const {
  SumRows();
  const std::int64_t C = ChunkOf(FRowBefore, Row);
  const TChunk& Chunk = FChunks[static_cast<std::size_t>(C)];
  std::int64_t Left = std::max<std::int64_t>(Row - FRowBefore[C], 0);
  for (std::int64_t K = 0; K < Chunk.Paragraphs; ++K) {
    const int Rows =
        Chunk.RowList.empty() ? 1 : std::max<int>(Chunk.RowList[static_cast<std::size_t>(K)], 1);
    // With rows 0, 3, 1, row 2 leaves 1 after paragraph 0 and is row 1 of paragraph 1. A row past
    // the end becomes the last row of the chunk's last paragraph.
    if (Left < Rows || K + 1 == Chunk.Paragraphs) {
      Within = static_cast<int>(std::min<std::int64_t>(Left, Rows - 1));
      return FParaBefore[C] + K;
    }
    Left -= Rows;
  }
  Within = 0;
  return FParaBefore[C];
}

}  // namespace platform_detail
