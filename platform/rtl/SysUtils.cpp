// UTF-8 decoding and encoding, upper- and lower-casing of ASCII, UTF-8 and Windows-1252 text,
// the locale's comparison of strings, trimming and the conversions between text and numbers.
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace {

// Works out the encoding of a string from its bytes: text that decodes as UTF-8 is taken as UTF-8,
// anything else as Windows-1252. Case mapping writes its result back in the encoding it found,
// while the locale's comparisons widen both strings and collate the characters. The ASCII-only
// functions go byte by byte and ignore the locale. Number parsing runs through one routine that
// reports failure as false, which its two callers turn into an exception or a default. Nothing is
// cached here, so a change of the process locale takes effect at the next call.
bool IsTrimmed(char C) { return static_cast<unsigned char>(C) <= 32; }

bool IsAscii(const AnsiString& S) {
  for (char C : S)
    if (static_cast<unsigned char>(C) >= 0x80) return false;
  return true;
}

// Upper and lower case lie 32 apart in ASCII; bytes from 0x80 up pass through unchanged, so
// multibyte text survives.
char AsciiLower(char C) { return (C >= 'A' && C <= 'Z') ? static_cast<char>(C + 32) : C; }
char AsciiUpper(char C) { return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 32) : C; }

// Code points of 0x80..0x9F in Windows-1252; 0 where the code page has none.
constexpr char32_t Cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Decodes S as UTF-8; false when it is not valid UTF-8.
bool DecodeUtf8(const AnsiString& S, std::u32string& Out) {
  // On failure Out may hold the characters decoded so far, so callers use it only after true.
  Out.clear();
  size_t I = 0;
  while (I < S.size()) {
    const auto B = static_cast<unsigned char>(S[I]);
    int Extra;
    char32_t Cp;
    if (B < 0x80) {
      Extra = 0;
      Cp = B;
    } else if (B >= 0xC2 && B <= 0xDF) {
      Extra = 1;
      Cp = B & 0x1F;
    } else if (B >= 0xE0 && B <= 0xEF) {
      Extra = 2;
      Cp = B & 0x0F;
    } else if (B >= 0xF0 && B <= 0xF4) {
      Extra = 3;
      Cp = B & 0x07;
    } else {
      return false;
    }
    // Checked before the loop reads ahead: a sequence cut off by the end of the string makes the
    // whole string invalid.
    if (Extra > 0 && I + static_cast<size_t>(Extra) >= S.size()) return false;
    for (int K = 1; K <= Extra; ++K) {
      const auto C = static_cast<unsigned char>(S[I + static_cast<size_t>(K)]);
      if ((C & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
      Cp = (Cp << 6) | (C & 0x3F);
    }
    // Refuses overlong three- and four-byte forms, surrogates and values past U+10FFFF, which the
    // lead byte alone does not rule out.
    if ((Extra == 2 && (Cp < 0x800 || (Cp >= 0xD800 && Cp <= 0xDFFF))) ||
        (Extra == 3 && (Cp < 0x10000 || Cp > 0x10FFFF)))
      return false;
    Out.push_back(Cp);
    I += static_cast<size_t>(Extra) + 1;
  }
  return true;
}

// Appends to Out, the reverse of DecodeUtf8: 0x20AC becomes E2 82 AC. Cp is not checked for
// surrogates or range.
void EncodeUtf8(char32_t Cp, AnsiString& Out) {
  if (Cp < 0x80) {
    Out.push_back(static_cast<char>(Cp));
  } else if (Cp < 0x800) {
    Out.push_back(static_cast<char>(0xC0 | (Cp >> 6)));
    Out.push_back(static_cast<char>(0x80 | (Cp & 0x3F)));
  } else if (Cp < 0x10000) {
    Out.push_back(static_cast<char>(0xE0 | (Cp >> 12)));
    Out.push_back(static_cast<char>(0x80 | ((Cp >> 6) & 0x3F)));
    Out.push_back(static_cast<char>(0x80 | (Cp & 0x3F)));
  } else {
    Out.push_back(static_cast<char>(0xF0 | (Cp >> 18)));
    Out.push_back(static_cast<char>(0x80 | ((Cp >> 12) & 0x3F)));
    Out.push_back(static_cast<char>(0x80 | ((Cp >> 6) & 0x3F)));
    Out.push_back(static_cast<char>(0x80 | (Cp & 0x3F)));
  }
}

// The characters of S: UTF-8 when valid, else Windows-1252.
std::wstring Widen(const AnsiString& S) {
  std::u32string Cps;
  std::wstring W;
  if (DecodeUtf8(S, Cps)) {
    W.reserve(Cps.size());
    for (char32_t Cp : Cps) W.push_back(static_cast<wchar_t>(Cp));
    return W;
  }
  // One bad sequence anywhere brings the whole string here, including any parts that were valid
  // UTF-8.
  W.reserve(S.size());
  for (char C : S) {
    const auto B = static_cast<unsigned char>(C);
    char32_t Cp = B;
    // Byte 0x80 becomes U+20AC, while 0x81 has no entry in the table and keeps its own value.
    if (B >= 0x80 && B < 0xA0 && Cp1252High[B - 0x80] != 0) Cp = Cp1252High[B - 0x80];
    W.push_back(static_cast<wchar_t>(Cp));
  }
  return W;
}

// Windows-1252 letters and their other case.
unsigned char Cp1252Lower(unsigned char B) {
  if (B >= 'A' && B <= 'Z') return static_cast<unsigned char>(B + 0x20);
  // 0xD7 is the multiplication sign, which sits among the capitals but has no lower case;
  // Cp1252Upper leaves out the division sign 0xF7 likewise.
  if ((B >= 0xC0 && B <= 0xDE && B != 0xD7)) return static_cast<unsigned char>(B + 0x20);
  switch (B) {
    case 0x8A:
      return 0x9A;
    case 0x8C:
      return 0x9C;
    case 0x8E:
      return 0x9E;
    case 0x9F:
      return 0xFF;
    default:
      return B;
  }
}

unsigned char Cp1252Upper(unsigned char B) {
  if (B >= 'a' && B <= 'z') return static_cast<unsigned char>(B - 0x20);
  if ((B >= 0xE0 && B <= 0xFE && B != 0xF7)) return static_cast<unsigned char>(B - 0x20);
  switch (B) {
    case 0x9A:
      return 0x8A;
    case 0x9C:
      return 0x8C;
    case 0x9E:
      return 0x8E;
    // This letter's capital lies outside the regular block, so it is paired by hand. 0xDF has no
    // capital in the code page and stays as it is.
    case 0xFF:
      return 0x9F;
    default:
      return B;
  }
}

// Takes one mapping for each encoding and tries ASCII first, which needs no decoding. A mapped
// UTF-8 character may take more or fewer bytes than before, so the size of S is only a first guess
// for R.
template <class MapAscii, class MapWide, class MapCp1252>
AnsiString MapCase(const AnsiString& S, MapAscii Ascii, MapWide Wide, MapCp1252 Cp1252) {
  AnsiString R;
  R.reserve(S.size());
  if (IsAscii(S)) {
    for (char C : S) R.push_back(Ascii(C));
    return R;
  }
  std::u32string Cps;
  if (DecodeUtf8(S, Cps)) {
    for (char32_t Cp : Cps) EncodeUtf8(static_cast<char32_t>(Wide(static_cast<wint_t>(Cp))), R);
    return R;
  }
  for (char C : S) R.push_back(static_cast<char>(Cp1252(static_cast<unsigned char>(C))));
  return R;
}

// A null second argument makes setlocale report the current locale without changing it.
bool CollatesAsCodePoints() {
  const char* Name = std::setlocale(LC_COLLATE, nullptr);
  return !Name || std::strcmp(Name, "C") == 0 || std::strcmp(Name, "POSIX") == 0;
}

// Comparisons may return any magnitude; callers get exactly -1, 0 or 1.
int Sign(int V) { return (V > 0) - (V < 0); }

int Collate(const std::wstring& A, const std::wstring& B) {
  if (CollatesAsCodePoints()) return Sign(A.compare(B));
  return Sign(std::wcscoll(A.c_str(), B.c_str()));
}

std::wstring LowerWide(std::wstring W) {
  for (wchar_t& C : W) C = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(C)));
  return W;
}

}  // namespace

