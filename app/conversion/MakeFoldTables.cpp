// gleaner-make-fold-tables FILE: writes the tables that fold accented letters (AccentFold.cpp)
// into FILE, at build time, so that the program need not load ICU. From ICU: each Latin letter
// of the basic multilingual plane that the Latin-ASCII transliteration writes with one to three
// letters a to z, the nonspacing marks, which fold to nothing, and the character of each byte of
// Windows-1252 from 0x80 up as ICU's converter reads it.
#include <unicode/translit.h>
#include <unicode/uclean.h>
#include <unicode/ucnv.h>
#include <unicode/uniset.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

bool Failed(const char* what, UErrorCode status) {
  if (U_SUCCESS(status)) return false;
  std::fprintf(stderr, "gleaner-make-fold-tables: %s: %s\n", what, u_errorName(status));
  return true;
}

// The letters a to z that the letter is written with, or false when it is none or more than
// three.
bool Folding(const icu::Transliterator& latin, UChar32 letter, std::string& letters) {
  icu::UnicodeString text(letter);
  latin.transliterate(text);
  if (text.length() < 1 || text.length() > 3) return false;
  letters.clear();
  for (int32_t i = 0; i < text.length(); ++i) {
    const char16_t c = char16_t(text[i] | 0x20);
    if (c < 'a' || c > 'z') return false;
    letters += char(c);
  }
  return true;
}

int Write(std::FILE* out) {
  UErrorCode status = U_ZERO_ERROR;
  const std::unique_ptr<icu::Transliterator> latin(
      icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, status));
  if (Failed("Latin-ASCII", status)) return 1;
  const icu::UnicodeSet letters(UNICODE_STRING_SIMPLE("[[:Latin:]&[:L:]]"), status);
  const icu::UnicodeSet marks(UNICODE_STRING_SIMPLE("[:Mn:]"), status);
  if (Failed("character sets", status)) return 1;

  std::fprintf(out,
               "// Made by gleaner-make-fold-tables from ICU %s: the letters a to z that each "
               "character folds to.\nconstexpr FoldingEntry kFoldings[] = {\n",
               U_ICU_VERSION);
  std::string folded;
  for (UChar32 c = 0x80; c < 0x10000; ++c) {
    if (letters.contains(c) && Folding(*latin, c, folded))
      std::fprintf(out, "    {0x%04X, \"%s\"},\n", unsigned(c), folded.c_str());
    else if (!letters.contains(c) && marks.contains(c))
      std::fprintf(out, "    {0x%04X, \"\"},\n", unsigned(c));
  }
  std::fprintf(out,
               "};\n\n// The character of each byte of Windows-1252 from 0x80 up; 0 for none.\n"
               "constexpr char16_t kWindows1252High[128] = {\n");
  UConverter* const converter = ucnv_open("windows-1252", &status);
  if (Failed("windows-1252", status)) return 1;
  for (unsigned b = 0x80; b < 0x100; ++b) {
    const char byte = char(b);
    UChar decoded[4];
    status = U_ZERO_ERROR;
    const int32_t n = ucnv_toUChars(converter, decoded, 4, &byte, 1, &status);
    const bool one = U_SUCCESS(status) && n == 1 && !U16_IS_SURROGATE(decoded[0]);
    std::fprintf(out, "    0x%04X,\n", one ? unsigned(decoded[0]) : 0u);
  }
  ucnv_close(converter);
  std::fprintf(out, "};\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gleaner-make-fold-tables FILE\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  int result = Write(out);
  if (std::fclose(out) != 0) result = 1;
  if (result != 0) std::remove(argv[1]);
  u_cleanup();
  return result;
}
