#include "controls/ProgressPanel.h"

#include <cstdint>

namespace {

// The layout computes in 32-bit integers that wrap around, as the figures of a 32-bit
// platform do, so that no value an owner gives makes the arithmetic undefined. Quotients
// truncate toward zero, as C++ division does.
int Add32(int A, int B) { return static_cast<int>(static_cast<std::int64_t>(A) + B); }
int Sub32(int A, int B) { return static_cast<int>(static_cast<std::int64_t>(A) - B); }
int Mul32(int A, int B) { return static_cast<int>(static_cast<std::int64_t>(A) * B); }
int Abs32(int A) { return A < 0 ? Sub32(0, A) : A; }

}  // namespace

const TClassInfo& TProgressPanel::StaticClass() {
  // The base panel's properties with their defaults, Left, Top, Width and Height first so that
  // a layout keeps the panel's place; then the panel's own. Each of those declares its
  // construction value as its default: the writer leaves out exactly the values a new panel
  // has, so that a 0 set in a designer is stored and read back.
  using C = TProgressPanel;
  static const TClassInfo Info =
      TClassBuilder<C>("TProgressPanel", &TCustomPanel::StaticClass())
          .Creatable()
          .Publish({"Left",        "Top",        "Width",      "Height",     "Align",
                    "Alignment",   "BevelInner", "BevelOuter", "BevelWidth", "BorderStyle",
                    "BorderWidth", "Caption",    "Color",      "Font",       "ShowHint",
                    "Locked",      "TabOrder",   "TabStop",    "Tag",        "Visible"})
          .Property("BarHeight", &C::BarHeight, &C::SetBarHeight, Default(DefaultBarHeight))
          .Property("HorzMargin", &C::HorzMargin, &C::SetHorzMargin, Default(DefaultHorzMargin))
          .Property("VertMargin", &C::VertMargin, &C::SetVertMargin, Default(DefaultVertMargin))
          .Property("HorzGap", &C::HorzGap, &C::SetHorzGap, Default(DefaultHorzGap))
          .Property("VertGap", &C::VertGap, &C::SetVertGap, Default(DefaultVertGap))
          .Property("NumberWidth", &C::NumberWidth, &C::SetNumberWidth, Default(DefaultNumberWidth))
          .Property("LabelWidth", &C::LabelWidth, &C::SetLabelWidth, Default(DefaultLabelWidth))
          .Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex, Default(DefaultItemIndex))
          .Property("SelectColour", &C::SelectColour, &C::SetSelectColour,
                    Default(DefaultSelectColour))
          .Build();
  return Info;
}

TProgressPanel::TProgressPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  FNumberList = std::make_unique<TList>();
  FLabelList = std::make_unique<TList>();
  FBarList = std::make_unique<TList>();
  if (ComponentState().Contains(csDesigning)) {
    // Sample rows, so that the designer shows what the spacing gives. The panel owns them, so
    // they are not stored with the form.
    AddBar("Label 1:");
    AddBar("Label 2:");
    GetBar(0)->SetPosition(50);
    GetBar(1)->SetPosition(100);
    GetNumber(0)->SetCaption("50%");
    GetNumber(1)->SetCaption("100%");
  }
}

TProgressPanel::~TProgressPanel() {
  // The row controls go with the base panel, as components the panel owns.
  FBarList.reset();
  FLabelList.reset();
  FNumberList.reset();
}

int TProgressPanel::AddBar(const AnsiString& Text) {
  auto* Number = new TLabel(this);
  Number->SetAutoSize(false);
  Number->SetTransparent(true);
  Number->SetAlignment(taRightJustify);
  Number->SetParent(this);
  FNumberList->Add(Number);

  auto* Caption = new TLabel(this);
  Caption->SetAutoSize(false);
  Caption->SetTransparent(true);
  Caption->SetCaption(Text);
  Caption->SetParent(this);
  FLabelList->Add(Caption);

  auto* Bar = new TProgressBar(this);
  Bar->SetParent(this);
  const int Index = FBarList->Add(Bar);

  DoLayout();
  return Index;
}

