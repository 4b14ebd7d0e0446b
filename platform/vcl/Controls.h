#pragma once
// The control hierarchy. A control keeps all of its state (bounds, alignment, visibility,
// colour, font, caption, parent, ...) in its own fields, so that it can be set up and examined
// without any window. A windowed control (TWinControl) creates its window on demand
// (HandleNeeded) and mirrors its state into it; the window can be destroyed and created again
// (RecreateWnd) without the object losing anything. Window events reach a control as messages
// through its virtual Dispatch; a class's message map is its override of Dispatch, which hands
// every message it does not handle to the inherited Dispatch.
//
// A graphic control (TGraphicControl, e.g. TLabel) has no window of its own: it paints on its
// parent's window after the parent has painted, and receives the mouse input that falls on it
// through its parent.

#include "platform/rtl/System.h"
#include "platform/vcl/Controls/Control.h"
#include "platform/vcl/Controls/ControlTypes.h"
#include "platform/vcl/Controls/GraphicControl.h"
#include "platform/vcl/Controls/Panel.h"
#include "platform/vcl/Controls/WinControl.h"

// The form a control lies on, or nullptr.
TCustomForm* GetParentForm(const TControl* Control);

// A caption's access key: the character after a single '&', upper-cased; 0 when there is none.
char GetHotkey(const AnsiString& Caption);
// The caption without its access-key marks ("&&" stands for one '&').
AnsiString StripHotkey(const AnsiString& Caption);
// Whether Key (any case) is the access key of Caption.
bool IsAccel(unsigned Key, const AnsiString& Caption);

// Registers TPanel and the names of the controls' enumerations for the layout reader;
// RegisterPlatformClasses calls it.
void RegisterControlsClasses();
