#include "app/conversion/TableSink.h"

namespace gleaner::conversion {

void TableSink::AddLong(const Byte* s, std::size_t length) {
  lower_.resize(length);
  LowerWord(s, length, lower_.data());
  table_.AddLong(lower_.data(), length, HashLong(lower_.data(), length), member_);
  Settle();
}

}  // namespace gleaner::conversion
