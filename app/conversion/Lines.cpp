#include "app/conversion/Lines.h"

#include "app/conversion/Collector.h"

namespace gleaner {

std::vector<std::string> ExtractWords(const LineSource& lines, std::int32_t minimum) {
  // Lines are gathered into buffers, each line ended by a break, and scanned a buffer at a time:
  // the scan of a buffer of many lines gives the words of its lines scanned one by one, at a far
  // smaller cost per line.
  constexpr std::size_t kBuffer = std::size_t{1} << 16;
  WordCollector collector(minimum, {});
  std::string buffer;
  buffer.reserve(kBuffer + 256);
  for (std::size_t i = 0; i < lines.LineCount(); ++i) {
    buffer += lines.Line(i);
    buffer += '\n';
    if (buffer.size() >= kBuffer) {
      collector.ScanContinued(buffer);
      buffer.clear();
    }
  }
  if (!buffer.empty()) collector.ScanContinued(buffer);
  return collector.Finish();
}

}  // namespace gleaner
