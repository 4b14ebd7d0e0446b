// Lines: the conversion as the main window runs it, over the lines of its input pane.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gleaner {

// The input lines of a conversion, without their line breaks. The count is asked for again
// before each line is read. A line that Line returns need stay valid only until the next call.
class LineSource {
 public:
  virtual ~LineSource() = default;
  virtual std::size_t LineCount() const = 0;
  virtual std::string_view Line(std::size_t index) const = 0;
};

// The distinct words of the lines, sorted. A minimum of 1 or less admits every word.
std::vector<std::string> ExtractWords(const LineSource& lines, std::int32_t minimum);

}  // namespace gleaner
