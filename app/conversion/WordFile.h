// WordFile: the word-list file, each word followed by its line ending, and saving it safely.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/conversion/WordList.h"

namespace gleaner {

enum class LineEnding { CrLf, Lf };

// The bytes of a word-list file: each word followed by the line ending; in a counted list, each
// word, a tab and its count.
std::string FormatWordList(const std::vector<std::string>& words,
                           LineEnding ending = LineEnding::CrLf);
std::string FormatWordList(const WordList& words, LineEnding ending = LineEnding::CrLf);

// A save that failed: what() reads "cannot create 'NAME': REASON" when the file could not be
// made or opened, "cannot write 'NAME': REASON" when writing it failed (a full disk, a file too
// large), the name shown as ShownName (Text.h) shows it.
class WordFileError : public std::runtime_error {
 public:
  WordFileError(std::string fileName, int errorNumber, bool writing = false);
  const std::string& FileName() const noexcept { return fileName_; }
  int ErrorNumber() const noexcept { return errorNumber_; }
  // Whether the file was made and writing it failed.
  bool Writing() const noexcept { return writing_; }

 private:
  std::string fileName_;
  int errorNumber_;
  bool writing_;
};

// Saves the list under the trimmed output name. An existing regular file is replaced as a whole
// or, when the save fails, left exactly as it was; it keeps its permission bits. A file that the
// user may not write is never replaced (the save fails with EACCES). A link is kept and the file
// it leads to is written, created when the link dangles. Where the folder allows no new file, the
// list is written to a temporary file (OpenTemporaryFile) and a writable existing file is
// rewritten in place from it once the list is complete. A device or a pipe is written in place.
// A save that is killed leaves no temporary file behind where the file system has unnamed files.
// Throws WordFileError.
void SaveWordFile(const std::vector<std::string>& words, std::string_view outputName,
                  LineEnding ending = LineEnding::CrLf);
void SaveWordFile(const WordList& words, std::string_view outputName,
                  LineEnding ending = LineEnding::CrLf);

// A word-list file written in parts, saved as SaveWordFile saves it: the file is replaced by
// Commit, and left as it was when the writer ends without it (but a device, a pipe, or a file
// that must be written in place). Each call throws WordFileError.
class WordFileWriter {
 public:
  explicit WordFileWriter(std::string_view outputName);
  ~WordFileWriter();
  WordFileWriter(const WordFileWriter&) = delete;
  WordFileWriter& operator=(const WordFileWriter&) = delete;

  void Write(std::string_view bytes);
  void Commit();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes all the bytes to the file descriptor, going on after an interrupted or partial write:
// 0, or the error number (EIO for a write that takes nothing).
int WriteAll(int fd, std::string_view bytes);

// A new file without a name, open for reading and writing, in the folder of temporary files
// ($TMPDIR, else /tmp); gone when it is closed. -1, with errno set, when none can be made.
int OpenTemporaryFile();

}  // namespace gleaner
