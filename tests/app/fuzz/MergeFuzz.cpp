// Fuzz target: the merge of word lists, as --merge reads them, agrees with the rules of a word
// list read the plain way: the union of the words with their counts summed, in byte order (the
// order of the C locale); the first bad line of the first input that has one; or counts that add
// up to more than 64 bits. The same lists read as dictionaries, as --exclude and --only read
// them, give the words of their good lines lower-cased, or the first bad line of each list. The
// bytes after the first are the lists, cut at each '|' (at most four lists); the first byte
// chooses the number of threads.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ScanCheck.h"
#include "app/conversion/ListMerge.h"
#include "app/conversion/WordSet.h"

namespace {

struct Reading {
  std::map<std::string, std::uint64_t> words;
  std::vector<bool> inOrder;
  // The first bad line, of the first input that has one: its input and number, from 1.
  std::size_t badInput = 0;
  std::uint64_t badLine = 0;
  bool overflow = false;
};

bool AllDigits(std::string_view digits) {
  if (digits.empty()) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  return true;
}

// What follows a word: nothing (a count of 1), a tab and a decimal count that fits 64 bits, or a
// ';' and a score of decimal digits (a count of 1).
bool ParseTail(std::string_view tail, std::uint64_t& count) {
  count = 1;
  if (tail.empty()) return true;
  const std::string_view digits = tail.substr(1);
  if (!AllDigits(digits)) return false;
  if (tail[0] == ';') return true;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  return result.ec == std::errc{};
}

// A line's word and count, when it is a word of a to z followed by what ParseTail takes.
bool ParseLine(std::string_view line, std::string_view& word, std::uint64_t& count) {
  const std::size_t end = std::min(line.find('\t'), line.find(';'));
  word = line.substr(0, end);
  if (word.empty()) return false;
  for (char c : word)
    if (c < 'a' || c > 'z') return false;
  return ParseTail(line.substr(word.size()), count);
}

enum class Dictionary { kWord, kPassedOver, kBad };

// A line of a dictionary: a line of a list whose word may hold capitals; an empty line, or one
// whose word holds an apostrophe or a byte from 0x80 up, is passed over.
Dictionary ParseDictionaryLine(std::string_view line, std::string& word) {
  if (line.empty()) return Dictionary::kPassedOver;
  const std::size_t end = std::min(line.find('\t'), line.find(';'));
  word.assign(line.substr(0, end));
  std::uint64_t count;
  if (word.empty() || !ParseTail(line.substr(word.size()), count)) return Dictionary::kBad;
  bool passedOver = false;
  for (char& c : word) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') continue;
    if (c != '\'' && static_cast<unsigned char>(c) < 0x80) return Dictionary::kBad;
    passedOver = true;
  }
  return passedOver ? Dictionary::kPassedOver : Dictionary::kWord;
}

// The lines of a list without their LF or CR LF.
std::vector<std::string_view> LinesOf(std::string_view rest) {
  std::vector<std::string_view> lines;
  while (!rest.empty()) {
    const std::size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
  }
  return lines;
}

Reading Read(const std::vector<std::string_view>& lists) {
  Reading reading;
  for (std::size_t input = 0; input < lists.size(); ++input) {
    std::string_view previous;
    bool inOrder = true;
    std::uint64_t number = 0;
    for (std::string_view line : LinesOf(lists[input])) {
      ++number;
      std::string_view word;
      std::uint64_t count = 0;
      if (!ParseLine(line, word, count)) {
        if (reading.badLine == 0) {
          reading.badInput = input;
          reading.badLine = number;
        }
        break;
      }
      if (word < previous) inOrder = false;
      previous = word;
      std::uint64_t& sum = reading.words[std::string(word)];
      if (__builtin_add_overflow(sum, count, &sum)) reading.overflow = true;
    }
    reading.inOrder.push_back(inOrder);
  }
  return reading;
}

[[noreturn]] void Differs(const std::string& what) {
  std::fprintf(stderr, "differs: %s\n", what.c_str());
  std::abort();
}

// The lists read as dictionaries into one set, each list whole or not at all, against the rules.
void CheckDictionaries(const std::vector<std::string_view>& lists) {
  gleaner::WordSet set;
  std::set<std::string> expected;
  std::set<std::string> passedOver;
  for (std::size_t input = 0; input < lists.size(); ++input) {
    std::set<std::string> words;
    std::uint64_t badLine = 0;
    std::uint64_t number = 0;
    for (std::string_view line : LinesOf(lists[input])) {
      ++number;
      std::string word;
      const Dictionary kind = ParseDictionaryLine(line, word);
      if (kind == Dictionary::kBad) {
        badLine = number;
        break;
      }
      (kind == Dictionary::kWord ? words : passedOver).insert(word);
    }
    try {
      set.Add(lists[input], input);
      if (badLine != 0) Differs("a bad dictionary line taken in list " + std::to_string(input));
      expected.insert(words.begin(), words.end());
    } catch (const gleaner::ListLineError& error) {
      if (error.Input() != input || error.Line() != badLine)
        Differs("the bad dictionary line " + std::to_string(error.Input()) + ":" +
                std::to_string(error.Line()) + ", not " + std::to_string(input) + ":" +
                std::to_string(badLine));
    }
  }
  if (set.Size() != expected.size()) Differs("the number of words of the dictionaries");
  for (const std::string& word : expected)
    if (!set.Contains(word)) Differs("a word of the dictionaries left out");
  for (const std::string& word : passedOver)
    if (!expected.contains(word) && set.Contains(word)) Differs("a line passed over taken");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const unsigned threads = 1 + data[0] % 4;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string_view> lists;
  for (std::size_t cut; lists.size() < 3 && (cut = text.find('|')) != std::string_view::npos;) {
    lists.push_back(text.substr(0, cut));
    text.remove_prefix(cut + 1);
  }
  lists.push_back(text);

  CheckDictionaries(lists);
  const Reading expected = Read(lists);
  const scancheck::Files files(lists);
  std::vector<int> descriptors;
  for (const auto& input : files.Inputs()) descriptors.push_back(input.fd);
  gleaner::ListMerge merge(descriptors);
  try {
    merge.Check(threads);
  } catch (const gleaner::ListLineError& error) {
    if (expected.badLine == 0) Differs(std::string("a good list refused: ") + error.what());
    if (error.Input() != expected.badInput || error.Line() != expected.badLine)
      Differs("the bad line " + std::to_string(error.Input()) + ":" + std::to_string(error.Line()) +
              ", not " + std::to_string(expected.badInput) + ":" +
              std::to_string(expected.badLine));
    return 0;
  }
  if (expected.badLine != 0) Differs("a bad line taken");
  for (std::size_t i = 0; i < lists.size(); ++i)
    if (merge.InOrder(i) != expected.inOrder[i]) Differs("the order of input " + std::to_string(i));

  std::vector<std::pair<std::string, std::uint64_t>> merged;
  try {
    merge.Merge([&](gleaner::WordList& part) {
      if (!part.Counted()) Differs("a part without counts");
      for (std::size_t i = 0; i < part.Size(); ++i) merged.emplace_back(part[i], part.Count(i));
    });
  } catch (const gleaner::CountOverflow&) {
    if (!expected.overflow) Differs("an overflow of counts that fit");
    return 0;
  }
  if (expected.overflow) Differs("counts that overflow summed");
  if (merged != std::vector<std::pair<std::string, std::uint64_t>>(expected.words.begin(),
                                                                   expected.words.end()))
    Differs("the union of " + std::to_string(lists.size()) + " lists");
  return 0;
}
