// Windows-style value types, constants and pure functions: rectangles and
// points, messages, colour values and the constants taken by the drawing and
// system calls. Nothing here touches the display; the calls that do are in
// platform/vcl/WinApi.h.
#pragma once

#include <cstdint>

using HDC = struct HDC__*;
using HWND = struct HWND__*;
using HICON = struct HICON__*;
using HINSTANCE = struct HINSTANCE__*;
using BOOL = int;
using UINT = unsigned;
using DWORD = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;

// ---------------------------------------------------------------------------
// Points and rectangles. Right and Bottom are exclusive. An extent or an edge
// that lies beyond the 32-bit range stops at its end instead of wrapping.

// Value, or the nearest int when it lies outside their range.
constexpr int SaturatedInt(std::int64_t Value) {
  // Both comparisons are made in 64 bits, so the cast is reached only by a value that fits.
  // 4000000000 gives 2147483647.
  return Value > INT32_MAX ? INT32_MAX : Value < INT32_MIN ? INT32_MIN : static_cast<int>(Value);
}

// The members default to zero, so TPoint{} is the origin, and equality compares both coordinates.
struct TPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Nothing keeps the edges in order: a rectangle may be inverted, with Right below Left, and stays
// so until a caller changes it. IsRectEmpty treats such a rectangle as empty.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  // One operand is widened before the subtraction, so the difference cannot overflow before it is
  // clamped. No 1 is added because Right is exclusive: edges 10 and 30 give 20. An inverted
  // rectangle gives a negative width, such as -6 for edges 10 and 4.
  int Width() const { return SaturatedInt(std::int64_t{Right} - Left); }
  int Height() const { return SaturatedInt(std::int64_t{Bottom} - Top); }
  TPoint TopLeft() const { return {Left, Top}; }
  // This corner is one past the last pixel in both directions, so PtInRect is false for it.
  TPoint BottomRight() const { return {Right, Bottom}; }
  // Compares the four edges as they stand, so two empty rectangles with different edges are not
  // equal. Use IsRectEmpty to ask about emptiness.
  friend bool operator==(const TRect&, const TRect&) = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

constexpr TPoint Point(int X, int Y) { return {X, Y}; }
// Takes the edges themselves, where Bounds takes a size: Rect(10, 10, 30, 20) is 20 wide and 10
// high, while Bounds(10, 10, 30, 20) reaches to (40, 30).
constexpr TRect Rect(int Left, int Top, int Right, int Bottom) {
  return {Left, Top, Right, Bottom};
}
// The far edges are summed in 64 bits and then clamped, so a rectangle near the end of the range
// comes out smaller than asked for: Bounds(2147483600, 0, 100, 10) has Right = 2147483647 and is
// 47 wide.
constexpr TRect Bounds(int Left, int Top, int Width, int Height) {
  return {Left, Top, SaturatedInt(std::int64_t{Left} + Width),
          SaturatedInt(std::int64_t{Top} + Height)};
}

// Number * Numerator / Denominator with a 64-bit product, rounded to nearest
// (halves away from zero). A zero denominator or a result that does not fit
// in 32 bits gives -1.
int MulDiv(int Number, int Numerator, int Denominator);

// True when P lies in R; the right and bottom edges are outside.
bool PtInRect(const TRect& R, const TPoint& P);
// True when either extent is zero or negative, so a rectangle with width but no height is empty as
// well.
bool IsRectEmpty(const TRect& R);
// Compares edge by edge, like operator==; two different empty rectangles are unequal.
bool EqualRect(const TRect& A, const TRect& B);
// The smallest rectangle holding both; an empty one contributes nothing.
// Returns false (and Dest = (0, 0, 0, 0)) when both are empty.
bool UnionRect(TRect& Dest, const TRect& A, const TRect& B);
// Returns false (and Dest = (0, 0, 0, 0)) when they do not overlap.
bool IntersectRect(TRect& Dest, const TRect& A, const TRect& B);
// Adds DX to both vertical edges and DY to both horizontal ones, changing R in place; a negative
// value moves it left or up.
bool OffsetRect(TRect& R, int DX, int DY);
// Moves each of the four edges outwards, so the width grows by 2 * DX and the height by 2 * DY.
// Negative values shrink: (0, 0, 10, 10) by -2, -2 becomes (2, 2, 8, 8). Shrinking by more than
// half the size leaves an inverted rectangle, which is not reset to zero.
bool InflateRect(TRect& R, int DX, int DY);
// Stores the edges as given, without putting them in order; the result is always true.
bool SetRect(TRect& R, int Left, int Top, int Right, int Bottom);
bool SetRectEmpty(TRect& R);