// The right end goes first, so a string of blanks is already empty when TrimLeft sees it.
AnsiString Trim(const AnsiString& S) { return TrimLeft(TrimRight(S)); }

AnsiString TrimLeft(const AnsiString& S) {
  size_t I = 0;
  while (I < S.size() && IsTrimmed(S[I])) ++I;
  return S.substr(I);
}

AnsiString TrimRight(const AnsiString& S) {
  size_t N = S.size();
  while (N > 0 && IsTrimmed(S[N - 1])) --N;
  return S.substr(0, N);
}

AnsiString IntToStr(std::int64_t Value) { return std::to_string(Value); }

AnsiString IntToHex(std::int64_t Value, int Digits) {
  static const char Hex[] = "0123456789ABCDEF";
  // Unsigned, so the shift brings in zeros and the loop ends for negative values too: -1 gives
  // sixteen F's.
  auto U = static_cast<std::uint64_t>(Value);
  AnsiString R;
  // Runs at least once, so zero gives "0". Digits is a minimum width: 255 with 4 gives "00FF", and
  // longer results are not cut.
  do {
    R.insert(R.begin(), Hex[U & 0xF]);
    U >>= 4;
  } while (U != 0);
  while (static_cast<int>(R.size()) < Digits) R.insert(R.begin(), '0');
  return R;
}

