#pragma once
// Hooks for tests of windowed behaviour: input delivered the way the window system delivers
// it, a window painted into a bitmap, what assistive technology reads, and the system colours
// and metrics set entry by entry. They need no window-system header, so that tests drive
// controls through the platform's own types. They are the library gleaner_platform_testing,
// which the tests, the benchmarks and the reference's picture tool link and which is never
// installed.

#include <functional>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"

namespace platform_detail {

enum class TMouseAction { Move, Press, Release, DoubleClick, Leave };

// A mouse event at (X, Y) in Control's client coordinates. It goes to the window under that
// point or, while a button is held, to the window that holds the pointer, as on screen
// (Leave: the pointer left the window under that point). The control's form must be shown.
void SendMouse(TControl* Control, TMouseAction Action, int X, int Y, TMouseButton Button = mbLeft,
               TShiftState Shift = {});

// A turn of the wheel by Delta (120 a notch, away from the user positive) with the pointer at
// (X, Y) in Control's client coordinates, to the window under that point.
void SendWheel(TControl* Control, int X, int Y, int Delta, TShiftState Shift = {});

// What a drag source is told of its drop: refused, or the files copied, linked or moved.
enum class TDropAnswer { Refused, Copy, Link, Move };
// A drag that carries UriList (text/uri-list, as a file manager gives it) brought to (X, Y) in
// Control's client coordinates and, where it is taken, dropped there, as the window system
// delivers them: to the window under the point, or the nearest one holding it that takes drops.
// The source offers to copy, move or link the files, or with MoveOnly only to move them.
// Messages that the drop posts come with the next ProcessEvents.
TDropAnswer SendFileDrop(TControl* Control, int X, int Y, const AnsiString& UriList,
                         bool MoveOnly = false);

// A key press and release, delivered to the window that has the keyboard focus (or to the
// active form). Char is the character that the key types, 0 for none.
void SendKey(unsigned short Key, TShiftState Shift = {}, char Char = 0);
// Types Text, a key press for each character: a letter as the key of its capital, a line
// break as Enter, any other character as the key of its own code.
void SendText(const AnsiString& Text);

// An input method's event, delivered to the window that has the keyboard focus: Preedit is
// the text being composed (shown, not yet typed), Commit the text it types.
void SendInputMethod(const AnsiString& Preedit, const AnsiString& Commit);

// Paints Control's window, as a paint on screen does (through its Dispatch), into Into, which
// takes the window's size; pixels that the paint leaves alone have the colour Background.
void GrabControl(TWinControl* Control, TBitmap* Into, TColor Background = clBlack);
// The pixels that GrabControl gives for Control on black, row by row: for comparing what two
// paints drew.
std::vector<TColor> GrabPixels(TWinControl* Control);

// Resizes the window of a shown form to the given client size as the user does by dragging its
// frame: the window system resizes it, no smaller and no larger than the window may be, and the
// form hears of it afterwards.
void ResizeWindowAsUser(TWinControl* Form, int ClientWidth, int ClientHeight);

// What assistive technology reads of Control's window through its text interface, as a screen
// reader asks it. Found is false when the window has no text interface.
struct TAccessibleText {
  bool Found = false;
  bool EditableTextRole = false;
  bool MultiLine = false;
  bool ReadOnly = false;
  bool Editable = false;  // the editable text interface is offered
  int Characters = 0;
  int Caret = 0;
  int Selections = 0;
  int SelectionStart = 0;
  int SelectionEnd = 0;
  AnsiString Text;        // the text from From to To (-1: the end), as UTF-8
  AnsiString Line;        // the line that holds the caret (the text at it by lines)
  AnsiString Word;        // the word that holds the caret
  AnsiString LineBefore;  // the line before the caret's (the text before it by lines)
};
TAccessibleText ReadAccessibleText(TWinControl* Control, int From = 0, int To = -1);
// Replaces From..To of Control's text through its editable text interface, as assistive
// technology does; false when it offers none.
bool ReplaceAccessibleText(TWinControl* Control, int From, int To, const AnsiString& Text);

// Handles the pending window-system events, including deferred deletions.
void ProcessEvents();

// A node of the tree that assistive technology reads, as the toolkit's accessibility service
// gives it out: what a screen reader is told of a window, a control or a part of one.
struct TAccessibleNode {
  AnsiString Role;  // "push button", "check box", "text", "label", "scroll bar", ...
  AnsiString Name;
  AnsiString Description;
  AnsiString Value;                // the value as text
  std::vector<AnsiString> States;  // "focused", "checked", "disabled", ... that are set
  bool HasValue = false;           // a value interface, with its figures
  double Current = 0;
  double Minimum = 0;
  double Maximum = 0;
  double Step = 0;
  std::vector<AnsiString> Actions;
  int TableRows = -1;  // a table's size; -1 for anything else
  int TableColumns = -1;
  TRect Bounds{0, 0, 0, 0};  // on the screen
  std::vector<TAccessibleNode> Children;

  bool Has(const AnsiString& State) const;
  // The first node below this one (depth first, this one included) with Role and Name.
  const TAccessibleNode* Find(const AnsiString& Role, const AnsiString& Name) const;
};

// The node of Control (windowed or graphic) with its descendants down to Depth levels.
TAccessibleNode ReadAccessible(TControl* Control, int Depth = 8);
// The node that has the keyboard focus, as the application's node reports it.
TAccessibleNode ReadAccessibleFocus();
// Performs Action through the service on the node reached from Control's by Path (the
// indexes of children, one per level); false when there is no such node.
bool DoAccessibleActionAt(TControl* Control, const std::vector<int>& Path,
                          const AnsiString& Action);
// Sets the value of Control's node through the service's value interface.
void SetAccessibleValueAt(TControl* Control, double Value);

// Calls Hook with every change a control reports to assistive technology
// (NotifyAccessibleChange); an empty Hook stops it.
void SetAccessibleChangeHook(std::function<void(TControl*, TAccessibleChange, int)> Hook);

// Lets the application run again after a test ended its Run: no main form, not terminated.
void RestartApplication();

// Puts the classic system colours and metrics back.
void ResetSystemTables();

}  // namespace platform_detail

// Sets one system colour (COLOR_... Index) or metric (SM_... Index), so that a test's figures
// are exact whatever the style; an unknown index is left alone.
void SetSysColorForTest(int Index, TColor Color);
void SetSystemMetricForTest(int Index, int Value);
