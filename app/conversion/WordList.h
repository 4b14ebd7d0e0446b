// WordList: a sorted list of words in one block of memory, the words' bytes back to back and
// where each ends, and in a counted list each word's count; what a collector gives, and what the
// word-list file is written from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gleaner {

namespace word_list_detail {

// An allocator whose containers leave new elements of trivial types unset when they grow by
// resize, so that a list filled in parts is not first filled with zeros by one thread.
template <class T>
struct Unset : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = Unset<U>;
  };
  Unset() = default;
  template <class U>
  Unset(const Unset<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

}  // namespace word_list_detail

class WordList {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    Iterator() = default;
    Iterator(const WordList* list, std::size_t index) : list_(list), index_(index) {}
    std::string_view operator*() const { return (*list_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const WordList* list_ = nullptr;
    std::size_t index_ = 0;
  };

  std::size_t Size() const { return ends_.size(); }
  bool Empty() const { return ends_.empty(); }
  // The bytes of all words together.
  std::size_t Bytes() const { return bytes_.size(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return {bytes_.data() + begin, ends_[i] - begin};
  }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, Size()}; }

  // Whether the list gives each word's count: the number of times it occurs.
  bool Counted() const { return counted_; }
  std::uint64_t Count(std::size_t i) const { return counts_[i]; }
  // Makes an empty list a counted one.
  void MarkCounted() { counted_ = true; }
  // Leaves the words alone.
  void DropCounts();
  // Whether the counts of a counted list are scores (Scores.h), written after ';'.
  bool Scored() const { return scored_; }
  void MarkScored() { scored_ = true; }

  void Reserve(std::size_t words, std::size_t bytes) {
    ends_.reserve(words);
    bytes_.reserve(bytes);
    if (counted_) counts_.reserve(words);
  }
  void Append(std::string_view word) {
    bytes_.insert(bytes_.end(), word.begin(), word.end());
    ends_.push_back(bytes_.size());
  }
  // In a counted list.
  void Append(std::string_view word, std::uint64_t count) {
    Append(word);
    counts_.push_back(count);
  }
  // Appends another list's words, in order; both are counted, or neither.
  void Append(const WordList& other);

  // Makes room for `words` words of `bytes` bytes in all, for Place to fill, and for their
  // counts when `counted`. The list may be filled in parts at once, from several threads: each
  // part starts at the word and the byte where the parts before it end.
  void Resize(std::size_t words, std::size_t bytes, bool counted = false) {
    ends_.resize(words);
    bytes_.resize(bytes);
    counted_ = counted;
    counts_.resize(counted ? words : 0);
  }
  // Puts the word in place `index`, its bytes from `at`; returns where the next word's go.
  std::size_t Place(std::size_t index, std::size_t at, std::string_view word) {
    word.copy(bytes_.data() + at, word.size());
    ends_[index] = at + word.size();
    return at + word.size();
  }
  void PlaceCount(std::size_t index, std::uint64_t count) { counts_[index] = count; }

  // Keeps, in order, the words for which `keeps` is true, given each word and its count (1 in a
  // list without counts), and drops the others.
  void KeepIf(const std::function<bool(std::string_view word, std::uint64_t count)>& keeps);

  // The words of a counted list that occur at least `minimum` times, in order.
  WordList AtLeast(std::uint64_t minimum) const;
  // A counted list ordered by falling count, and words of one count in the list's order.
  WordList ByFallingCount() const;

  // Each word followed by the line end; in a counted list, each word, a tab and its count (a
  // ';' and its score in a scored list).
  std::string Format(std::string_view lineEnd) const;
  // The same, given to `write` in parts of about a quarter of a megabyte; a longer word is given
  // from where the list holds it.
  void Write(std::string_view lineEnd, const std::function<void(std::string_view)>& write) const;
  std::vector<std::string> ToStrings() const;

 private:
  // Words first to last - 1, into `text`, which holds them alone afterwards.
  void Format(std::size_t first, std::size_t last, std::string_view lineEnd,
              std::string& text) const;

  std::vector<char, word_list_detail::Unset<char>> bytes_;
  std::vector<std::size_t, word_list_detail::Unset<std::size_t>> ends_;
  std::vector<std::uint64_t, word_list_detail::Unset<std::uint64_t>> counts_;
  bool counted_ = false;
  bool scored_ = false;
};

}  // namespace gleaner
