// Simple message dialogs over the message box.
//
// The message box (MessageBox of WinApi.h) runs a loop of its own until the user answers; timers
// keep ticking meanwhile. What it blocks follows its owner and flags, as on the system the
// layouts come from: a box with an owner window blocks that window alone; a box owned by no
// window blocks nothing, so the program's windows go on taking input; MB_TASKMODAL blocks every
// window of the program.
#pragma once

#include <vector>

#include "platform/rtl/System.h"

class TCustomForm;

// Shows Msg with an OK button, captioned with the application's title.
void ShowMessage(const AnsiString& Msg);

namespace platform_detail {
// The caption of ShowMessage and of boxes shown without one; the
// application sets it from its Title.
void SetDefaultMessageCaption(const AnsiString& Caption);
const AnsiString& DefaultMessageCaption();

// Ends every message box that is shown, as if its close box had been pressed (the application
// does this when it terminates, so that no box outlives it).
void EndMessageBoxes();

// Tests: the texts of the message boxes shown now, the innermost last.
std::vector<AnsiString> ShownMessageBoxes();
// Tests: presses the button Id (IDOK, IDYES, ...) of the innermost box shown; false when no box
// is shown or it has no such button.
bool AnswerMessageBox(int Id);
// Tests: types Char into Form's window the way the window system delivers a key, to the control
// that has the focus in that window; a modal window that blocks the form keeps it away.
void TypeIntoForm(TCustomForm* Form, char Char);
}  // namespace platform_detail
