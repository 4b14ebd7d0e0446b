// The screen object: the cursor over every window, the font families, the screen's size, and the
// active form and control.

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <unordered_set>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/GraphicsQt.h"

// ---------------------------------------------------------------------------------------------
// TScreen

const TClassInfo& TScreen::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TScreen>("TScreen", &TComponent::StaticClass()).Build();
  return Info;
}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

// The screen owns the font list. Fonts may never have been called, in which case the pointer is
// still null and the delete does nothing.
TScreen::~TScreen() { delete FFonts; }

// The value is stored even before a GUI application exists, but is shown only once there is one.
// Qt keeps override cursors on a stack, so the stack is emptied first and repeated calls don't
// pile up. With crDefault nothing is pushed, and each window shows its own cursor again.
void TScreen::SetCursor(TCursor Value) {
  FCursor = Value;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  if (Value != crDefault)
    QGuiApplication::setOverrideCursor(QCursor(platform_detail::CursorShape(Value)));
}

// The list is built and sorted on the first call, then the same object is handed out. It stays the
// property of the screen, so callers must not delete it.
TStrings* TScreen::Fonts() {
  if (!FFonts) {
    FFonts = new TStringList;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      std::vector<AnsiString> Families;
      for (const QString& Family : QFontDatabase::families())
        Families.push_back(platform_detail::FromQString(Family));
      for (const AnsiString& Family : platform_detail::FamilyNames(Families)) FFonts->Add(Family);
    }
    FFonts->Sort();
  }
  return FFonts;
}

std::vector<AnsiString> platform_detail::FamilyNames(const std::vector<AnsiString>& SystemNames) {
  std::vector<AnsiString> Names;
  std::unordered_set<AnsiString> Known;
  for (AnsiString Name : SystemNames) {
    // For "C059 [urw]" the search finds position 4 and the name ends in a bracket, so it is cut to
    // "C059". The first spelling of a family wins, and a name left empty is dropped.
    const size_t Maker = Name.rfind(" [");
    if (Maker != AnsiString::npos && Name.back() == ']') Name.resize(Maker);
    if (!Name.empty() && Known.insert(AnsiLowerCase(Name)).second) Names.push_back(Name);
  }
  return Names;
}

int TScreen::Width() const {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
  QScreen* S = QGuiApplication::primaryScreen();
  return S ? S->geometry().width() : 0;
}

int TScreen::Height() const {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
  QScreen* S = QGuiApplication::primaryScreen();
  return S ? S->geometry().height() : 0;
}

TCustomForm* TScreen::ActiveForm() const {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  // The cast gives null when no window is active or when the control behind the active window
  // isn't a form.
  return dynamic_cast<TCustomForm*>(platform_detail::ControlOfWidget(QApplication::activeWindow()));
}

TWinControl* TScreen::ActiveControl() const {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
  return platform_detail::ControlOfWidget(QApplication::focusWidget());
}
