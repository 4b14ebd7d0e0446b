// Fuzz target: the layout reader, on text layouts. Whatever the text, reading it into a form
// either succeeds or raises the platform's exception; a layout that reads is written back, and
// what was written reads again and is written the same.
#include <cstdint>
#include <cstdio>
#include <optional>

#include "platform/classes/Streaming.h"
#include "platform/vcl/Forms.h"

namespace {

// The layout that a new form, read from Text, writes; nothing when Text is refused.
std::optional<AnsiString> ReadAndWrite(const AnsiString& Text) {
  TForm Form(nullptr);
  try {
    ReadComponentRes(Text, &Form);
  } catch (const Exception&) {
    return std::nullopt;
  }
  return WriteComponentRes(&Form);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::optional<AnsiString> First =
      ReadAndWrite(AnsiString(reinterpret_cast<const char*>(Data), Size));
  if (!First) return 0;
  const std::optional<AnsiString> Second = ReadAndWrite(*First);
  if (Second != First) {
    std::fprintf(stderr, "differs: the layout written\n%s\nreads %s\n", First->c_str(),
                 Second ? ("and is written\n" + *Second).c_str() : "no more");
    std::abort();
  }
  return 0;
}
