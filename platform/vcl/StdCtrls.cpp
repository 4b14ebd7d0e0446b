// The registration of the standard controls' classes; each control has its files in StdCtrls/.

#include "platform/vcl/StdCtrls.h"

// =============================================================================================
// Registration

void RegisterStdCtrlsClasses() {
  // Asking for each class record builds it on first use, together with those of its ancestors.
  // Only the four creatable classes are registered; the custom ones are reached as parents.
  RegisterClasses({&TLabel::StaticClass(), &TButton::StaticClass(), &TCheckBox::StaticClass(),
                   &TComboBox::StaticClass()});
}