// ---------------------------------------------------------------------------
// Messages.

struct TMessage {
  // The parameters are as wide as a pointer, so a message can carry a handle, as WM_DROPFILES
  // does.
  unsigned Msg = 0;
  // Signed here, although WPARAM is unsigned: a value with its top bit set reads as negative, so
  // convert it back before comparing or shifting it.
  std::intptr_t WParam = 0;
  std::intptr_t LParam = 0;
  // Starts at 0, so that is the answer left in the message when no handler sets one; for
  // WM_GETDLGCODE it means that no flag is set.
  std::intptr_t Result = 0;
};

// The WM_ values are the standard Win32 message numbers, so they must not be renumbered to close
// the gaps.
constexpr unsigned WM_NULL = 0x0000;
constexpr unsigned WM_CREATE = 0x0001;
constexpr unsigned WM_DESTROY = 0x0002;
constexpr unsigned WM_MOVE = 0x0003;
constexpr unsigned WM_SIZE = 0x0005;
constexpr unsigned WM_ACTIVATE = 0x0006;
constexpr unsigned WM_SETFOCUS = 0x0007;
constexpr unsigned WM_KILLFOCUS = 0x0008;
constexpr unsigned WM_ENABLE = 0x000A;
constexpr unsigned WM_SETTEXT = 0x000C;
constexpr unsigned WM_GETTEXT = 0x000D;
constexpr unsigned WM_PAINT = 0x000F;
constexpr unsigned WM_CLOSE = 0x0010;
constexpr unsigned WM_ERASEBKGND = 0x0014;
constexpr unsigned WM_SHOWWINDOW = 0x0018;
constexpr unsigned WM_SETCURSOR = 0x0020;
constexpr unsigned WM_SETFONT = 0x0030;
constexpr unsigned WM_GETDLGCODE = 0x0087;
constexpr unsigned WM_KEYDOWN = 0x0100;
constexpr unsigned WM_KEYUP = 0x0101;
// Carries a character, whereas WM_KEYDOWN and WM_KEYUP carry a virtual key code. The two number
// ranges overlap: 0x25 is VK_LEFT as a key and '%' as a character.
constexpr unsigned WM_CHAR = 0x0102;
constexpr unsigned WM_SYSKEYDOWN = 0x0104;
constexpr unsigned WM_SYSKEYUP = 0x0105;
constexpr unsigned WM_SYSCHAR = 0x0106;
constexpr unsigned WM_COMMAND = 0x0111;
constexpr unsigned WM_TIMER = 0x0113;
constexpr unsigned WM_HSCROLL = 0x0114;
constexpr unsigned WM_VSCROLL = 0x0115;
constexpr unsigned WM_MOUSEMOVE = 0x0200;
constexpr unsigned WM_LBUTTONDOWN = 0x0201;
constexpr unsigned WM_LBUTTONUP = 0x0202;
constexpr unsigned WM_LBUTTONDBLCLK = 0x0203;
constexpr unsigned WM_RBUTTONDOWN = 0x0204;
constexpr unsigned WM_RBUTTONUP = 0x0205;
constexpr unsigned WM_RBUTTONDBLCLK = 0x0206;
constexpr unsigned WM_MBUTTONDOWN = 0x0207;
constexpr unsigned WM_MBUTTONUP = 0x0208;
constexpr unsigned WM_MBUTTONDBLCLK = 0x0209;
constexpr unsigned WM_MOUSEWHEEL = 0x020A;
constexpr unsigned WM_CANCELMODE = 0x001F;
constexpr unsigned WM_CAPTURECHANGED = 0x0215;
// WParam: the HDROP of the files dropped on the window (ShellApi.h).
constexpr unsigned WM_DROPFILES = 0x0233;
// By Win32 convention, numbers below this belong to the system and a window class may define its
// own from here on.
constexpr unsigned WM_USER = 0x0400;

