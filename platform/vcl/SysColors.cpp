// The platform's table of system colours and metrics: the classic values, and those of the
// active style and palette.

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>

#include <array>

#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/SystemTables.h"
#include "platform/vcl/WinApi.h"
#include "platform/win/Windows.h"

using platform_detail::SystemTables;

namespace {

// The classic colour scheme, as 0x00BBGGRR.
constexpr std::array<DWORD, COLOR_COUNT> ClassicColors = {
    0xC0C0C0,  // COLOR_SCROLLBAR
    0x808000,  // COLOR_BACKGROUND
    0x800000,  // COLOR_ACTIVECAPTION
    0x808080,  // COLOR_INACTIVECAPTION
    0xC0C0C0,  // COLOR_MENU
    0xFFFFFF,  // COLOR_WINDOW
    0x000000,  // COLOR_WINDOWFRAME
    0x000000,  // COLOR_MENUTEXT
    0x000000,  // COLOR_WINDOWTEXT
    0xFFFFFF,  // COLOR_CAPTIONTEXT
    0xC0C0C0,  // COLOR_ACTIVEBORDER
    0xC0C0C0,  // COLOR_INACTIVEBORDER
    0x808080,  // COLOR_APPWORKSPACE
    0x800000,  // COLOR_HIGHLIGHT
    0xFFFFFF,  // COLOR_HIGHLIGHTTEXT
    0xC0C0C0,  // COLOR_BTNFACE
    0x808080,  // COLOR_BTNSHADOW
    0x808080,  // COLOR_GRAYTEXT
    0x000000,  // COLOR_BTNTEXT
    0xC0C0C0,  // COLOR_INACTIVECAPTIONTEXT
    0xFFFFFF,  // COLOR_BTNHIGHLIGHT
    0x000000,  // COLOR_3DDKSHADOW
    0xC0C0C0,  // COLOR_3DLIGHT
    0x000000,  // COLOR_INFOTEXT
    0xE1FFFF,  // COLOR_INFOBK
    0xB5B5B5,  // unused index 25
    0xFF0000,  // COLOR_HOTLIGHT
    0xD08410,  // COLOR_GRADIENTACTIVECAPTION
    0xB5B5B5,  // COLOR_GRADIENTINACTIVECAPTION
    0x800000,  // COLOR_MENUHILIGHT
    0xC0C0C0,  // COLOR_MENUBAR
};

// One metric and its value. Naming the index in each entry lets the list below be sparse and in
// free order.
struct TMetricValue {
  int Index;
  int Value;
};

// A metric that is not listed reads as 0. The full-screen height of 749 is the screen height of
// 768 less the caption of 19. Reset uses each index unchecked, so an entry must lie below
// SM_METRIC_COUNT.
constexpr TMetricValue ClassicMetrics[] = {
    {SM_CXSCREEN, 1024},     {SM_CYSCREEN, 768},     {SM_CXVSCROLL, 16},    {SM_CYHSCROLL, 16},
    {SM_CYCAPTION, 19},      {SM_CXBORDER, 1},       {SM_CYBORDER, 1},      {SM_CXDLGFRAME, 3},
    {SM_CYDLGFRAME, 3},      {SM_CYVTHUMB, 16},      {SM_CXHTHUMB, 16},     {SM_CXICON, 32},
    {SM_CYICON, 32},         {SM_CXCURSOR, 32},      {SM_CYCURSOR, 32},     {SM_CYMENU, 19},
    {SM_CXFULLSCREEN, 1024}, {SM_CYFULLSCREEN, 749}, {SM_MOUSEPRESENT, 1},  {SM_CYVSCROLL, 16},
    {SM_CXHSCROLL, 16},      {SM_CXMIN, 112},        {SM_CYMIN, 27},        {SM_CXSIZE, 18},
    {SM_CYSIZE, 18},         {SM_CXFRAME, 4},        {SM_CYFRAME, 4},       {SM_CXMINTRACK, 112},
    {SM_CYMINTRACK, 27},     {SM_CXDOUBLECLK, 4},    {SM_CYDOUBLECLK, 4},   {SM_CXICONSPACING, 75},
    {SM_CYICONSPACING, 75},  {SM_CXEDGE, 2},         {SM_CYEDGE, 2},        {SM_CXSMICON, 16},
    {SM_CYSMICON, 16},       {SM_CYSMCAPTION, 15},   {SM_CXDRAG, 4},        {SM_CYDRAG, 4},
    {SM_CXMENUCHECK, 13},    {SM_CYMENUCHECK, 13},   {SM_CXFOCUSBORDER, 1}, {SM_CYFOCUSBORDER, 1},
};

}  // namespace

