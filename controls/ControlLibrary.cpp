/*
 * Hands the class registry the platform's classes and then the library's nine controls, each
 * through the class information that its own StaticClass() returns.
 */
#include "controls/ControlLibrary.h"

#include "controls/CheckBoxEx.h"
#include "controls/DirectoryTreeView.h"
#include "controls/FontControl.h"
#include "controls/HistoryComboBox.h"
#include "controls/HyperLbl.h"
#include "controls/MyStringGrid.h"
#include "controls/NewScrollBar.h"
#include "controls/ProgressPanel.h"
#include "controls/TexturedPanel.h"
#include "platform/classes/Classes.h"
#include "platform/vcl/PlatformClasses.h"

void RegisterControlLibrary() {
  // A control added to the library needs a line of its own below, or the layout reader will not
  // find it by name.
  RegisterPlatformClasses();
  // One line a control, so that each unit's registration stands on its own.
  RegisterClass(TTexturedPanel::StaticClass());
  RegisterClass(THyperLabel::StaticClass());
  RegisterClass(TDirectoryTreeView::StaticClass());
  RegisterClass(TNewScrollBar::StaticClass());
  RegisterClass(TCheckBoxEx::StaticClass());
  RegisterClass(THistoryComboBox::StaticClass());
  RegisterClass(TFontControl::StaticClass());
  RegisterClass(TProgressPanel::StaticClass());
  RegisterClass(TMyStringGrid::StaticClass());
}