// The CM_ messages are numbered as offsets from this base, 0 to 55, so the last one listed,
// CM_CHANGED, is 0xB037. They lie well above the WM_ numbers in this list, so one dispatch on Msg
// can tell both families apart. A new one needs an offset not yet taken.
constexpr unsigned CM_BASE = 0xB000;
constexpr unsigned CM_ACTIVATE = CM_BASE + 0;
constexpr unsigned CM_DEACTIVATE = CM_BASE + 1;
constexpr unsigned CM_GOTFOCUS = CM_BASE + 2;
constexpr unsigned CM_LOSTFOCUS = CM_BASE + 3;
constexpr unsigned CM_CANCELMODE = CM_BASE + 4;
constexpr unsigned CM_DIALOGKEY = CM_BASE + 5;
constexpr unsigned CM_DIALOGCHAR = CM_BASE + 6;
constexpr unsigned CM_FOCUSCHANGED = CM_BASE + 7;
constexpr unsigned CM_PARENTFONTCHANGED = CM_BASE + 8;
constexpr unsigned CM_PARENTCOLORCHANGED = CM_BASE + 9;
constexpr unsigned CM_HITTEST = CM_BASE + 10;
constexpr unsigned CM_VISIBLECHANGED = CM_BASE + 11;
constexpr unsigned CM_ENABLEDCHANGED = CM_BASE + 12;
constexpr unsigned CM_COLORCHANGED = CM_BASE + 13;
constexpr unsigned CM_FONTCHANGED = CM_BASE + 14;
constexpr unsigned CM_CURSORCHANGED = CM_BASE + 15;
constexpr unsigned CM_CTL3DCHANGED = CM_BASE + 16;
constexpr unsigned CM_PARENTCTL3DCHANGED = CM_BASE + 17;
constexpr unsigned CM_TEXTCHANGED = CM_BASE + 18;
constexpr unsigned CM_MOUSEENTER = CM_BASE + 19;
constexpr unsigned CM_MOUSELEAVE = CM_BASE + 20;
constexpr unsigned CM_MENUCHANGED = CM_BASE + 21;
constexpr unsigned CM_APPKEYDOWN = CM_BASE + 22;
constexpr unsigned CM_APPSYSCOMMAND = CM_BASE + 23;
constexpr unsigned CM_BUTTONPRESSED = CM_BASE + 24;
constexpr unsigned CM_SHOWINGCHANGED = CM_BASE + 25;
constexpr unsigned CM_ENTER = CM_BASE + 26;
constexpr unsigned CM_EXIT = CM_BASE + 27;
constexpr unsigned CM_DESIGNHITTEST = CM_BASE + 28;
constexpr unsigned CM_ICONCHANGED = CM_BASE + 29;
constexpr unsigned CM_WANTSPECIALKEY = CM_BASE + 30;
constexpr unsigned CM_INVOKEHELP = CM_BASE + 31;
constexpr unsigned CM_WINDOWHOOK = CM_BASE + 32;
constexpr unsigned CM_RELEASE = CM_BASE + 33;
constexpr unsigned CM_SHOWHINTCHANGED = CM_BASE + 34;
constexpr unsigned CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
constexpr unsigned CM_SYSCOLORCHANGE = CM_BASE + 36;
constexpr unsigned CM_WININICHANGE = CM_BASE + 37;
constexpr unsigned CM_FONTCHANGE = CM_BASE + 38;
constexpr unsigned CM_TIMECHANGE = CM_BASE + 39;
constexpr unsigned CM_TABSTOPCHANGED = CM_BASE + 40;
constexpr unsigned CM_UIACTIVATE = CM_BASE + 41;
constexpr unsigned CM_UIDEACTIVATE = CM_BASE + 42;
constexpr unsigned CM_DOCWINDOWACTIVATE = CM_BASE + 43;
constexpr unsigned CM_CONTROLLISTCHANGE = CM_BASE + 44;
constexpr unsigned CM_GETDATALINK = CM_BASE + 45;
constexpr unsigned CM_CHILDKEY = CM_BASE + 46;
constexpr unsigned CM_DRAG = CM_BASE + 47;
constexpr unsigned CM_HINTSHOW = CM_BASE + 48;
constexpr unsigned CM_DIALOGHANDLE = CM_BASE + 49;
constexpr unsigned CM_ISTOOLCONTROL = CM_BASE + 50;
constexpr unsigned CM_RECREATEWND = CM_BASE + 51;
constexpr unsigned CM_INVALIDATE = CM_BASE + 52;
constexpr unsigned CM_SYSFONTCHANGED = CM_BASE + 53;
constexpr unsigned CM_CONTROLCHANGE = CM_BASE + 54;
constexpr unsigned CM_CHANGED = CM_BASE + 55;

