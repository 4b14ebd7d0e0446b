#pragma once
// What the scroll bar's suites share: system metrics and colours held fixed,
// so that the figures are exact, and a record of OnScroll.

#include <ostream>
#include <utility>
#include <vector>

#include "controls/NewScrollBar.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/WinApi.h"

// Sets entries of the system tables for its lifetime, then gives the
// previous values back.
class TFixedSystemTables {
 public:
  // Scroll buttons 16 pixels long and bars 16 pixels thick, in the classic
  // colours (the scroll bar's colour equal to the button face).
  TFixedSystemTables() {
    for (int Index : {SM_CXHSCROLL, SM_CYHSCROLL, SM_CXVSCROLL, SM_CYVSCROLL}) SetMetric(Index, 16);
    const std::pair<int, TColor> Classic[] = {
        {COLOR_SCROLLBAR, clSilver}, {COLOR_BTNFACE, clSilver}, {COLOR_3DHILIGHT, clWhite},
        {COLOR_3DLIGHT, clSilver},   {COLOR_BTNSHADOW, clGray}, {COLOR_3DDKSHADOW, clBlack},
        {COLOR_BTNTEXT, clBlack},    {COLOR_WINDOW, clWhite},   {COLOR_WINDOWTEXT, clBlack}};
    for (const auto& [Index, Colour] : Classic) SetColour(Index, Colour);
  }
  ~TFixedSystemTables() {
    for (auto It = FMetrics.rbegin(); It != FMetrics.rend(); ++It)
      SetSystemMetricForTest(It->first, It->second);
    for (auto It = FColours.rbegin(); It != FColours.rend(); ++It)
      SetSysColorForTest(It->first, It->second);
  }
  TFixedSystemTables(const TFixedSystemTables&) = delete;
  TFixedSystemTables& operator=(const TFixedSystemTables&) = delete;

  void SetMetric(int Index, int Value) {
    FMetrics.emplace_back(Index, GetSystemMetrics(Index));
    SetSystemMetricForTest(Index, Value);
  }
  void SetColour(int Index, TColor Value) {
    FColours.emplace_back(Index, static_cast<TColor>(GetSysColor(Index)));
    SetSysColorForTest(Index, Value);
  }

 private:
  std::vector<std::pair<int, int>> FMetrics;
  std::vector<std::pair<int, TColor>> FColours;
};

struct TScrollCall {
  TScrollCode Code;
  int Pos;
  friend bool operator==(const TScrollCall&, const TScrollCall&) = default;
};
using TScrollCalls = std::vector<TScrollCall>;

inline std::ostream& operator<<(std::ostream& Out, const TScrollCall& Call) {
  static const char* const Names[] = {"scLineUp",   "scLineDown", "scPageUp",
                                      "scPageDown", "scPosition", "scTrack",
                                      "scTop",      "scBottom",   "scEndScroll"};
  return Out << "(" << Names[Call.Code] << ", " << Call.Pos << ")";
}

// Records the calls of a bar's OnScroll.
inline void RecordScrolls(TNewScrollBar* Bar, TScrollCalls& Calls) {
  Bar->OnScroll = [&Calls](TObject*, TScrollCode Code, int& Pos) { Calls.push_back({Code, Pos}); };
}
