// The colour dialog over the toolkit's own, and the handler that tests put in its place.
#include "platform/vcl/ColorDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QPushButton>

#include "platform/vcl/GraphicsQt.h"

namespace {

TColorDialogHandler& Handler() {
  static TColorDialogHandler H;
  return H;
}

// The toolkit's dialog keeps its custom colours in a settings file of its own, written once
// one has been added. Without the button that adds one and the row that shows them, nothing
// is written.
void HideCustomColours(QColorDialog& Dialog) {
  const QString Add = QColorDialog::tr("&Add to Custom Colors");
  for (QPushButton* Button : Dialog.findChildren<QPushButton*>())
    if (Button->text() == Add) Button->hide();
  const QString Custom = QColorDialog::tr("&Custom colors");
  for (QLabel* Label : Dialog.findChildren<QLabel*>())
    if (Label->text() == Custom) {
      // The row of custom colours also takes a colour dropped on it.
      if (QWidget* Row = Label->buddy()) {
        Row->setAcceptDrops(false);
        Row->hide();
      }
      Label->hide();
    }
}

}  // namespace

TColorDialogHandler SetColorDialogHandler(TColorDialogHandler NewHandler) {
  TColorDialogHandler Old = std::move(Handler());
  Handler() = std::move(NewHandler);
  return Old;
}

const TClassInfo& TColorDialog::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TColorDialog>("TColorDialog", &TCommonDialog::StaticClass())
          .Creatable()
          .Property("Color", &TColorDialog::Color, &TColorDialog::SetColor, Default(clBlack))
          .Build();
  return Info;
}

TColorDialog::TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

bool TColorDialog::Execute() {
  if (Handler()) return Handler()(*this);
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;

  QColorDialog Dialog(platform_detail::ToQColor(FColor), QApplication::activeWindow());
  Dialog.setOption(QColorDialog::DontUseNativeDialog);
  HideCustomColours(Dialog);
  if (Dialog.exec() != QDialog::Accepted) return false;
  FColor = platform_detail::FromQColor(Dialog.selectedColor());
  return true;
}

void RegisterColorDialogsClasses() { RegisterClasses({&TColorDialog::StaticClass()}); }
