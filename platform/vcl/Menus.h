#pragma once
// Menus. A pop-up menu is a component that controls refer to (PopupMenu) and that layouts
// store; it holds no items yet.

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // Whether a right click on a control shows the menu. Default: true.
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool Value) { FAutoPopup = Value; }

 private:
  bool FAutoPopup = true;
};

// Registers TPopupMenu for the layout reader; RegisterPlatformClasses calls it.
void RegisterMenusClasses();