namespace platform_detail {

// Metrics are zeroed before the list is applied, so a value that a style set earlier does not
// survive for an index the list leaves out.
void TSystemTables::Reset() {
  Colors = ClassicColors;
  Metrics.fill(0);
  for (const TMetricValue& M : ClassicMetrics) Metrics[static_cast<std::size_t>(M.Index)] = M.Value;
}

// The table is created at the first call and its constructor fills in the classic values, so
// colours and metrics can be read even before InitSystemTables has run. Callers get the one shared
// object, and a write through the reference is seen by all later reads.
TSystemTables& SystemTables() {
  static TSystemTables T;
  return T;
}

}  // namespace platform_detail

namespace {

// RGB puts red in the lowest byte, as the table requires: red 255, green 128, blue 0 becomes
// 0x0080FF. The alpha of the colour is dropped.
DWORD ToColorRef(const QColor& C) { return RGB(C.red(), C.green(), C.blue()); }

// A value of zero or less is ignored, so the classic value stays when a style or screen reports
// nothing usable.
void SetMetric(int Index, int Value) {
  if (Index >= 0 && Index < SM_METRIC_COUNT && Value > 0)
    SystemTables().Metrics[static_cast<std::size_t>(Index)] = Value;
}

}  // namespace

// An index outside the table gives 0, which is also the value of black, so the result alone does
// not tell the two apart.
DWORD GetSysColor(int Index) {
  if (Index < 0 || Index >= COLOR_COUNT) return 0;
  return SystemTables().Colors[static_cast<std::size_t>(Index)];
}

// Gives 0 both for an index out of range and for a metric that has no value.
int GetSystemMetrics(int Index) {
  if (Index < 0 || Index >= SM_METRIC_COUNT) return 0;
  return SystemTables().Metrics[static_cast<std::size_t>(Index)];
}

// A system colour is looked up at the time of the call, so the result follows a later refill of
// the table; a caller that keeps the result keeps the old colour. Other colours come back
// unchanged.
TColor ColorToRGB(TColor Color) {
  if (IsSystemColor(Color)) return static_cast<TColor>(GetSysColor(SystemColorIndex(Color)));
  return Color;
}

