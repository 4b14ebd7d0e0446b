#include "platform/vcl/PlatformClasses.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Images.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

void RegisterPlatformClasses() {
  RegisterGraphicsNames();
  RegisterControlsClasses();
  RegisterFormsClasses();
  RegisterButtonsClasses();
  RegisterEditsClasses();
  RegisterExtCtrlsClasses();
  RegisterImagesClasses();
  RegisterMenusClasses();
  RegisterFileDialogsClasses();
  RegisterGridsClasses();

  // The labels, buttons and rich edit of StdCtrls and ComCtrls, until those units have their
  // own registration functions.
  RegisterClasses({&TLabel::StaticClass(), &TButton::StaticClass(), &TRichEdit::StaticClass()});

  // Every further unit with streamable classes adds the call of its Register<Unit>Classes()
  // here: RegisterStdCtrlsClasses(), RegisterComCtrlsClasses(),
  // RegisterTreeViewClasses(), ...
}
