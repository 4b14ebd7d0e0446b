/*
 * Runs the run-time library's string and number helpers over small tables of inputs and expected
 * results, covering trimming, integer conversion, case mapping, comparison and formatting. The
 * tests share no state and may run in any order. Where a test loops over a table, SCOPED_TRACE
 * adds the current row to a failure message, so the loop can go on and still show which input was
 * wrong.
 */
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(TrimTest, RemovesCharactersZeroToThirtyTwoFromBothEnds) {
  // The row with zero bytes needs the s suffix: a plain literal would end at its first \0 and test
  // an empty string.
  struct {
    AnsiString Input, Both, Left, Right;
  } const Cases[] = {
      {"", "", "", ""},
      {"  a b  ", "a b", "a b  ", "  a b"},
      {"\t\r\n\x01x\x1f ", "x", "x\x1f ", "\t\r\n\x01x"},
      {"\0a\0"s, "a", "a\0"s, "\0a"s},
      {" ! ", "!", "! ", " !"},                          // 33 stays
      {"\x7f\xa0", "\x7f\xa0", "\x7f\xa0", "\x7f\xa0"},  // 127 and bytes from 128 stay
      {" \x01 ", "", "", ""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(testing::PrintToString(C.Input));
    EXPECT_EQ(Trim(C.Input), C.Both);
    EXPECT_EQ(TrimLeft(C.Input), C.Left);
    EXPECT_EQ(TrimRight(C.Input), C.Right);
  }
}

TEST(IntegerConversionTest, IntToStrAndStrToIntRoundTrip) {
  for (int V : {0, 7, -2, 123456, 2147483647, -2147483647 - 1}) {
    SCOPED_TRACE(V);
    EXPECT_EQ(StrToInt(IntToStr(V)), V);
  }
  EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(IntToStr(3), "3");
}

TEST(IntegerConversionTest, StrToIntAcceptsDecimalAndHexadecimal) {
  // $FFFFFFFF is taken as a 32-bit pattern and gives -1, while the decimal 2147483648 is refused
  // in the next test. A leading blank is accepted, a trailing one is not.
  struct {
    AnsiString Text;
    int Value;
  } const Cases[] = {{"42", 42},
                     {" -7", -7},
                     {"+4", 4},
                     {"$FF", 255},
                     {"0x10", 16},
                     {"$FFFFFFFF", -1},
                     {"2147483647", 2147483647},
                     {"-2147483648", -2147483647 - 1}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    EXPECT_EQ(StrToInt(C.Text), C.Value);
  }
}

TEST(IntegerConversionTest, StrToIntRejectsWhatIsNotAWholeNumber) {
  for (const char* Text : {"", "4x", "3.9", "- 3", "abc", "2147483648", "-2147483649", "12 "}) {
    SCOPED_TRACE(Text);
    try {
      StrToInt(Text);
      ADD_FAILURE() << "no error";
    } catch (const EConvertError& E) {
      EXPECT_EQ(E.Message(), "'" + AnsiString(Text) + "' is not a valid integer value");
    }
    EXPECT_EQ(StrToIntDef(Text, -99), -99);
  }
}

TEST(LocaleTest, LowerCasesAsciiAndWindows1252Letters) {
  EXPECT_EQ(AnsiLowerCase("HeLLo, World 1"), "hello, world 1");
  EXPECT_EQ(AnsiUpperCase("HeLLo"), "HELLO");
  // ÿ (FF) becomes Ÿ (9F), so subtracting 0x20 is not enough: that would give DF, which is ß.
  EXPECT_EQ(AnsiUpperCase("\xE9t\xFF"), "\xC9T\x9F");
  // Not valid UTF-8, so taken as Windows-1252: É, Š, × (not a letter).
  EXPECT_EQ(AnsiLowerCase("\xC9T\x8A\xD7"), "\xE9t\x9A\xD7");
  EXPECT_EQ(LowerCase("\xC9T"), "\xC9t");
}

TEST(LocaleTest, CompareTextIgnoresCaseAndPutsPrefixesFirst) {
  struct {
    AnsiString A, B;
    int Sign;
  } const Cases[] = {
      {"car", "card", -1}, {"CARD", "card", 0}, {"care", "card", 1}, {"apple", "Banana", -1},
      {"Zoo", "apple", 1}, {"", "a", -1},       {"", "", 0}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.A + " / " + C.B);
    const int R = AnsiCompareText(C.A, C.B);
    // Reduces the result to -1, 0 or 1, since just its sign matters here; 5 would give 1 - 0 = 1.
    EXPECT_EQ((R > 0) - (R < 0), C.Sign);
    EXPECT_EQ(AnsiSameText(C.A, C.B), C.Sign == 0);
  }
  EXPECT_NE(AnsiCompareStr("CARD", "card"), 0);
}

TEST(FormatTest, FormatsLikePrintf) {
  EXPECT_EQ(Format("List index out of bounds (%d)", -1), "List index out of bounds (-1)");
  EXPECT_EQ(Format("%s=%03d", "x", 7), "x=007");
  // Long enough to overrun a small fixed buffer, so a shortened result would show.
  const AnsiString Long(500, 'y');
  EXPECT_EQ(Format("%s!", Long.c_str()), Long + "!");
}

}  // namespace
