// Random text for the differential tests: the pieces that matter to the scan, in any order.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace scancheck {

// Text made of the pieces that matter to the scan: words of every length and case, tags that
// run over many lines, references whole and broken, line breaks of each kind, and bytes that
// are neither letters nor ASCII.
inline std::string RandomText(std::mt19937& random, std::size_t pieces) {
  static const std::vector<std::string> kPieces = {
      " ",
      " ",
      " ",
      "\n",
      "\r\n",
      "\r",
      ",",
      ".",
      "'",
      "-",
      "0",
      "42",
      "\t",
      "<",
      ">",
      "<a href=\"x\">",
      "</p>",
      "<br>",
      "<!-- note",
      "-->",
      "&amp;",
      "&AMP;",
      "&eacute;",
      "&nbsp",
      "&#233;",
      "&#xE9;",
      "&#x1234567;",
      "&",
      "#",
      ";",
      "&frac12;",
      "&no;",
      std::string("\0", 1),
      "\x80",
      "\xc3\xa9",
      "\xff",
  };
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::geometric_distribution<int> length(0.15);
  std::uniform_int_distribution<int> letter(0, 51);
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::string text;
  for (std::size_t i = 0; i < pieces; ++i) {
    if (random() % 2 == 0) {
      const int n = 1 + length(random);
      for (int k = 0; k < n; ++k) text += kLetters[letter(random)];
    } else {
      text += kPieces[piece(random)];
    }
  }
  return text;
}

}  // namespace scancheck