namespace platform_detail {

// Starts from the classic values and then lays the palette, the screen and the style over them, as
// far as the application provides each. It can be called again, because the reset removes what an
// earlier call wrote.
void InitSystemTables() {
  TSystemTables& T = SystemTables();
  T.Reset();
  // Without an application object the classic values stand.
  if (!QGuiApplication::instance()) return;

  // Layouts name the classic dialog face and were laid out for its narrow
  // metrics; faces of similar width come first, so that fixed-size labels
  // keep their text.
  QFont::insertSubstitutions(
      QStringLiteral("MS Sans Serif"),
      {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
       QStringLiteral("Arial"), QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});

  const QPalette P = QGuiApplication::palette();
  // Unlike SetMetric this writes without a range check, so pass it only COLOR_ constants. Colours
  // that are not set below, such as COLOR_ACTIVECAPTION, keep their classic values.
  auto Set = [&T](int Index, const QColor& C) {
    T.Colors[static_cast<std::size_t>(Index)] = ToColorRef(C);
  };
  Set(COLOR_BTNFACE, P.color(QPalette::Active, QPalette::Button));
  Set(COLOR_SCROLLBAR, P.color(QPalette::Active, QPalette::Button));
  Set(COLOR_3DHILIGHT, P.color(QPalette::Active, QPalette::Light));
  Set(COLOR_3DLIGHT, P.color(QPalette::Active, QPalette::Midlight));
  Set(COLOR_BTNSHADOW, P.color(QPalette::Active, QPalette::Dark));
  Set(COLOR_3DDKSHADOW, P.color(QPalette::Active, QPalette::Shadow));
  Set(COLOR_BTNTEXT, P.color(QPalette::Active, QPalette::ButtonText));
  Set(COLOR_WINDOW, P.color(QPalette::Active, QPalette::Base));
  Set(COLOR_WINDOWTEXT, P.color(QPalette::Active, QPalette::Text));
  Set(COLOR_MENU, P.color(QPalette::Active, QPalette::Window));
  Set(COLOR_MENUBAR, P.color(QPalette::Active, QPalette::Window));
  Set(COLOR_MENUTEXT, P.color(QPalette::Active, QPalette::WindowText));
  Set(COLOR_HIGHLIGHT, P.color(QPalette::Active, QPalette::Highlight));
  Set(COLOR_MENUHILIGHT, P.color(QPalette::Active, QPalette::Highlight));
  Set(COLOR_HIGHLIGHTTEXT, P.color(QPalette::Active, QPalette::HighlightedText));
  // The one colour taken from the disabled group, since it stands for text that cannot be used;
  // the others come from the active group.
  Set(COLOR_GRAYTEXT, P.color(QPalette::Disabled, QPalette::Text));
  Set(COLOR_INFOBK, P.color(QPalette::Active, QPalette::ToolTipBase));
  Set(COLOR_INFOTEXT, P.color(QPalette::Active, QPalette::ToolTipText));
  Set(COLOR_HOTLIGHT, P.color(QPalette::Active, QPalette::Link));
  // Shares the Dark role with COLOR_BTNSHADOW, just as the two have the same grey in the classic
  // scheme.
  Set(COLOR_APPWORKSPACE, P.color(QPalette::Active, QPalette::Dark));

  // With no screen attached the classic 1024 by 768 stays.
  if (const QScreen* Screen = QGuiApplication::primaryScreen()) {
    const QRect G = Screen->geometry();
    // The available area leaves out space that the desktop reserves. A 1920 by 1080 screen with a
    // panel 40 high gives a full-screen size of 1920 by 1040.
    const QRect A = Screen->availableGeometry();
    SetMetric(SM_CXSCREEN, G.width());
    SetMetric(SM_CYSCREEN, G.height());
    SetMetric(SM_CXFULLSCREEN, A.width());
    SetMetric(SM_CYFULLSCREEN, A.height());
  }
  // Only a QApplication has a widget style. With a plain QGuiApplication the metrics below keep
  // their classic values, while the palette and screen values are already in place.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    const QStyle* Style = QApplication::style();
    const int ScrollExtent = Style->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The style gives a single extent, which serves for the thickness of both scroll bars, their
    // arrows and their thumbs. The classic list likewise has 16 for all six.
    for (int Index :
         {SM_CXVSCROLL, SM_CYHSCROLL, SM_CYVSCROLL, SM_CXHSCROLL, SM_CYVTHUMB, SM_CXHTHUMB})
      SetMetric(Index, ScrollExtent);
    SetMetric(SM_CYCAPTION, Style->pixelMetric(QStyle::PM_TitleBarHeight));
    SetMetric(SM_CXMENUCHECK, Style->pixelMetric(QStyle::PM_IndicatorWidth));
    SetMetric(SM_CYMENUCHECK, Style->pixelMetric(QStyle::PM_IndicatorHeight));
    // The style reports one icon size, so width and height are equal, here and for the large
    // icons.
    SetMetric(SM_CXSMICON, Style->pixelMetric(QStyle::PM_SmallIconSize));
    SetMetric(SM_CYSMICON, Style->pixelMetric(QStyle::PM_SmallIconSize));
    SetMetric(SM_CXICON, Style->pixelMetric(QStyle::PM_LargeIconSize));
    SetMetric(SM_CYICON, Style->pixelMetric(QStyle::PM_LargeIconSize));
    // Qt has a single drag distance, used for both directions. Borders, frames and cursor sizes
    // are not asked of the style and remain classic.
    SetMetric(SM_CXDRAG, QApplication::startDragDistance());
    SetMetric(SM_CYDRAG, QApplication::startDragDistance());
  }
}

}  // namespace platform_detail
