// Format: printf-style formatting into an AnsiString of any length.
#include "platform/rtl/System.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

// Formats in two passes, one to measure and one to write, so no fixed buffer limits the text.
Exception::Exception(AnsiString Msg) : FMessage(std::move(Msg)) {}

void Exception::SetMessage(AnsiString Msg) { FMessage = std::move(Msg); }

AnsiString Format(const char* Fmt, ...) {
  va_list Args;
  va_start(Args, Fmt);
  va_list Again;
  // The measuring pass uses up Args, so the writing pass needs its own copy.
  va_copy(Again, Args);
  const int Length = std::vsnprintf(nullptr, 0, Fmt, Args);
  va_end(Args);
  AnsiString Result;
  if (Length > 0) {
    // vsnprintf also writes a terminating zero, which the second resize drops.
    Result.resize(static_cast<size_t>(Length) + 1);
    std::vsnprintf(Result.data(), Result.size(), Fmt, Again);
    Result.resize(static_cast<size_t>(Length));
  }
  va_end(Again);
  return Result;
}
