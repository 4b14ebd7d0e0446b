// String and number helpers, and the locale services: lower-casing and the
// comparison of the user's locale.
#pragma once

#include <cstdint>

#include "platform/rtl/System.h"

// Remove every character whose code is 0 to 32 from the ends.
AnsiString Trim(const AnsiString& S);
AnsiString TrimLeft(const AnsiString& S);
AnsiString TrimRight(const AnsiString& S);

AnsiString IntToStr(std::int64_t Value);
AnsiString IntToHex(std::int64_t Value, int Digits);
// Decimal, or hexadecimal after '$' or "0x"; leading blanks and one sign are
// allowed. Anything else, or a value outside 32 bits, raises EConvertError.
int StrToInt(const AnsiString& S);
int StrToIntDef(const AnsiString& S, int Default);

// Text that is valid UTF-8 is treated as UTF-8, any other as Windows-1252.
// Case mapping and collation follow the process locale (LC_CTYPE, LC_COLLATE).
AnsiString AnsiLowerCase(const AnsiString& S);
AnsiString AnsiUpperCase(const AnsiString& S);
int AnsiCompareText(const AnsiString& A, const AnsiString& B);  // ignoring case
int AnsiCompareStr(const AnsiString& A, const AnsiString& B);
bool AnsiSameText(const AnsiString& A, const AnsiString& B);

// ASCII letters only.
AnsiString LowerCase(const AnsiString& S);
AnsiString UpperCase(const AnsiString& S);
int CompareText(const AnsiString& A, const AnsiString& B);
bool SameText(const AnsiString& A, const AnsiString& B);

// A letter or '_' followed by letters, digits and '_'.
bool IsValidIdent(const AnsiString& S);
