// The rich edit: a memo in its plain-text mode, whose selection may stay hidden while it has no
// focus.

#include "platform/vcl/ComCtrls/RichEdit.h"

#include <QPalette>
#include <QWidget>

#include "platform/vcl/ControlsQt.h"

// =============================================================================================
// TCustomRichEdit / TRichEdit

namespace {

// Hides the selection of an unfocused rich edit by recolouring its widget's palette, and keeps
// that look and the scroll bars in step with two properties. ApplyHideSelection runs when
// SetHideSelection changes the value and again from InitializeWindow; with no widget it returns at
// once, and the stored flag alone carries the choice until there is one. TRichEdit adds no
// behaviour of its own: it makes the class creatable and publishes by name the properties that its
// ancestors registered.
void ApplyHideSelection(TWinControl* Control, bool Hide) {
  QWidget* W = platform_detail::WindowWidget(Control);
  if (!W) return;
  // A hidden selection is drawn in the base colour while the pane has no focus.
  QPalette P = W->palette();
  if (Hide) {
    P.setColor(QPalette::Inactive, QPalette::Highlight,
               P.color(QPalette::Inactive, QPalette::Base));
    // The text colour has to change along with the background, or selected text would be drawn in
    // the highlighted-text colour on the base colour, often white on white.
    P.setColor(QPalette::Inactive, QPalette::HighlightedText,
               P.color(QPalette::Inactive, QPalette::Text));
  } else {
    // The active colours are never changed here, so they serve as the source for showing the
    // selection again and the old inactive ones need not be saved.
    P.setColor(QPalette::Inactive, QPalette::Highlight,
               P.color(QPalette::Active, QPalette::Highlight));
    P.setColor(QPalette::Inactive, QPalette::HighlightedText,
               P.color(QPalette::Active, QPalette::HighlightedText));
  }
  W->setPalette(P);
}

}  // namespace

const TClassInfo& TCustomRichEdit::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TCustomRichEdit>("TCustomRichEdit", &TCustomMemo::StaticClass())
          .Property("HideScrollBars", &TCustomRichEdit::HideScrollBars,
                    &TCustomRichEdit::SetHideScrollBars, Default(true), Unpublished)
          .Property("HideSelection", &TCustomRichEdit::HideSelection,
                    &TCustomRichEdit::SetHideSelection, Default(true), Unpublished)
          .Property("PlainText", &TCustomRichEdit::PlainText, &TCustomRichEdit::SetPlainText,
                    Default(false), Unpublished)
          .Build();
  return Info;
}

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner) : TCustomMemo(AOwner) {
  // The field is inherited, so it can't stand in the initializer list; it is set directly, which
  // leaves out the ApplyScrollBars call of the setter.
  FHideScrollBars = true;
}

void TCustomRichEdit::SetHideSelection(bool Value) {
  if (Value == FHideSelection) return;
  FHideSelection = Value;
  ApplyHideSelection(this, Value);
}

void TCustomRichEdit::SetHideScrollBars(bool Value) {
  if (Value == FHideScrollBars) return;
  FHideScrollBars = Value;
  ApplyScrollBars();
}

void TCustomRichEdit::InitializeWindow() {
  TCustomMemo::InitializeWindow();
  // Applied after the base has set up the window, so that the stored flag has the last word on the
  // inactive colours.
  ApplyHideSelection(this, FHideSelection);
}

const TClassInfo& TRichEdit::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TRichEdit>("TRichEdit", &TCustomRichEdit::StaticClass())
          .Creatable()
          .Publish({"Left",      "Top",        "Width",          "Height",        "Align",
                    "Anchors",   "Color",      "Cursor",         "DragKind",      "DragMode",
                    "Enabled",   "Font",       "HideScrollBars", "HideSelection", "Hint",
                    "Lines",     "MaxLength",  "ParentColor",    "ParentFont",    "ParentShowHint",
                    "PlainText", "ReadOnly",   "ScrollBars",     "ShowHint",      "TabOrder",
                    "TabStop",   "Visible",    "WantReturns",    "WantTabs",      "WordWrap",
                    "OnChange",  "OnClick",    "OnDblClick",     "OnEnter",       "OnExit",
                    "OnKeyDown", "OnKeyPress", "OnKeyUp",        "OnMouseDown",   "OnMouseMove",
                    "OnMouseUp"})
          .Build();
  return Info;
}

TRichEdit::TRichEdit(TComponent* AOwner) : TCustomRichEdit(AOwner) {}