// Answers to WM_GETDLGCODE.
constexpr unsigned DLGC_WANTARROWS = 0x0001;
// The answers are bits to be combined with |, so test for one with & and not with ==.
constexpr unsigned DLGC_WANTTAB = 0x0002;
// Shares its bit with DLGC_WANTMESSAGE, so a receiver cannot tell which of the two was meant, and
// a switch cannot have a case for both.
constexpr unsigned DLGC_WANTALLKEYS = 0x0004;
constexpr unsigned DLGC_WANTMESSAGE = 0x0004;
constexpr unsigned DLGC_HASSETSEL = 0x0008;
constexpr unsigned DLGC_DEFPUSHBUTTON = 0x0010;
constexpr unsigned DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr unsigned DLGC_RADIOBUTTON = 0x0040;
constexpr unsigned DLGC_WANTCHARS = 0x0080;
constexpr unsigned DLGC_STATIC = 0x0100;
constexpr unsigned DLGC_BUTTON = 0x2000;

// Mouse-key flags in the WParam of mouse messages.
constexpr unsigned MK_LBUTTON = 0x0001;
// Several of these can be set at once: a drag with the left button and Shift held gives 0x0005.
constexpr unsigned MK_RBUTTON = 0x0002;
constexpr unsigned MK_SHIFT = 0x0004;
constexpr unsigned MK_CONTROL = 0x0008;
constexpr unsigned MK_MBUTTON = 0x0010;

// Virtual key codes.
constexpr unsigned short VK_BACK = 0x08;
constexpr unsigned short VK_TAB = 0x09;
constexpr unsigned short VK_RETURN = 0x0D;
constexpr unsigned short VK_SHIFT = 0x10;
constexpr unsigned short VK_CONTROL = 0x11;
// The Alt key, in Win32 terms.
constexpr unsigned short VK_MENU = 0x12;
constexpr unsigned short VK_ESCAPE = 0x1B;
constexpr unsigned short VK_SPACE = 0x20;
// VK_PRIOR and VK_NEXT are Page Up and Page Down.
constexpr unsigned short VK_PRIOR = 0x21;
constexpr unsigned short VK_NEXT = 0x22;
constexpr unsigned short VK_END = 0x23;
constexpr unsigned short VK_HOME = 0x24;
// The four arrow codes are consecutive, in the order left, up, right, down, so a range check from
// VK_LEFT to VK_DOWN catches exactly the arrows.
constexpr unsigned short VK_LEFT = 0x25;
constexpr unsigned short VK_UP = 0x26;
constexpr unsigned short VK_RIGHT = 0x27;
constexpr unsigned short VK_DOWN = 0x28;
constexpr unsigned short VK_INSERT = 0x2D;
constexpr unsigned short VK_DELETE = 0x2E;
// The function keys follow one another in Win32, so F5 is VK_F1 + 4 = 0x74.
constexpr unsigned short VK_F1 = 0x70;

// Window styles that controls ask for in CreateParams.
// WS_EX_ACCEPTFILES: the window takes files dropped on it (DragAcceptFiles, ShellApi.h).
constexpr std::uint32_t WS_EX_ACCEPTFILES = 0x00000010;
constexpr std::uint32_t WS_EX_TRANSPARENT = 0x00000020;
constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x00000200;
// From here on these are ordinary styles, which belong to the GWL_STYLE word; the WS_EX_ values
// above belong to the GWL_EXSTYLE word. Both have the same C++ type, so the compiler does not
// notice a bit put into the wrong word.
constexpr std::uint32_t WS_TABSTOP = 0x00010000;
constexpr std::uint32_t WS_VISIBLE = 0x10000000;
constexpr std::uint32_t WS_CHILD = 0x40000000;
constexpr std::uint32_t WS_CLIPCHILDREN = 0x02000000;
constexpr std::uint32_t WS_CLIPSIBLINGS = 0x04000000;
constexpr std::uint32_t WS_BORDER = 0x00800000;
constexpr std::uint32_t WS_HSCROLL = 0x00100000;
constexpr std::uint32_t WS_VSCROLL = 0x00200000;

// What GetWindowLong reads.
constexpr int GWL_STYLE = -16;
// Both selectors are negative, as in Win32, so they are not positions in an array.
constexpr int GWL_EXSTYLE = -20;

