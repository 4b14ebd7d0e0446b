// The label: its text painted on its parent, aligned and wrapped, its access key and the control
// that the key gives the focus to, and the size the text gives it.

#include "platform/vcl/StdCtrls.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "platform/vcl/GraphicsQt.h"

using platform_detail::ToQColor;
using platform_detail::ToQFont;
using platform_detail::ToQString;

// =============================================================================================
// TCustomLabel / TLabel

namespace {

// Lays out, measures and paints a caption with one set of Qt text flags, built here from the
// label's properties. A change of caption, font, wrapping or access-key display leads to
// AdjustSize, which has CanAutoSize measure the text through DoDrawText and then sets the bounds.
// Paint runs the same DoDrawText to draw, so both passes share text, font and flags. Alignment,
// layout and transparency only cause a repaint. Apart from this, Dispatch turns a matching access
// key into a focus change, and Notification keeps the pointer to the focus control valid.
int LabelTextFlags(TAlignment Alignment, TTextLayout Layout, bool WordWrap, bool ShowAccelChar) {
  int Flags = 0;
  switch (Alignment) {
    case taRightJustify:
      Flags |= Qt::AlignRight;
      break;
    case taCenter:
      Flags |= Qt::AlignHCenter;
      break;
    default:
      Flags |= Qt::AlignLeft;
      break;
  }
  switch (Layout) {
    case tlCenter:
      Flags |= Qt::AlignVCenter;
      break;
    case tlBottom:
      Flags |= Qt::AlignBottom;
      break;
    default:
      Flags |= Qt::AlignTop;
      break;
  }
  if (WordWrap) Flags |= Qt::TextWordWrap;
  if (ShowAccelChar) Flags |= Qt::TextShowMnemonic;
  return Flags;
}

}  // namespace

// The class data is built once, at the first call, and the names of the layout values are
// registered before the property that uses them. The defaults given here equal the initial values
// of the fields, so keep the two in step.
const TClassInfo& TCustomLabel::StaticClass() {
  static const TClassInfo Info = [] {
    RegisterEnum<TTextLayout>({"tlTop", "tlCenter", "tlBottom"});
    return TClassBuilder<TCustomLabel>("TCustomLabel", &TGraphicControl::StaticClass())
        .Property("Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment,
                  Default(taLeftJustify), Unpublished)
        .Property("FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl,
                  Unpublished)
        .Property("Layout", &TCustomLabel::Layout, &TCustomLabel::SetLayout, Default(tlTop),
                  Unpublished)
        .Property("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar,
                  Default(true), Unpublished)
        .Property("Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent,
                  Default(false), Unpublished)
        .Property("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap, Default(false),
                  Unpublished)
        .Build();
  }();
  return Info;
}

// csOpaque goes with the initial FTransparent of false. FAutoSize is set directly and after
// SetBounds, so the 65 by 17 size stands until something calls AdjustSize.
TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle << csOpaque << csReplicatable;
  SetBounds(0, 0, 65, 17);
  FAutoSize = true;
  SetParentColor(true);
}

// Takes back the registration made in SetFocusControl, so that the control does not notify a
// destroyed label.
TCustomLabel::~TCustomLabel() {
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
}

// Alignment moves the text inside the bounds but is left out of the measurement, so a repaint is
// enough.
void TCustomLabel::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Invalidate();
}

void TCustomLabel::SetLayout(TTextLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Invalidate();
}

// csOpaque must stay the opposite of FTransparent, because Paint fills the background only when
// the label is not transparent.
void TCustomLabel::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  if (Value)
    FControlStyle >> csOpaque;
  else
    FControlStyle << csOpaque;
  Invalidate();
}

// Turning wrapping on keeps the present width and recomputes the height; turning it off lets the
// width follow the text again.
void TCustomLabel::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  AdjustSize();
  Invalidate();
}

// The size can change too: "&File" measures as "File" with the flag set, and with the ampersand
// included without it.
void TCustomLabel::SetShowAccelChar(bool Value) {
  if (Value == FShowAccelChar) return;
  FShowAccelChar = Value;
  AdjustSize();
  Invalidate();
}

// The old control is released before the new one is stored, so the label is registered with at
// most the current one. Null is accepted and just clears the link.
void TCustomLabel::SetFocusControl(TWinControl* Value) {
  if (Value == FFocusControl) return;
  if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
  FFocusControl = Value;
  if (Value) Value->FreeNotification(this);
  NotifyAccessibleChange(this, acName);
}

// Clears the link when the focus control goes away; otherwise Dispatch and the destructor would
// use a dangling pointer.
void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

void TCustomLabel::Dispatch(TMessage& Message) {
  // This message ends here whether or not the key matches, and the base class does not see it.
  // Result is set to 1 only when the focus was moved.
  if (Message.Msg == CM_DIALOGCHAR) {
    if (FFocusControl && Enabled() && FShowAccelChar &&
        IsAccel(static_cast<unsigned>(Message.WParam), Caption()) && FFocusControl->CanFocus()) {
      FFocusControl->SetFocus();
      Message.Result = 1;
    }
    return;
  }
  TGraphicControl::Dispatch(Message);
}

