// Conversion: turns text into the sorted list of its distinct words and saves the list.
//
// A word is a run of the letters a to z (either case, lower-cased in the list) at least a chosen
// number of letters long. Everything between '<' and the next '>' is skipped, across lines, and
// so are HTML character references (`&amp;`, `&#233;`, `&#xE9;`). The list is sorted by the
// collation of the current LC_COLLATE locale; the caller chooses the locale (a program calls
// setlocale(LC_COLLATE, "") at start-up).
//
// The main window hands its pane over as a LineSource and calls ExtractWords; a tool working on
// large files feeds a WordCollector with whole buffers, which it scans on several threads with
// the same result as a line-by-line scan.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gleaner {

// The input lines of a conversion, without their line breaks. The count is asked for again
// before each line is read. A line that Line returns need stay valid only until the next call.
class LineSource {
 public:
  virtual ~LineSource() = default;
  virtual std::size_t LineCount() const = 0;
  virtual std::string_view Line(std::size_t index) const = 0;
};

// Removes every character whose code is 0 to 32 from both ends.
std::string TrimText(std::string_view text);

// The minimum word length typed by the user: an optional sign and the leading digits of the
// trimmed text; 0 when there are none. Never fails; saturates at the 32-bit limits.
std::int32_t ParseMinimumLength(std::string_view text);

// The distinct words of the lines, sorted. A minimum of 1 or less admits every word.
std::vector<std::string> ExtractWords(const LineSource& lines, std::int32_t minimum);

enum class LineEnding { CrLf, Lf };

// The bytes of a word-list file: each word followed by the line ending.
std::string FormatWordList(const std::vector<std::string>& words,
                           LineEnding ending = LineEnding::CrLf);

// A save that failed; what() reads "cannot create 'NAME': REASON".
class WordFileError : public std::runtime_error {
 public:
  WordFileError(std::string fileName, int errorNumber);
  const std::string& FileName() const noexcept { return fileName_; }
  int ErrorNumber() const noexcept { return errorNumber_; }

 private:
  std::string fileName_;
  int errorNumber_;
};

// Saves the list under the trimmed output name. An existing regular file is replaced as a whole
// or, when the save fails, left exactly as it was; it keeps its permission bits. Where the
// folder allows no new file, a writable existing file is rewritten in place. A device or a pipe
// is written in place. Throws WordFileError.
void SaveWordFile(const std::vector<std::string>& words, std::string_view outputName,
                  LineEnding ending = LineEnding::CrLf);

// Collects the words of any amount of text. Text is given either as lines (ScanLine) or as
// buffers of many lines (ScanInputs, ScanContinued) in which CR and LF end a line; a buffer of
// at least a chunk is divided between the threads, each part cut at a line break.
class WordCollector {
 public:
  struct Options {
    unsigned threads = 1;
    // Buffers are handed to the threads in parts of about this many bytes; tests set it small
    // to make many cuts.
    std::size_t chunkSize = std::size_t{1} << 20;
  };

  WordCollector(std::int32_t minimum, Options options);
  ~WordCollector();
  WordCollector(const WordCollector&) = delete;
  WordCollector& operator=(const WordCollector&) = delete;

  // One line; a tag left open goes on into the next text.
  void ScanLine(std::string_view line);
  // Whole inputs, each starting outside a tag.
  void ScanInputs(std::span<const std::string_view> inputs);
  // Text that goes on from the text scanned before it; it must end where CutLength allows, or
  // at the end of its input.
  void ScanContinued(std::string_view text);
  // The next text starts outside a tag.
  void StartInput();

  // Bytes scanned so far; may be read from another thread while a scan runs.
  std::uint64_t BytesScanned() const noexcept;

  // The sorted list. The collector is empty afterwards.
  std::vector<std::string> Finish();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The length of the longest start of the text that ends with a line break (or, in text without
// one, with another byte after which no word or reference can go on); 0 when there is none.
std::size_t CutLength(std::string_view text);

}  // namespace gleaner
