// Collector: the distinct words of any amount of text, on one thread or several, sorted when the
// collection ends.
//
// Text comes as lines (ScanLine), as whole inputs (ScanInputs), or as the successive blocks of a
// stream (ScanContinued). The end of every text handed over separates words, and a character
// reference must end within it; so a stream is handed over cut where CutLength allows (the rest
// goes in front of the next block), and ScanStream (Streams.h) does that. A tag left open at the
// end of a text goes on into the next, until StartInput or an input of ScanInputs.
//
// A text of at least two chunks is divided between the threads, each part cut where no word or
// reference goes on; the list is the same whatever the number of threads. Every thread adds to
// one word table (WordTable.h), and all of them sort it at the end (Collation.h). A collector
// made to count gives each word with the number of times it occurs; one that does not spends
// nothing on counting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/conversion/Memory.h"
#include "app/conversion/ThreadTeam.h"
#include "app/conversion/WordList.h"

namespace gleaner {

// A read of an input of WordCollector::ScanFiles that failed, or its scan, when memory ran out
// (ENOMEM).
class InputError : public std::runtime_error {
 public:
  InputError(std::size_t input, int errorNumber);
  // Its place among the files given.
  std::size_t Input() const noexcept { return input_; }
  int ErrorNumber() const noexcept { return errorNumber_; }

 private:
  std::size_t input_;
  int errorNumber_;
};

class WordCollector {
 public:
  struct Options {
    unsigned threads = 1;
    // Text is handed to the threads in parts of about this many bytes; tests set it small to
    // make many cuts.
    std::size_t chunkSize = std::size_t{1} << 20;
    // Where threads and memory come from; the system's when not given.
    ThreadStarter* threadStarter = nullptr;
    MemorySource* memory = nullptr;
    // Whether the list gives each word's count.
    bool counts = false;
    // Whether the text of files (ScanFiles) is folded before it is scanned, accented letters
    // and ligatures as the letters a to z, each file read as UTF-8 when the whole of it is valid
    // UTF-8 and as Windows-1252 otherwise (AccentFold.h). Text in memory is scanned as it is.
    bool foldAccents = false;
  };

  // A minimum of 1 or less admits every word.
  WordCollector(std::int32_t minimum, Options options);
  ~WordCollector();
  WordCollector(const WordCollector&) = delete;
  WordCollector& operator=(const WordCollector&) = delete;

  // The threads it runs on: fewer than asked when the system would not create more. They are
  // created when a scan first needs them, or when this is asked.
  unsigned Threads() const;

  // One line.
  void ScanLine(std::string_view line);
  // Whole inputs, each starting outside a tag.
  void ScanInputs(std::span<const std::string_view> inputs);
  // An open regular file, read in parts as it is scanned, each part by the thread that scans
  // it: found where it lies in the page cache through a read-only mapping, whose pages each part
  // gives back once scanned, or copied with pread where the file cannot be mapped; it is never
  // held whole. `size` is where it ends.
  struct InputFile {
    int fd;
    std::uint64_t size;
  };
  // Whole files, each starting outside a tag. Throws InputError when reading one fails, or when
  // memory runs out while one is scanned.
  void ScanFiles(std::span<const InputFile> files);
  // Text that goes on from the text scanned before it.
  void ScanContinued(std::string_view text);
  // The next text starts outside a tag.
  void StartInput();
  // Whether the text scanned last ended inside a tag, where the next continued text starts.
  bool InsideTag() const;

  // Bytes scanned so far; may be read from another thread while a scan runs.
  std::uint64_t BytesScanned() const noexcept;

  // The sorted list, with the words' counts when the collector counts. The collector is empty
  // afterwards.
  WordList FinishList();
  std::vector<std::string> Finish();

  // What fails on any thread is thrown by the call that ran it (std::bad_alloc when memory runs
  // out); the words collected are then incomplete, and only Finish or destruction may follow.

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace gleaner
