#pragma once
// The types of the control hierarchy (Controls.h): alignment and anchors, bevels and borders,
// cursors, control styles, the styles a window is made with, modal results, the events of the
// mouse wheel and of dragging and docking, input method modes and scroll codes.

#include <cstdint>

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"
#include "platform/win/Windows.h"

class TWinControl;
class TCustomForm;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
using TAlignSet = TSet<TAlign>;

enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// Border styles of forms; panels use bsNone and bsSingle of the same type.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

enum TDragMode { dmManual, dmAutomatic };
enum TDragKind { dkDrag, dkDock };

enum TCursor : int16_t {
  crDefault = 0,
  crNone = -1,
  crArrow = -2,
  crCross = -3,
  crIBeam = -4,
  crSizeNESW = -6,
  crSizeNS = -7,
  crSizeNWSE = -8,
  crSizeWE = -9,
  crUpArrow = -10,
  crHourGlass = -11,
  crDrag = -12,
  crNoDrop = -13,
  crHSplit = -14,
  crVSplit = -15,
  crMultiDrag = -16,
  crSQLWait = -17,
  crNo = -18,
  crAppStart = -19,
  crHelp = -20,
  crHandPoint = -21,
  crSizeAll = -22,
  crSize = -22,
};

enum TControlStyleFlag {
  csAcceptsControls,
  csCaptureMouse,
  csClickEvents,
  csFramed,
  csSetCaption,
  csOpaque,
  csDoubleClicks,
  csFixedWidth,
  csFixedHeight,
  csNoDesignVisible,
  csReplicatable,
  csNoStdEvents,
};
using TControlStyle = TSet<TControlStyleFlag>;

// The styles a windowed control's window is created with; CreateParams fills them from the
// control's state, and the window is made from them:
//   WS_TABSTOP          the control takes part in Tab navigation (TabStop);
//   WS_BORDER           the platform draws a one-pixel frame around the window;
//   WS_EX_CLIENTEDGE    the platform draws a sunken three-dimensional edge instead;
//   WS_EX_TRANSPARENT   the parent's painting and the siblings beneath show through wherever
//                       the control paints nothing, and it is painted after them; without it
//                       the window covers what lies behind it (unless its Color is clNone).
struct TCreateParams {
  uint32_t Style = 0;
  uint32_t ExStyle = 0;
};

using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;

using TMouseWheelEvent = TEvent<TObject*, TShiftState, int, TPoint, bool&>;
using TMouseWheelUpDownEvent = TEvent<TObject*, TShiftState, TPoint, bool&>;

// Drag and dock: the events are stored with layouts; the platform starts no drag itself.
class TControl;
class TDragObject;
class TDragDockObject;
class TPopupMenu;
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using TStartDragEvent = TEvent<TObject*, TDragObject*&>;
using TDragOverEvent = TEvent<TObject*, TObject*, int, int, TDragState, bool&>;
using TDragDropEvent = TEvent<TObject*, TObject*, int, int>;
using TEndDragEvent = TEvent<TObject*, TObject*, int, int>;
using TStartDockEvent = TEvent<TObject*, TDragDockObject*&>;
using TDockOverEvent = TEvent<TObject*, TDragDockObject*, int, int, TDragState, bool&>;
using TDockDropEvent = TEvent<TObject*, TDragDockObject*, int, int>;
using TGetSiteInfoEvent = TEvent<TObject*, TControl*, TRect&, TPoint, bool&>;
using TUnDockEvent = TEvent<TObject*, TControl*, TWinControl*, bool&>;
// A right click or the menu key asks for a context menu at MousePos (client coordinates;
// (-1, -1) from the keyboard); a handler that shows its own sets Handled.
using TContextPopupEvent = TEvent<TObject*, TPoint, bool&>;

// The context number of a control's help topic; 0 for none.
using THelpContext = int;

// How the input method editor is set while a windowed control has the focus. Stored with
// layouts; this platform leaves the input method to the window system.
enum TImeMode {
  imDisable,
  imClose,
  imOpen,
  imDontCare,
  imSAlpha,
  imAlpha,
  imHira,
  imSKata,
  imKata,
  imChinese,
  imSHanguel,
  imHanguel
};
// The name of an input method editor; empty for the system's choice.
using TImeName = AnsiString;

// Scroll bars: the orientation, and the step that a scroll event reports. "Up" is towards the
// start: the left end of a horizontal bar, the top of a vertical one.
enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};

namespace platform_detail {
class TControlWidgetAccess;

// What a control's anchors keep along one axis (across or down): the control's start and extent
// as the program asked for them (an extent may be below 0, see TControl::SetBounds) and the
// parent's client extent when they were taken.
struct TAnchorSpan {
  int Start = 0;
  int Extent = 0;
  int ParentExtent = 0;
  // False while the reference waits for the parent to have a size (see UpdateAnchorRules).
  bool Taken = false;
  // The parent's client extent the control was last placed for; -1 before the first time.
  int PlacedFor = -1;
};
}  // namespace platform_detail
