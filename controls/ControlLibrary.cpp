#include "controls/ControlLibrary.h"

#include "controls/FontControl.h"
#include "controls/HyperLbl.h"
#include "controls/NewScrollBar.h"
#include "controls/TexturedPanel.h"
#include "platform/classes/Classes.h"
#include "platform/vcl/PlatformClasses.h"

void RegisterControlLibrary() {
  RegisterPlatformClasses();
  RegisterClasses(
      {&TTexturedPanel::StaticClass(), &THyperLabel::StaticClass(), &TNewScrollBar::StaticClass()});
  RegisterClasses({&TFontControl::StaticClass()});
}
