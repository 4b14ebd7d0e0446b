// The registration of the common controls' classes; each control has its files in ComCtrls/.

#include "platform/vcl/ComCtrls.h"

// =============================================================================================
// Registration

void RegisterComCtrlsClasses() {
  RegisterClasses({&TRichEdit::StaticClass(), &TUpDown::StaticClass(), &TProgressBar::StaticClass(),
                   &TToolBar::StaticClass(), &TToolButton::StaticClass(),
                   &TPageControl::StaticClass(), &TTabSheet::StaticClass()});
}