void TCustomLabel::DoDrawText(TRect& R, bool Measure) {
  AnsiString Text = Caption();
  // An empty caption (or a lone '&') still measures one line.
  if (Text.empty() || (FShowAccelChar && Text == "&")) Text += ' ';
  const QString Shown = ToQString(Text);
  const int Flags = LabelTextFlags(FAlignment, FLayout, FWordWrap, FShowAccelChar);
  const QFont QtFont = ToQFont(*Font());
  if (Measure) {
    const QFontMetrics Metrics(QtFont);
    // Without wrapping the width is 1048576 pixels, so that lines end only at breaks in the text.
    // With wrapping it is the present width, raised to at least 1 for a label that has none.
    const int Available = FWordWrap ? std::max(R.Width(), 1) : 1 << 20;
    // The centre, right and bottom flags are removed so that the text is measured from the top
    // left corner. An extent of 42 by 13 then gives a rectangle of that size at R's own origin.
    const QRect Extent = Metrics.boundingRect(
        QRect(0, 0, Available, 1 << 20),
        Flags & ~(Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter | Qt::AlignBottom), Shown);
    R.Right = R.Left + Extent.width();
    R.Bottom = R.Top + Extent.height();
    return;
  }
  QPainter* Painter = platform_detail::PainterOf(Canvas()->Handle());
  if (!Painter) return;
  // The painter belongs to the canvas, so its font and pen are put back after the text is drawn.
  Painter->save();
  Painter->setFont(QtFont);
  const QRect Box(R.Left, R.Top, R.Width(), R.Height());
  if (IsEnabled()) {
    Painter->setPen(ToQColor(Font()->Color()));
    Painter->drawText(Box, Flags, Shown);
  } else {
    // Disabled text is engraved: a highlight shifted by one pixel under the shadow colour.
    Painter->setPen(ToQColor(clBtnHighlight));
    Painter->drawText(Box.translated(1, 1), Flags, Shown);
    Painter->setPen(ToQColor(clBtnShadow));
    Painter->drawText(Box, Flags, Shown);
  }
  Painter->restore();
}

void TCustomLabel::Paint() {
  TCanvas* C = Canvas();
  TRect R = ClientRect();
  if (!FTransparent) {
    C->Brush()->SetColor(Color());
    C->Brush()->SetStyle(bsSolid);
    C->FillRect(R);
  }
  DoDrawText(R, false);
}

// With wrapping NewWidth is left as the caller passed it, since it is the width the lines were
// broken at. A label 100 wide whose text needs two lines of 13 becomes 100 by 26.
bool TCustomLabel::CanAutoSize(int& NewWidth, int& NewHeight) {
  TRect R = ClientRect();
  DoDrawText(R, true);
  if (!FWordWrap) NewWidth = R.Width();
  NewHeight = R.Height();
  return true;
}

void TCustomLabel::AdjustSize() {
  // While the component is loading its properties arrive one by one; Loaded does the sizing once
  // at the end.
  if (!FAutoSize || ComponentState().Contains(csLoading)) return;
  int NewWidth = Width();
  int NewHeight = Height();
  if (!CanAutoSize(NewWidth, NewHeight)) return;
  // A right-justified label keeps its right edge.
  int NewLeft = Left();
  // Width() is still the old width here. With left 10, width 100 and a new width of 60, the left
  // becomes 50 and the right edge stays at 110.
  if (FAlignment == taRightJustify) NewLeft += Width() - NewWidth;
  SetBounds(NewLeft, Top(), NewWidth, NewHeight);
}

void TCustomLabel::TextChanged() {
  TGraphicControl::TextChanged();
  AdjustSize();
}

void TCustomLabel::FontChanged() {
  TGraphicControl::FontChanged();
  AdjustSize();
}

// Makes up for the calls of AdjustSize that were skipped during loading.
void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustSize();
}

// Publishes by name the properties that the base classes declare. The defaults of true for
// AutoSize and ParentColor match what the TCustomLabel constructor sets.
const TClassInfo& TLabel::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TLabel>("TLabel", &TCustomLabel::StaticClass())
          .Creatable()
          .Publish({"Left",           "Top",           "Width",       "Height",      "Align",
                    "Alignment",      "Anchors",       "AutoSize",    "Caption",     "Color",
                    "Cursor",         "DragKind",      "DragMode",    "Enabled",     "FocusControl",
                    "Font",           "Hint",          "Layout",      "ParentColor", "ParentFont",
                    "ParentShowHint", "ShowAccelChar", "ShowHint",    "Transparent", "Visible",
                    "WordWrap",       "OnClick",       "OnDblClick",  "OnMouseDown", "OnMouseMove",
                    "OnMouseUp",      "OnMouseEnter",  "OnMouseLeave"})
          .Publish("AutoSize", Default(true))
          .Publish("ParentColor", Default(true))
          .Build();
  return Info;
}

TLabel::TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
