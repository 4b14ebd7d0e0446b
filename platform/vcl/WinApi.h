// The Windows-style calls of the platform: edge, frame-control and focus
// drawing on a device context, the system colours and metrics, window
// timers, the message box and opening an address.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/rtl/System.h"
#include "platform/win/Windows.h"

// ---------------------------------------------------------------------------
// Drawing on a device context (TCanvas::Handle).

// Draws the edge of Rect: an outer and an inner one-pixel border, each raised
// (light on the left and top, dark on the right and bottom) or sunken, on
// the sides that Flags names. BF_MIDDLE fills the inside with the button
// face; BF_ADJUST shrinks Rect by the borders drawn; BF_FLAT and BF_MONO draw
// flat or single-colour borders. Diagonal edges (BF_DIAGONAL) are not drawn:
// the call returns false.
bool DrawEdge(HDC DC, TRect& Rect, unsigned Edge, unsigned Flags);
// Draws a button (DFC_BUTTON: push button, check box, radio button), a
// scroll-bar arrow (DFC_SCROLL) or a caption button (DFC_CAPTION) filling
// Rect, in the state that State names.
bool DrawFrameControl(HDC DC, TRect& Rect, unsigned Type, unsigned State);
// A dotted one-pixel frame drawn by inverting pixels: a second call with the
// same rectangle removes it.
bool DrawFocusRect(HDC DC, const TRect& Rect);
// Fills Rect with Color, a system colour resolved through the table.
int FillRect(HDC DC, const TRect& Rect, TColor Color);

// Destroys an icon handle that no TIcon holds.
bool DestroyIcon(HICON Icon);

// ---------------------------------------------------------------------------
// System colours and metrics, from one table filled from the window style
// at start-up.

// The colour of COLOR_... Index as 0x00BBGGRR; 0 for an unknown index.
DWORD GetSysColor(int Index);
// The metric of SM_... Index; 0 for an unknown index.
int GetSystemMetrics(int Index);

namespace platform_detail {
// Fills the tables from the active style and palette; the application's
// initialisation calls it. Until then the classic values stand.
void InitSystemTables();
}  // namespace platform_detail

// ---------------------------------------------------------------------------
// Windows.

// The window that has the keyboard focus, or nullptr.
HWND GetFocus();
// Asks for Rect (the whole client area when nullptr) of the window to be
// painted. With Erase the paint sends the window WM_ERASEBKGND for the area
// first; without, it sends none for that area (unless the area is asked for
// again with Erase, or the window system exposes it meanwhile).
bool InvalidateRect(HWND Wnd, const TRect* Rect, bool Erase);
// Paints what is invalid of the window now.
bool UpdateWindow(HWND Wnd);
// The styles (GWL_STYLE) or extended styles (GWL_EXSTYLE) that a control's window was made
// with, the latter with WS_EX_ACCEPTFILES while the window accepts dropped files; 0 for another
// index or a window that is no control's.
std::uint32_t GetWindowLong(HWND Wnd, int Index);

// ---------------------------------------------------------------------------
// Window timers. A timer ticks through the event loop, also inside a modal
// loop, until it is killed or its window is destroyed.

using TIMERPROC = void (*)(HWND Wnd, unsigned Msg, std::uintptr_t IDEvent, DWORD Time);

// Starts the timer IDEvent of Wnd, which then receives WM_TIMER with WParam =
// IDEvent every Elapse milliseconds (or, when Proc is given, Proc is called).
// An existing timer of that window and id is restarted. Returns IDEvent
// (a new id when Wnd is nullptr), or 0 when the timer cannot be started.
std::uintptr_t SetTimer(HWND Wnd, std::uintptr_t IDEvent, unsigned Elapse, TIMERPROC Proc);
bool KillTimer(HWND Wnd, std::uintptr_t IDEvent);

// ---------------------------------------------------------------------------
// Message box.

// Shows Text in a box with Caption, the buttons (MB_OK, MB_OKCANCEL,
// MB_YESNO, ...) and the icon (MB_ICONERROR, MB_ICONEXCLAMATION, ...) of
// Flags, and returns the id of the button pressed (IDOK, IDCANCEL, ...).
// It blocks Wnd alone, nothing when Wnd is nullptr (Dialogs.h).
int MessageBox(HWND Wnd, const char* Text, const char* Caption, unsigned Flags);

using TMessageBoxHandler =
    std::function<int(const AnsiString& Text, const AnsiString& Caption, unsigned Flags)>;
// Replaces the box (tests); an empty handler restores it. Returns the
// previous handler.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler Handler);

// ---------------------------------------------------------------------------
// Opening an address.

constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_NOASSOC = 31;

// With the verb "Open" (in any letter case) or none, hands File (a web or
// mail address, or a file) to the desktop's handler for it, never to a
// command shell. Returns a value above 32 on success, else an SE_ERR_ code.
HINSTANCE ShellExecute(HWND Wnd, const char* Verb, const char* File, const char* Parameters,
                       const char* Directory, int ShowCmd);

using TShellOpenHandler = std::function<bool(const AnsiString& Verb, const AnsiString& File)>;
// Replaces the desktop's handler (tests); an empty handler restores it.
// Returns the previous handler.
TShellOpenHandler SetShellOpenHandler(TShellOpenHandler Handler);
