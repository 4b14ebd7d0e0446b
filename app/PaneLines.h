// The lines of a memo as the conversion reads them, each read in place.
#pragma once

#include <cstddef>
#include <string_view>

#include "app/Conversion.h"
#include "platform/vcl/Edits.h"

class TPaneLines final : public gleaner::LineSource {
 public:
  explicit TPaneLines(TCustomMemo* Memo) : FMemo(Memo) {}
  std::size_t LineCount() const override {
    return static_cast<std::size_t>(FMemo->Lines()->Count());
  }
  std::string_view Line(std::size_t Index) const override {
    return FMemo->LineView(static_cast<int>(Index));
  }

 private:
  TCustomMemo* FMemo;
};
