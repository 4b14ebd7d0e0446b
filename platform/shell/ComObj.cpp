// The start-up and shutdown of the object library and the conversions between 8-bit (UTF-8 or
// raw bytes) and wide text with the buffer conventions of the wide-character calls.
#include "platform/shell/ComObj.h"

#include <string>

namespace {

int GInitCount = 0;

// One code point decoded from UTF-8 at Text[I], which moves past it; -1 when the bytes there
// are not a well-formed sequence (overlong forms, surrogates and values past U+10FFFF too).
long DecodeOne(const unsigned char* Text, int Count, int& I) {
  const unsigned char B = Text[I];
  int Length = 0;
  long Cp = 0;
  long Least = 0;
  if (B < 0x80) {
    ++I;
    return B;
  } else if ((B & 0xE0) == 0xC0) {
    Length = 2, Cp = B & 0x1F, Least = 0x80;
  } else if ((B & 0xF0) == 0xE0) {
    Length = 3, Cp = B & 0x0F, Least = 0x800;
  } else if ((B & 0xF8) == 0xF0) {
    Length = 4, Cp = B & 0x07, Least = 0x10000;
  } else {
    return -1;
  }
  if (I + Length > Count) return -1;
  for (int K = 1; K < Length; ++K) {
    const unsigned char C = Text[I + K];
    if ((C & 0xC0) != 0x80) return -1;
    Cp = (Cp << 6) | (C & 0x3F);
  }
  if (Cp < Least || Cp > 0x10FFFF || (Cp >= 0xD800 && Cp <= 0xDFFF)) return -1;
  I += Length;
  return Cp;
}

void EncodeUtf8(long Cp, std::string& Out) {
  if (Cp < 0x80) {
    Out += static_cast<char>(Cp);
  } else if (Cp < 0x800) {
    Out += static_cast<char>(0xC0 | (Cp >> 6));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else if (Cp < 0x10000) {
    Out += static_cast<char>(0xE0 | (Cp >> 12));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (Cp >> 18));
    Out += static_cast<char>(0x80 | ((Cp >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  }
}

bool KnownCodePage(UINT CodePage) { return CodePage == CP_ACP || CodePage == CP_UTF8; }

// Copies Units into the output when it is given and large enough; gives the count or 0.
template <class C>
int Deliver(const std::basic_string<C>& Units, C* Out, int OutCount) {
  const int Needed = static_cast<int>(Units.size());
  if (OutCount == 0) return Needed;
  if (!Out || OutCount < Needed) return 0;
  Units.copy(Out, Units.size());
  return Needed;
}

}  // namespace

HRESULT CoInitialize(void*) { return GInitCount++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (GInitCount > 0) --GInitCount;
}

int MultiByteToWideChar(UINT CodePage, DWORD Flags, LPCSTR MultiByte, int MultiByteCount,
                        LPWSTR Wide, int WideCount) {
  if (!KnownCodePage(CodePage) || !MultiByte || MultiByteCount < -1 || MultiByteCount == 0 ||
      WideCount < 0)
    return 0;
  const int Count = MultiByteCount == -1
                        ? static_cast<int>(std::char_traits<char>::length(MultiByte)) + 1
                        : MultiByteCount;
  const auto* Text = reinterpret_cast<const unsigned char*>(MultiByte);
  std::u16string Units;
  Units.reserve(static_cast<size_t>(Count));
  for (int I = 0; I < Count;) {
    const int Start = I;
    const long Cp = DecodeOne(Text, Count, I);
    if (Cp < 0) {
      if (Flags & MB_ERR_INVALID_CHARS) return 0;
      // The byte travels as a lone low surrogate and comes back as itself.
      Units += static_cast<char16_t>(0xDC00 + Text[Start]);
      I = Start + 1;
    } else if (Cp >= 0x10000) {
      Units += static_cast<char16_t>(0xD800 + ((Cp - 0x10000) >> 10));
      Units += static_cast<char16_t>(0xDC00 + ((Cp - 0x10000) & 0x3FF));
    } else {
      Units += static_cast<char16_t>(Cp);
    }
  }
  return Deliver(Units, Wide, WideCount);
}

int WideCharToMultiByte(UINT CodePage, DWORD, LPCWSTR Wide, int WideCount, LPSTR MultiByte,
                        int MultiByteCount, LPCSTR DefaultChar, BOOL* UsedDefaultChar) {
  if (!KnownCodePage(CodePage) || !Wide || WideCount < -1 || WideCount == 0 || MultiByteCount < 0)
    return 0;
  const int Count =
      WideCount == -1 ? static_cast<int>(std::char_traits<char16_t>::length(Wide)) + 1 : WideCount;
  if (UsedDefaultChar) *UsedDefaultChar = FALSE;
  std::string Bytes;
  Bytes.reserve(static_cast<size_t>(Count));
  for (int I = 0; I < Count; ++I) {
    const char16_t U = Wide[I];
    if (U >= 0xD800 && U <= 0xDBFF && I + 1 < Count && Wide[I + 1] >= 0xDC00 &&
        Wide[I + 1] <= 0xDFFF) {
      EncodeUtf8(0x10000 + ((static_cast<long>(U) - 0xD800) << 10) + (Wide[I + 1] - 0xDC00), Bytes);
      ++I;
    } else if (U >= 0xDC80 && U <= 0xDCFF) {
      Bytes += static_cast<char>(U - 0xDC00);
    } else if (U >= 0xD800 && U <= 0xDFFF) {
      Bytes += DefaultChar && *DefaultChar ? *DefaultChar : '?';
      if (UsedDefaultChar) *UsedDefaultChar = TRUE;
    } else {
      EncodeUtf8(U, Bytes);
    }
  }
  return Deliver(Bytes, MultiByte, MultiByteCount);
}
