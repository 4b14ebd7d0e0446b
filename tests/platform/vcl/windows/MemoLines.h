#pragma once
// The lines of a memo's Lines, for comparing with what a test expects.

#include <vector>

#include "platform/classes/Lists.h"

inline std::vector<AnsiString> LinesOf(TStrings* Lines) {
  std::vector<AnsiString> Result;
  for (int I = 0; I < Lines->Count(); ++I) Result.push_back(Lines->Strings(I));
  return Result;
}
