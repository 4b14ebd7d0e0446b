// What the tests and their writer program agree on: the texts the writer
// writes.
#pragma once

#include "platform/rtl/SysUtils.h"

namespace registry_test {

// Long enough to take several pages of the database, so that a write cut
// short would show as a text of neither kind.
inline AnsiString WriterText(char Mark, int Index) {
  return AnsiString(6000 + Index % 100, Mark) + IntToStr(Index);
}

}  // namespace registry_test
