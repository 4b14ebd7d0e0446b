// The pop-up menu's class information.
#include "platform/vcl/Menus.h"

// Builds the pop-up menu's class information once, on first use, and passes that single record to
// the class registry along with the menu's one stored property.
const TClassInfo& TPopupMenu::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TPopupMenu>("TPopupMenu", &TComponent::StaticClass())
          .Creatable()
          .Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, Default(true))
          .Build();
  return Info;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {}

void RegisterMenusClasses() { RegisterClasses({&TPopupMenu::StaticClass()}); }