namespace {

// Sets Out only on success. Blanks are skipped at the front only, so "12 " fails.
bool ParseInt(const AnsiString& S, int& Out) {
  size_t I = 0;
  while (I < S.size() && (S[I] == ' ' || S[I] == '\t')) ++I;
  bool Negative = false;
  if (I < S.size() && (S[I] == '+' || S[I] == '-')) {
    Negative = S[I] == '-';
    ++I;
  }
  int Base = 10;
  if (I < S.size() && S[I] == '$') {
    Base = 16;
    ++I;
  } else if (I + 1 < S.size() && S[I] == '0' && (S[I + 1] == 'x' || S[I + 1] == 'X')) {
    Base = 16;
    I += 2;
  }
  // Nothing is left after the sign or prefix: "", "-", "$" and "0x" all fail here.
  if (I == S.size()) return false;
  std::uint64_t Value = 0;
  for (; I < S.size(); ++I) {
    const char C = S[I];
    int Digit;
    if (C >= '0' && C <= '9')
      Digit = C - '0';
    else if (Base == 16 && C >= 'a' && C <= 'f')
      Digit = C - 'a' + 10;
    else if (Base == 16 && C >= 'A' && C <= 'F')
      Digit = C - 'A' + 10;
    else
      return false;
    Value = Value * static_cast<std::uint64_t>(Base) + static_cast<std::uint64_t>(Digit);
    // Stopping at the first excess keeps the next multiplication far inside 64 bits, however many
    // digits follow.
    if (Value > 0x100000000ULL) return false;
  }
  if (Base == 16) {
    // Hexadecimal spells the 32 bits, so $FFFFFFFF is -1.
    if (Value > 0xFFFFFFFFULL) return false;
    auto Bits = static_cast<std::uint32_t>(Value);
    // Two's complement negation on the unsigned bits, so "-$1" gives 0xFFFFFFFF, which is -1.
    if (Negative) Bits = ~Bits + 1;
    Out = static_cast<int>(Bits);
    return true;
  }
  // The negative side reaches one further: "-2147483648" is accepted and "2147483648" is not. The
  // negation below is done in 64 bits because that magnitude does not fit an int.
  const std::uint64_t Limit = Negative ? 0x80000000ULL : 0x7FFFFFFFULL;
  if (Value > Limit) return false;
  Out = Negative ? static_cast<int>(-static_cast<std::int64_t>(Value)) : static_cast<int>(Value);
  return true;
}

}  // namespace

int StrToInt(const AnsiString& S) {
  int Value = 0;
  if (!ParseInt(S, Value))
    throw EConvertError(Format("'%s' is not a valid integer value", S.c_str()));
  return Value;
}

// A number out of range yields Default just as malformed text does.
int StrToIntDef(const AnsiString& S, int Default) {
  int Value = 0;
  return ParseInt(S, Value) ? Value : Default;
}

AnsiString AnsiLowerCase(const AnsiString& S) {
  return MapCase(
      S, AsciiLower, [](wint_t C) { return std::towlower(C); }, Cp1252Lower);
}

AnsiString AnsiUpperCase(const AnsiString& S) {
  return MapCase(
      S, AsciiUpper, [](wint_t C) { return std::towupper(C); }, Cp1252Upper);
}

int AnsiCompareText(const AnsiString& A, const AnsiString& B) {
  // The shortcut needs both strings to be ASCII; otherwise both are widened, so that they are
  // compared in the same form.
  if (IsAscii(A) && IsAscii(B) && CollatesAsCodePoints()) return Sign(CompareText(A, B));
  return Collate(LowerWide(Widen(A)), LowerWide(Widen(B)));
}

int AnsiCompareStr(const AnsiString& A, const AnsiString& B) {
  if (IsAscii(A) && IsAscii(B) && CollatesAsCodePoints()) return Sign(A.compare(B));
  // Widening lets encodings mix: the bytes C3 A9 and the single byte E9 both become U+00E9 and
  // compare equal.
  return Collate(Widen(A), Widen(B));
}

bool AnsiSameText(const AnsiString& A, const AnsiString& B) { return AnsiCompareText(A, B) == 0; }

AnsiString LowerCase(const AnsiString& S) {
  AnsiString R = S;
  for (char& C : R) C = AsciiLower(C);
  return R;
}

AnsiString UpperCase(const AnsiString& S) {
  AnsiString R = S;
  for (char& C : R) C = AsciiUpper(C);
  return R;
}

int CompareText(const AnsiString& A, const AnsiString& B) {
  const size_t N = std::min(A.size(), B.size());
  for (size_t I = 0; I < N; ++I) {
    // Unsigned, so bytes from 0x80 up sort after ASCII.
    const auto X = static_cast<unsigned char>(AsciiLower(A[I]));
    const auto Y = static_cast<unsigned char>(AsciiLower(B[I]));
    if (X != Y) return X < Y ? -1 : 1;
  }
  // With a common prefix the shorter string comes first: "ab" before "ABC".
  if (A.size() == B.size()) return 0;
  return A.size() < B.size() ? -1 : 1;
}

bool SameText(const AnsiString& A, const AnsiString& B) {
  // Different lengths settle the answer without looking at the bytes.
  return A.size() == B.size() && CompareText(A, B) == 0;
}

bool IsValidIdent(const AnsiString& S) {
  if (S.empty()) return false;
  auto Alpha = [](char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_'; };
  if (!Alpha(S[0])) return false;
  for (char C : S)
    if (!Alpha(C) && !(C >= '0' && C <= '9')) return false;
  return true;
}
