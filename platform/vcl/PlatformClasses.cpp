// The registration of the platform's streamable classes and the names of its enumerations.
#include "platform/vcl/PlatformClasses.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ColorDialogs.h"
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
#include "platform/vcl/TreeView.h"

void RegisterPlatformClasses() {
  RegisterGraphicsNames();
  // The image list is the one streamable component among the graphics.
  if (!FindClass("TImageList")) RegisterClass(TImageList::StaticClass());
  RegisterControlsClasses();
  RegisterFormsClasses();
  RegisterButtonsClasses();
  RegisterEditsClasses();
  RegisterExtCtrlsClasses();
  RegisterImagesClasses();
  RegisterMenusClasses();
  RegisterFileDialogsClasses();
  RegisterColorDialogsClasses();
  RegisterStdCtrlsClasses();
  RegisterComCtrlsClasses();
  RegisterGridsClasses();
  RegisterTreeViewClasses();

  // Every further unit with streamable classes adds the call of its Register<Unit>Classes()
  // here.
}
