// Writes SIZE bytes of made-up text to standard output: words drawn from a Zipf distribution
// over a vocabulary of 500,000 distinct words, in mixed case, with punctuation, line breaks, HTML
// tags and character references. The seed is fixed, so a size always gives the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SIZE-IN-BYTES\n", argv[0]);
    return 1;
  }
  const std::size_t size = std::strtoull(argv[1], nullptr, 10);
  std::mt19937_64 random(12345);

  constexpr std::size_t kVocabulary = 500000;
  // Distinct words, so that the vocabulary is as large as it says.
  std::vector<std::string> words;
  words.reserve(kVocabulary);
  std::unordered_set<std::string> taken;
  std::geometric_distribution<int> extra(0.25);
  while (words.size() < kVocabulary) {
    std::string word;
    const int length = 2 + extra(random);
    for (int i = 0; i < length; ++i) word += char('a' + random() % 26);
    if (taken.insert(word).second) words.push_back(std::move(word));
  }
  // Frequent words are the short ones, as in real text.
  std::stable_sort(words.begin(), words.end(),
                   [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  std::vector<double> cumulative(kVocabulary);
  double sum = 0;
  for (std::size_t rank = 0; rank < kVocabulary; ++rank)
    cumulative[rank] = sum += 1.0 / std::pow(double(rank + 1), 1.05);

  static const char* const kTags[] = {"<p>",    "</p>",
                                      "<br>",   "<b>",
                                      "</b>",   "<a href=\"x.html\">",
                                      "</a>",   "<div class=\"note\">",
                                      "</div>", "<!-- x -->"};
  static const char* const kReferences[] = {"&amp;", "&nbsp;", "&eacute;", "&#233;", "&quot;"};
  static const char kPunctuation[] = ",.;:!?";
  std::uniform_real_distribution<double> pick(0.0, sum);
  std::string out;
  out.reserve(1 << 20);
  std::size_t written = 0;
  std::size_t column = 0;
  while (written < size) {
    std::string word = words[std::size_t(
        std::lower_bound(cumulative.begin(), cumulative.end(), pick(random)) - cumulative.begin())];
    const unsigned roll = unsigned(random() % 1000);
    if (roll < 120)
      word[0] = char(word[0] - 32);
    else if (roll < 135)
      for (char& c : word) c = char(c - 32);
    out += word;
    const unsigned after = unsigned(random() % 1000);
    if (after < 80)
      out += kPunctuation[after % 6];
    else if (after < 110)
      out += kTags[after % 10];
    else if (after < 120)
      out += kReferences[after % 5];
    column += word.size() + 1;
    if (column > 72) {
      out += '\n';
      column = 0;
    } else {
      out += ' ';
    }
    if (out.size() >= (1 << 20)) {
      const std::size_t take = std::min(out.size(), size - written);
      std::fwrite(out.data(), 1, take, stdout);
      written += take;
      out.clear();
    }
  }
  return 0;
}
