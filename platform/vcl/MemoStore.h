#pragma once
// The text of a memo, for the platform's own sources only: its bytes as they were set or
// loaded, and the text that its window shows and the user edits, kept in one place.
//
// The bytes are kept as they came until the text is edited; the window shows them as UTF-8
// when the whole text is valid UTF-8, else as Windows-1252. The shown text is a list of
// paragraphs, split at CR LF, LF or CR (a text with N breaks has N + 1 paragraphs, the last
// one maybe empty); a position in it counts UTF-16 units, each break one.
//
// The text is held in chunks of whole paragraphs, each about ChunkBytes long: a chunk that has
// not been edited lies in the bytes, so that a large text costs its bytes and a few bytes a
// paragraph, and an edit decodes and encodes only the chunks it touches. An edited chunk holds
// its text as UTF-8 with LF breaks. Once the text is edited, the bytes are the shown paragraphs
// joined by CR LF, as UTF-8; they are made when they are asked for.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/System.h"

namespace platform_detail {

class TMemoStore {
 public:
  TMemoStore();

  // Takes Value as the text, every byte kept.
  void SetBytes(AnsiString Value);
  // The text: as it was set until it is edited; after an edit, the paragraphs joined by CR LF.
  const AnsiString& Bytes();
  // The bytes for a change by the program, followed by Reindex.
  AnsiString& ChangeBytes();
  // After the bytes from From on were changed through ChangeBytes.
  void Reindex(std::size_t From);

  // The memo's lines: the paragraphs less an empty last one.
  int LineCount() const;
  // The bytes of line Index, without its break; valid until the text next changes.
  std::string_view Line(int Index);

  // The shown text.
  std::int64_t Paragraphs() const { return Total(FParaBefore); }
  std::int64_t Length() const { return Total(FCharBefore); }
  QString Paragraph(std::int64_t Index) const;
  std::int64_t ParagraphStart(std::int64_t Index) const;
  std::int64_t ParagraphLength(std::int64_t Index) const;
  // The paragraph that holds Position (a break belongs to the paragraph it ends).
  std::int64_t ParagraphAt(std::int64_t Position) const;
  // The text from From to To, each break as LF.
  QString Text(std::int64_t From, std::int64_t To) const;
  // The same as UTF-8.
  std::string TextUtf8(std::int64_t From, std::int64_t To) const;
  // Replaces the text from From to To by Text, whose CR LF, LF and CR are breaks.
  void Replace(std::int64_t From, std::int64_t To, QStringView Text);

  // The rows that each paragraph takes in the window, as the window last laid it out; a
  // paragraph not laid out counts as one row.
  int Rows(std::int64_t Paragraph) const;
  void SetRows(std::int64_t Paragraph, int Rows);
  void ForgetRows();
  std::int64_t RowCount() const;
  // The rows before Paragraph.
  std::int64_t RowOf(std::int64_t Paragraph) const;
  // The paragraph that holds Row, and the row within it.
  std::int64_t ParagraphOfRow(std::int64_t Row, int& Within) const;

 private:
  struct TChunk {
    std::string Own;         // an edited chunk's text: UTF-8, LF breaks
    std::size_t Offset = 0;  // else where it lies in the bytes
    std::size_t Size = 0;
    bool Edited = false;
    bool Utf8 = true;
    bool ByteChars = true;        // each byte of a paragraph one character
    std::int64_t Paragraphs = 0;  // paragraphs that start in it
    std::int64_t Chars = 0;       // its characters, each break one
    std::int64_t ExtraRows = 0;   // rows beyond one a paragraph
    // On demand: where each paragraph starts, in bytes and in characters.
    mutable std::vector<std::uint32_t> Starts;
    mutable std::vector<std::uint32_t> CharStarts;
    std::vector<std::uint16_t> RowList;  // empty, or each paragraph's rows (0: not known)
  };

  const char* Data(const TChunk& C) const {
    return C.Edited ? C.Own.data() : FBytes.data() + C.Offset;
  }
  std::size_t Size(const TChunk& C) const { return C.Edited ? C.Own.size() : C.Size; }
  bool Last(const TChunk& C) const { return &C == &FChunks.back(); }

  // Splits the bytes from byte From (the start of a chunk) to their end into chunks.
  void Chunk(std::size_t From);
  void IndexStarts(const TChunk& C) const;
  void IndexChars(const TChunk& C) const;
  // Paragraph K of C: its bytes without the break.
  std::string_view ParagraphBytes(const TChunk& C, std::int64_t K) const;
  QString Decode(const TChunk& C, std::string_view Bytes) const;
  // All of C's text, each break as LF.
  QString DecodeAll(const TChunk& C) const;
  std::int64_t ChunkOf(const std::vector<std::int64_t>& Before, std::int64_t Value) const;
  std::int64_t ChunkOfPosition(std::int64_t Position) const;
  void Sum() const;
  void SumRows() const;
  std::int64_t Total(const std::vector<std::int64_t>& Before) const;
  // Makes the bytes of an edited text, keeping the chunks' paragraphs and rows.
  void Flatten();

  AnsiString FBytes;
  bool FUtf8 = true;
  // The text was edited since the bytes were last made.
  bool FStale = false;
  std::vector<TChunk> FChunks;
  // Running sums over the chunks, from SumFrom (the rows from RowsFrom) on out of date.
  mutable std::vector<std::int64_t> FParaBefore, FCharBefore, FRowBefore;
  mutable std::size_t FSumFrom = 0;
  mutable std::size_t FRowsFrom = 0;
  mutable int FLineCount = 0;
  std::int64_t FLineChunk = 0;  // the chunk of the line last read
};

}  // namespace platform_detail