// ---------------------------------------------------------------------------
// Colours. A plain colour is 0x00BBGGRR; a system colour is 0x80000000 plus
// the index of a system colour (COLOR_...).

constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
// Shares its index with COLOR_BACKGROUND. The 3D and HILIGHT names further down are aliases of the
// same kind, and two aliases cannot both be case labels in one switch.
constexpr int COLOR_DESKTOP = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_3DFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_3DSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_BTNHILIGHT = 20;
constexpr int COLOR_3DHIGHLIGHT = 20;
constexpr int COLOR_3DHILIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
// Index 25 has no name here, so the indices are not contiguous and a table over them has an entry
// without a constant.
constexpr int COLOR_HOTLIGHT = 26;
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
constexpr int COLOR_MENUHILIGHT = 29;
constexpr int COLOR_MENUBAR = 30;
// One more than the highest index, which makes it the size of an array indexed by COLOR_ values.
// It counts the unnamed index 25 and must grow if a higher index is added.
constexpr int COLOR_COUNT = 31;

// The top bit marks a system colour. The cast makes the value fit the signed type beneath TColor,
// so system colours are negative numbers there.
constexpr std::int32_t SystemColorBase = static_cast<std::int32_t>(0x80000000u);

// The fixed underlying type lets a TColor hold any 32-bit value, not just the named ones, so a
// computed colour can be cast to it. Red is in the low byte: clRed is 0x0000FF and clBlue is
// 0xFF0000, the reverse of the order used in HTML.
enum TColor : std::int32_t {
  clBlack = 0x000000,
  clMaroon = 0x000080,
  clGreen = 0x008000,
  clOlive = 0x008080,
  clNavy = 0x800000,
  clPurple = 0x800080,
  clTeal = 0x808000,
  clGray = 0x808080,
  clSilver = 0xC0C0C0,
  clRed = 0x0000FF,
  clLime = 0x00FF00,
  clYellow = 0x00FFFF,
  clBlue = 0xFF0000,
  clFuchsia = 0xFF00FF,
  clAqua = 0xFFFF00,
  // Has the same value as clSilver, as clDkGray has the same value as clGray, so turning a value
  // back into a name cannot tell them apart.
  clLtGray = 0xC0C0C0,
  clDkGray = 0x808080,
  clWhite = 0xFFFFFF,
  clMoneyGreen = 0xC0DCC0,
  clSkyBlue = 0xF0CAA6,
  clCream = 0xF0FBFF,
  clMedGray = 0xA4A0A0,

  // From here on a value names a table entry and not a colour: clBtnFace is 0x8000000F, index 15.
  // It has to go through ColorToRGB before its channels mean anything.
  clScrollBar = SystemColorBase | COLOR_SCROLLBAR,
  clBackground = SystemColorBase | COLOR_BACKGROUND,
  clActiveCaption = SystemColorBase | COLOR_ACTIVECAPTION,
  clInactiveCaption = SystemColorBase | COLOR_INACTIVECAPTION,
  clMenu = SystemColorBase | COLOR_MENU,
  clWindow = SystemColorBase | COLOR_WINDOW,
  clWindowFrame = SystemColorBase | COLOR_WINDOWFRAME,
  clMenuText = SystemColorBase | COLOR_MENUTEXT,
  clWindowText = SystemColorBase | COLOR_WINDOWTEXT,
  clCaptionText = SystemColorBase | COLOR_CAPTIONTEXT,
  clActiveBorder = SystemColorBase | COLOR_ACTIVEBORDER,
  clInactiveBorder = SystemColorBase | COLOR_INACTIVEBORDER,
  clAppWorkSpace = SystemColorBase | COLOR_APPWORKSPACE,
  clHighlight = SystemColorBase | COLOR_HIGHLIGHT,
  clHighlightText = SystemColorBase | COLOR_HIGHLIGHTTEXT,
  clBtnFace = SystemColorBase | COLOR_BTNFACE,
  clBtnShadow = SystemColorBase | COLOR_BTNSHADOW,
  clGrayText = SystemColorBase | COLOR_GRAYTEXT,
  clBtnText = SystemColorBase | COLOR_BTNTEXT,
  clInactiveCaptionText = SystemColorBase | COLOR_INACTIVECAPTIONTEXT,
  clBtnHighlight = SystemColorBase | COLOR_BTNHIGHLIGHT,
  cl3DDkShadow = SystemColorBase | COLOR_3DDKSHADOW,
  cl3DLight = SystemColorBase | COLOR_3DLIGHT,
  clInfoText = SystemColorBase | COLOR_INFOTEXT,
  clInfoBk = SystemColorBase | COLOR_INFOBK,
  clHotLight = SystemColorBase | COLOR_HOTLIGHT,
  clGradientActiveCaption = SystemColorBase | COLOR_GRADIENTACTIVECAPTION,
  clGradientInactiveCaption = SystemColorBase | COLOR_GRADIENTINACTIVECAPTION,
  clMenuHighlight = SystemColorBase | COLOR_MENUHILIGHT,
  clMenuBar = SystemColorBase | COLOR_MENUBAR,

