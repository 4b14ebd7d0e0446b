#pragma once
// The colour dialog: the window system's dialog for choosing a colour, as a component that a
// form's layout places.
//
//   if (ColorDialog1->Execute()) Memo1->Font()->SetColor(ColorDialog1->Color());
//
// Execute shows the dialog modally (timers keep ticking), starting at Color, and gives true
// when the user chose a colour, which is then in Color as a plain RGB colour; Cancel leaves
// Color as it was. The dialog offers the basic colours and the full picker; it keeps nothing
// between runs and writes nothing to disk, so it has no custom colours. Tests replace the
// dialog with SetColorDialogHandler.

#include <functional>

#include "platform/classes/Classes.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/win/Windows.h"

class TColorDialog : public TCommonDialog {
 public:
  explicit TColorDialog(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  bool Execute() override;

  // The colour the dialog starts at, and the one chosen. Default: clBlack.
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }

 private:
  TColor FColor = clBlack;
};

// Replaces the window system's dialog (tests): the handler plays the user, setting Color and
// giving whether a colour was chosen. An empty handler restores the dialog. Returns the
// previous handler.
using TColorDialogHandler = std::function<bool(TColorDialog& Dialog)>;
TColorDialogHandler SetColorDialogHandler(TColorDialogHandler Handler);

// Registers the colour dialog for the layout reader (RegisterPlatformClasses calls it).
void RegisterColorDialogsClasses();
