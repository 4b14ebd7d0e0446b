#pragma once
// The table behind GetSysColor and GetSystemMetrics, for the platform's own sources: the classic
// values until the application's initialisation fills it from the active style and palette
// (InitSystemTables).

#include <array>

#include "platform/win/Windows.h"

namespace platform_detail {

struct TSystemTables {
  std::array<DWORD, COLOR_COUNT> Colors{};  // 0x00BBGGRR, by COLOR_... index
  std::array<int, SM_METRIC_COUNT> Metrics{};
  TSystemTables() { Reset(); }
  // Puts the classic values back.
  void Reset();
};

TSystemTables& SystemTables();

}  // namespace platform_detail
