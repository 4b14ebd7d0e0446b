// Simple message dialogs over the message box.
#pragma once

#include "platform/rtl/System.h"

// Shows Msg with an OK button, captioned with the application's title.
void ShowMessage(const AnsiString& Msg);

namespace platform_detail {
// The caption of ShowMessage and of boxes shown without one; the
// application sets it from its Title.
void SetDefaultMessageCaption(const AnsiString& Caption);
const AnsiString& DefaultMessageCaption();
}  // namespace platform_detail