  // clNone and clDefault are markers and neither plain nor system colours: their top bytes are
  // 0x1F and 0x20, so IsSystemColor is false for both. Test for them before treating a value as
  // plain, because their low 24 bits would read as white and black.
  clNone = 0x1FFFFFFF,
  clDefault = 0x20000000,
};

// The whole top byte must be 0x80, so testing for a negative value is not the same. The conversion
// to unsigned keeps the sign out of the masking. The index itself is not checked: 0x800000FF
// passes although it is beyond COLOR_COUNT.
constexpr bool IsSystemColor(TColor Color) {
  return (static_cast<std::uint32_t>(Color) & 0xFF000000u) == 0x80000000u;
}
// Meaningful only after IsSystemColor has returned true, since a plain colour gives its red byte:
// clRed would give 255. The result can be 0 to 255, so check it against COLOR_COUNT before
// indexing an array with it.
constexpr int SystemColorIndex(TColor Color) {
  return static_cast<int>(static_cast<std::uint32_t>(Color) & 0xFFu);
}

// Each channel is cut to its low 8 bits and not clamped, so 256 becomes 0 and 300 becomes 44.
// RGB(255, 128, 0) is 0x000080FF. The top byte stays 0, so the result is never taken for a system
// colour.
constexpr COLORREF RGB(int R, int G, int B) {
  return static_cast<COLORREF>((R & 0xFF) | ((G & 0xFF) << 8) | ((B & 0xFF) << 16));
}
// The three getters undo RGB and ignore the top byte. Resolve a system colour first: for clBtnFace
// this one would return the index, 15, as the red value.
constexpr int GetRValue(COLORREF C) { return static_cast<int>(C & 0xFF); }
constexpr int GetGValue(COLORREF C) { return static_cast<int>((C >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF C) { return static_cast<int>((C >> 16) & 0xFF); }

// The plain colour of Color; a system colour is looked up in the platform's
// table of system colours (see GetSysColor).
TColor ColorToRGB(TColor Color);

// ---------------------------------------------------------------------------
// System metrics (GetSystemMetrics).

constexpr int SM_CXSCREEN = 0;
// In these names CX stands for a horizontal measure and CY for a vertical one.
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
// Another name for SM_CXDLGFRAME; the CY pair and the SIZEFRAME names repeat their indices in the
// same way.
constexpr int SM_CXFIXEDFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYFIXEDFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYKANJIWINDOW = 18;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_DEBUG = 22;
constexpr int SM_SWAPBUTTON = 23;
// The numbers jump from 23 to 28 and again further down because they are the Win32 indices; keep
// the gaps.
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CXSIZEFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CYSIZEFRAME = 33;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXICONSPACING = 38;
constexpr int SM_CYICONSPACING = 39;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CYSMCAPTION = 51;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
constexpr int SM_CXMENUCHECK = 71;
constexpr int SM_CYMENUCHECK = 72;
constexpr int SM_CXFOCUSBORDER = 83;
constexpr int SM_CYFOCUSBORDER = 84;
// An upper bound for the indices and not the number of names: the highest one above is 84. A new
// metric has to stay below it, or this has to be raised as well.
constexpr int SM_METRIC_COUNT = 100;

// ---------------------------------------------------------------------------
// DrawEdge: borders, edges and flags.

constexpr unsigned BDR_RAISEDOUTER = 0x0001;
// Raised and sunken are separate bits for each border, so an edge value picks one of the two for
// the outer border and one for the inner.
constexpr unsigned BDR_SUNKENOUTER = 0x0002;
constexpr unsigned BDR_RAISEDINNER = 0x0004;
constexpr unsigned BDR_SUNKENINNER = 0x0008;
// Masks: Edge & BDR_OUTER is zero when no outer border is asked for, and BDR_INNER does the same
// for the inner one.
constexpr unsigned BDR_OUTER = BDR_RAISEDOUTER | BDR_SUNKENOUTER;
constexpr unsigned BDR_INNER = BDR_RAISEDINNER | BDR_SUNKENINNER;
constexpr unsigned BDR_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr unsigned BDR_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;

constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
// The mixed pairs give the two line-like edges: etched is sunken outside and raised inside
// (0x0006), a groove, and bump is the opposite (0x0009), a ridge.
constexpr unsigned EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr unsigned EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;

constexpr unsigned BF_LEFT = 0x0001;
constexpr unsigned BF_TOP = 0x0002;
constexpr unsigned BF_RIGHT = 0x0004;
constexpr unsigned BF_BOTTOM = 0x0008;
constexpr unsigned BF_TOPLEFT = BF_TOP | BF_LEFT;
constexpr unsigned BF_TOPRIGHT = BF_TOP | BF_RIGHT;
constexpr unsigned BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT;
constexpr unsigned BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
// All four sides, 0x000F.
constexpr unsigned BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr unsigned BF_DIAGONAL = 0x0010;
// The diagonal names reuse the side bits to say where the line ends, so this one, 0x0016, also
// matches a test for BF_TOP or BF_RIGHT. Look at BF_DIAGONAL before reading the side bits as
// sides.
constexpr unsigned BF_DIAGONAL_ENDTOPRIGHT = BF_DIAGONAL | BF_TOP | BF_RIGHT;
constexpr unsigned BF_DIAGONAL_ENDTOPLEFT = BF_DIAGONAL | BF_TOP | BF_LEFT;
constexpr unsigned BF_DIAGONAL_ENDBOTTOMLEFT = BF_DIAGONAL | BF_BOTTOM | BF_LEFT;
constexpr unsigned BF_DIAGONAL_ENDBOTTOMRIGHT = BF_DIAGONAL | BF_BOTTOM | BF_RIGHT;
// The options from here on use bits apart from the sides and can be added to them: BF_RECT |
// BF_MIDDLE | BF_ADJUST is 0x280F.
constexpr unsigned BF_MIDDLE = 0x0800;
constexpr unsigned BF_SOFT = 0x1000;
constexpr unsigned BF_ADJUST = 0x2000;
constexpr unsigned BF_FLAT = 0x4000;
constexpr unsigned BF_MONO = 0x8000;

// ---------------------------------------------------------------------------
// DrawFrameControl: types and states.

constexpr unsigned DFC_CAPTION = 1;
// The types are plain numbers and not flags: DFC_SCROLL, 3, has the bits of both DFC_CAPTION and
// DFC_MENU. Compare them with ==.
constexpr unsigned DFC_MENU = 2;
constexpr unsigned DFC_SCROLL = 3;
constexpr unsigned DFC_BUTTON = 4;
constexpr unsigned DFC_POPUPMENU = 5;

// The low bits of State depend on the control type: 0x0001 is a minimise button for DFC_CAPTION, a
// tick for DFC_MENU and a down arrow for DFC_SCROLL. Read them only once Type is known.
constexpr unsigned DFCS_CAPTIONCLOSE = 0x0000;
constexpr unsigned DFCS_CAPTIONMIN = 0x0001;
constexpr unsigned DFCS_CAPTIONMAX = 0x0002;
// Equals DFCS_CAPTIONMIN | DFCS_CAPTIONMAX, so a bit test for either would match it; compare the
// whole low part.
constexpr unsigned DFCS_CAPTIONRESTORE = 0x0003;
constexpr unsigned DFCS_CAPTIONHELP = 0x0004;

constexpr unsigned DFCS_MENUARROW = 0x0000;
constexpr unsigned DFCS_MENUCHECK = 0x0001;
constexpr unsigned DFCS_MENUBULLET = 0x0002;
constexpr unsigned DFCS_MENUARROWRIGHT = 0x0004;

// Zero, so a scroll State without a low bit means the up arrow.
constexpr unsigned DFCS_SCROLLUP = 0x0000;
constexpr unsigned DFCS_SCROLLDOWN = 0x0001;
constexpr unsigned DFCS_SCROLLLEFT = 0x0002;
constexpr unsigned DFCS_SCROLLRIGHT = 0x0003;
// Contains the bit of DFCS_SCROLLDOWN, so test for the combo box value before the plain down
// arrow.
constexpr unsigned DFCS_SCROLLCOMBOBOX = 0x0005;
constexpr unsigned DFCS_SCROLLSIZEGRIP = 0x0008;
constexpr unsigned DFCS_SCROLLSIZEGRIPRIGHT = 0x0010;

// Zero, so a check box cannot be found with &; it is what remains when none of the other button
// kinds below is set.
constexpr unsigned DFCS_BUTTONCHECK = 0x0000;
constexpr unsigned DFCS_BUTTONRADIOIMAGE = 0x0001;
constexpr unsigned DFCS_BUTTONRADIOMASK = 0x0002;
constexpr unsigned DFCS_BUTTONRADIO = 0x0004;
constexpr unsigned DFCS_BUTTON3STATE = 0x0008;
constexpr unsigned DFCS_BUTTONPUSH = 0x0010;

// The states from here on lie above the kind bits of the types and are combined with them: a
// pressed push button is DFCS_BUTTONPUSH | DFCS_PUSHED = 0x0210.
constexpr unsigned DFCS_INACTIVE = 0x0100;
constexpr unsigned DFCS_PUSHED = 0x0200;
constexpr unsigned DFCS_CHECKED = 0x0400;
constexpr unsigned DFCS_TRANSPARENT = 0x0800;
constexpr unsigned DFCS_HOT = 0x1000;
// This bit, DFCS_FLAT and DFCS_MONO have the same values as BF_ADJUST, BF_FLAT and BF_MONO, so
// DrawEdge's flags and these states agree on them.
constexpr unsigned DFCS_ADJUSTRECT = 0x2000;
constexpr unsigned DFCS_FLAT = 0x4000;
constexpr unsigned DFCS_MONO = 0x8000;

// ---------------------------------------------------------------------------
// Showing windows, message boxes and their answers.

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
// The same value as SW_SHOWNORMAL.
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;

// Message-box flags are packed in groups of four bits: buttons lowest, then icon, default button
// and modality, one value from each joined with |. MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 is
// 0x0134, which the masks split into 0x04, 0x30 and 0x100.
constexpr unsigned MB_OK = 0x00000000;
constexpr unsigned MB_OKCANCEL = 0x00000001;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x00000002;
constexpr unsigned MB_YESNOCANCEL = 0x00000003;
constexpr unsigned MB_YESNO = 0x00000004;
constexpr unsigned MB_RETRYCANCEL = 0x00000005;
// Mask first and then compare: the button sets are numbers, and MB_YESNOCANCEL, 3, contains the
// bits of both MB_OKCANCEL and MB_ABORTRETRYIGNORE.
constexpr unsigned MB_TYPEMASK = 0x0000000F;
constexpr unsigned MB_ICONHAND = 0x00000010;
constexpr unsigned MB_ICONERROR = 0x00000010;
constexpr unsigned MB_ICONSTOP = 0x00000010;
constexpr unsigned MB_ICONQUESTION = 0x00000020;
// Has the bits of both MB_ICONHAND and MB_ICONQUESTION, so an icon too must be compared after
// applying MB_ICONMASK.
constexpr unsigned MB_ICONEXCLAMATION = 0x00000030;
constexpr unsigned MB_ICONWARNING = 0x00000030;
constexpr unsigned MB_ICONASTERISK = 0x00000040;
constexpr unsigned MB_ICONINFORMATION = 0x00000040;
constexpr unsigned MB_ICONMASK = 0x000000F0;
// Zero, so the first button is the default when the caller names none.
constexpr unsigned MB_DEFBUTTON1 = 0x00000000;
constexpr unsigned MB_DEFBUTTON2 = 0x00000100;
constexpr unsigned MB_DEFBUTTON3 = 0x00000200;
constexpr unsigned MB_DEFMASK = 0x00000F00;
// Zero as well, and so what a caller gets by naming no modality; this group lies outside all three
// masks.
constexpr unsigned MB_APPLMODAL = 0x00000000;
constexpr unsigned MB_SYSTEMMODAL = 0x00001000;
constexpr unsigned MB_TASKMODAL = 0x00002000;

// The answers start at 1, so none of them is zero or false: IDNO is 7, and a result has to be
// compared with the id wanted and not used as a condition.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