TLabel* TProgressPanel::GetNumber(int Index) const {
  return static_cast<TLabel*>(FNumberList->Items(Index));
}

TLabel* TProgressPanel::GetLabel(int Index) const {
  return static_cast<TLabel*>(FLabelList->Items(Index));
}

TProgressBar* TProgressPanel::GetBar(int Index) const {
  return static_cast<TProgressBar*>(FBarList->Items(Index));
}

void TProgressPanel::DoLayout() {
  for (int I = 0; I < FBarList->Count(); ++I) LayOutRow(I);
}

void TProgressPanel::LayOutRow(int Index) {
  TLabel* Number = GetNumber(Index);
  TLabel* Text = GetLabel(Index);
  TProgressBar* Bar = GetBar(Index);

  // Every figure comes from the properties and the fonts, never back from a control: the
  // controls keep a negative width or height at 0, and the arithmetic uses the values as given.
  const int NumberHeight = Abs32(Number->Font()->Height());
  Number->SetWidth(FNumberWidth);
  Number->SetHeight(NumberHeight);

  const int TextHeight = Mul32(3, Abs32(Text->Font()->Height())) / 2;
  Text->SetLeft(FHorzMargin);
  Text->SetWidth(FLabelWidth);
  Text->SetHeight(TextHeight);

  // The panel's outer width: bevels and borders are not taken off.
  const int BarLeft = Add32(Add32(FHorzMargin, FLabelWidth), FHorzGap);
  const int BarTop = Add32(Mul32(Add32(FBarHeight, FVertGap), Index), FVertMargin);
  const int BarWidth = Sub32(Sub32(Sub32(Width(), BarLeft), FHorzMargin), FNumberWidth);
  Bar->SetLeft(BarLeft);
  Bar->SetTop(BarTop);
  Bar->SetWidth(BarWidth);
  Bar->SetHeight(FBarHeight);

  Text->SetTop(Add32(BarTop, Sub32(FBarHeight, TextHeight) / 2));
  // The number label ends HorzMargin before the right edge, one pixel above the bar's centre.
  Number->SetLeft(Add32(BarLeft, BarWidth));
  Number->SetTop(Sub32(Add32(Sub32(FBarHeight, NumberHeight) / 2, BarTop), 1));

  // Only bold is the highlight's: italic or underline that the owner set stay.
  TFont* Font = Text->Font();
  TFontStyles Style = Font->Style();
  if (Index == FItemIndex) {
    Font->SetStyle(Style << fsBold);
    Font->SetColor(FSelectColour);
  } else {
    Font->SetStyle(Style >> fsBold);
    Font->SetColor(clWindowText);
  }

  Text->Update();
  Bar->Update();
}

void TProgressPanel::SetBarHeight(int Value) {
  FBarHeight = Value;
  DoLayout();
}

void TProgressPanel::SetHorzMargin(int Value) {
  FHorzMargin = Value;
  DoLayout();
}

void TProgressPanel::SetVertMargin(int Value) {
  FVertMargin = Value;
  DoLayout();
}

void TProgressPanel::SetHorzGap(int Value) {
  FHorzGap = Value;
  DoLayout();
}

void TProgressPanel::SetVertGap(int Value) {
  FVertGap = Value;
  DoLayout();
}

void TProgressPanel::SetNumberWidth(int Value) {
  FNumberWidth = Value;
  DoLayout();
}

void TProgressPanel::SetLabelWidth(int Value) {
  FLabelWidth = Value;
  DoLayout();
}

void TProgressPanel::SetItemIndex(int Value) {
  if (Value < 0) Value = -1;
  if (Value >= FLabelList->Count()) Value = FLabelList->Count() - 1;
  if (Value == FItemIndex) return;
  FItemIndex = Value;
  DoLayout();
}

void TProgressPanel::SetSelectColour(TColor Value) {
  FSelectColour = Value;
  DoLayout();
}

namespace Progresspanel {
void Register() { RegisterComponents("Additional", {&TProgressPanel::StaticClass()}); }
}  // namespace Progresspanel
