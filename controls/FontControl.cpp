#include "controls/FontControl.h"

#include "platform/vcl/Forms.h"

namespace {

// The tools' bits; a set given with other bits keeps only these.
constexpr std::uint8_t ToolBits = 0x1F;

// A left edge beyond every button: a button moved there goes to the end of the bar.
constexpr int EndOfBar = 1000;

constexpr int NameBoxWidth = 164;
constexpr int SizeEditWidth = 20;
constexpr int Gap = 4;
constexpr int ToolBarHeight = 22;
constexpr int SeparatorWidth = 4;
constexpr int InitialSize = 8;

}  // namespace

const TClassInfo& TFontControl::StaticClass() {
  static const TClassInfo Info = [] {
    RegisterEnum<TFontControlTool>(
        {"fctColour", "fctBold", "fctItalic", "fctUnderline", "fctStrikeOut"});
    using C = TFontControl;
    return TClassBuilder<C>("TFontControl", &TCustomControl::StaticClass())
        .Creatable()
        .Publish({"Left", "Top", "Width", "Height", "Enabled", "Visible"})
        .Property("Tools", &C::Tools, &C::SetTools, Default(DefaultTools))
        .Property("ImageList", &C::ImageList, &C::SetImageList)
        .Property("OnChange", &C::OnChange)
        .Property("OnColourClick", &C::OnColourClick)
        .Build();
  }();
  return Info;
}

TFontControl::~TFontControl() {
  // The children go while the control is whole: their events call into it.
  BeforeDestruction();
  DestroyComponents();
  delete FUserFont;
}

TFontControl::TFontControl(TComponent* AOwner) : TCustomControl(AOwner) {
  FNameBox = new TAccessiblyNamed<TComboBox>(this, "Font name");
  FNameBox->SetParent(this);
  FNameBox->SetWidth(NameBoxWidth);
  FNameBox->SetStyle(csDropDownList);
  FNameBox->SetSorted(true);
  FNameBox->OnChange = [this](TObject* Sender) { Change(Sender); };

  FSizeEdit = new TAccessiblyNamed<TEdit>(this, "Font size");
  FSizeEdit->SetParent(this);
  FSizeEdit->SetLeft(FNameBox->Width() + Gap);
  FSizeEdit->SetWidth(SizeEditWidth);
  FSizeEdit->OnChange = [this](TObject* Sender) { Change(Sender); };
  for (TWinControl* Field :
       {static_cast<TWinControl*>(FNameBox), static_cast<TWinControl*>(FSizeEdit)})
    Field->OnKeyDown = [this](TObject* Sender, unsigned short& Key, TShiftState Shift) {
      ToolKeyDown(Sender, Key, Shift);
    };

  FSizeUpDown = new TAccessiblyNamed<TUpDown>(this, "Font size");
  FSizeUpDown->SetParent(this);
  FSizeUpDown->SetPosition(InitialSize);
  FSizeUpDown->SetAssociate(FSizeEdit);

  FUserFont = new TFont;
  // The face around the children is the parent's.
  SetParentColor(true);
  SetAutoSize(true);
}

// ---------------------------------------------------------------------------------------------
// The tools

void TFontControl::SetTools(TFontControlTools Value) {
  const auto Bits = static_cast<std::uint8_t>(Value.Bits() & ToolBits);
  if (Bits == FTools) return;
  FTools = Bits;
  const TFontControlTools Tools = this->Tools();

  delete FToolBar;
  FToolBar = new TToolBar(this);
  FToolBar->SetAlign(alNone);
  FToolBar->SetEdgeInner(esNone);
  FToolBar->SetEdgeOuter(esNone);
  FToolBar->SetLeft(FSizeEdit->Left() + FSizeEdit->Width() + FSizeUpDown->Width() + Gap);
  FToolBar->SetHeight(ToolBarHeight);
  FToolBar->SetFlat(true);
  FToolBar->SetImages(FImageList);
  FToolBar->SetEdgeBorders({});

  FColourButton = nullptr;
  if (Tools.Contains(fctColour)) {
    CreateTool(FColourButton, 0, "Colour");
    FColourButton->SetStyle(tbsButton);
    FColourButton->OnClick = [this](TObject* Sender) { ColourClick(Sender); };
  }

  auto* Separator = new TToolButton(FToolBar);
  Separator->SetParent(FToolBar);
  Separator->SetStyle(tbsSeparator);
  Separator->SetWidth(SeparatorWidth);
  Separator->SetLeft(EndOfBar);

  FBoldButton = FItalicButton = FUnderlineButton = FStrikeOutButton = nullptr;
  if (Tools.Contains(fctBold)) CreateTool(FBoldButton, 1, "Bold");
  if (Tools.Contains(fctItalic)) CreateTool(FItalicButton, 2, "Italic");
  if (Tools.Contains(fctUnderline)) CreateTool(FUnderlineButton, 3, "Underline");
  if (Tools.Contains(fctStrikeOut)) CreateTool(FStrikeOutButton, 4, "Strikeout");

  // The separator stands only between the colour button and a style button.
  if (!FColourButton || FToolBar->ButtonCount() < 3) delete Separator;

  if (FToolBar->ButtonCount() == 0)
    FToolBar->SetWidth(0);
  else
    FToolBar->SetAutoSize(true);
  // Placed once complete: the control never takes the size of a half-built bar.
  FToolBar->SetParent(this);
}

void TFontControl::CreateTool(TToolButton*& Button, int ImageIndex, const char* Hint) {
  Button = new TToolButton(FToolBar);
  Button->SetParent(FToolBar);
  Button->SetStyle(tbsCheck);
  Button->SetLeft(EndOfBar);
  Button->SetImageIndex(ImageIndex);
  Button->OnClick = [this](TObject* Sender) { Change(Sender); };
  Button->SetHint(Hint);
  Button->SetShowHint(true);
  // A button made while the control is disabled is disabled with it.
  Button->SetEnabled(Enabled());
}

void TFontControl::SetImageList(TImageList* Value) {
  if (FImageList) FImageList->RemoveFreeNotification(this);
  FImageList = Value;
  if (Value) Value->FreeNotification(this);
  if (FToolBar) FToolBar->SetImages(Value);
}

void TFontControl::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  // The tool bar lets go of the list itself; the next tool bar must not be given it.
  if (Operation == opRemove && AComponent == FImageList) FImageList = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The edited font

template <class F>
void TFontControl::ForEachStyleButton(F&& Action) const {
  Action(FBoldButton, fsBold);
  Action(FItalicButton, fsItalic);
  Action(FUnderlineButton, fsUnderline);
  Action(FStrikeOutButton, fsStrikeOut);
}

TFont* TFontControl::GetUserFont() {
  // An empty name (none chosen) leaves the font's name as it is.
  FUserFont->SetName(FNameBox->Text());
  FUserFont->SetSize(FSizeUpDown->Position());
  TFontStyles Style;
  ForEachStyleButton([&Style](const TToolButton* Button, TFontStyle Flag) {
    if (Button && Button->Down()) Style << Flag;
  });
  FUserFont->SetStyle(Style);
  return FUserFont;
}

void TFontControl::SetUserFont(TFont* Font) {
  FUserFont->Assign(Font);
  FNameBox->SetItemIndex(FNameBox->Items()->IndexOf(Font->Name()));
  // The styles before the size: a new size raises OnChange (through the size field), and a
  // handler that reads GetUserFont then finds the whole new font shown.
  ForEachStyleButton([Font](TToolButton* Button, TFontStyle Flag) {
    if (Button) Button->SetDown(Font->Style().Contains(Flag));
  });
  FSizeUpDown->SetPosition(Font->Size());
}

void TFontControl::Loaded() {
  TCustomControl::Loaded();
  FNameBox->Items()->AddStrings(Screen->Fonts());
  SetUserFont(Font());
}

// ---------------------------------------------------------------------------------------------
// State and events

void TFontControl::SetEnabled(bool Value) {
  TCustomControl::SetEnabled(Value);
  const TColor Colour = Value ? clWindow : clBtnFace;
  FNameBox->SetColor(Colour);
  FNameBox->SetEnabled(Value);
  FSizeEdit->SetColor(Colour);
  FSizeEdit->SetEnabled(Value);
  FSizeUpDown->SetEnabled(Value);
  for (TToolButton* Button :
       {FColourButton, FBoldButton, FItalicButton, FUnderlineButton, FStrikeOutButton})
    if (Button) Button->SetEnabled(Value);
}

void TFontControl::Change(TObject* Sender) { OnChange(Sender); }

void TFontControl::ColourClick(TObject*) { OnColourClick(this); }

void TFontControl::ToolKeyDown(TObject*, unsigned short& Key, TShiftState Shift) {
  if (Shift != TShiftState{ssCtrl}) return;
  TToolButton* Button = nullptr;
  switch (Key) {
    case 'B':
      Button = FBoldButton;
      break;
    case 'I':
      Button = FItalicButton;
      break;
    case 'U':
      Button = FUnderlineButton;
      break;
    case 'T':
      Button = FStrikeOutButton;
      break;
    case 'L':
      Button = FColourButton;
      break;
    default:
      return;
  }
  Key = 0;
  if (Button) AccessibleClick(Button);
}

void TFontControl::GetAccessibleInfo(TAccessibleInfo& Info, int Item) const {
  TCustomControl::GetAccessibleInfo(Info, Item);
  if (Item >= 0) return;
  Info.Role = arToolBar;
  Info.Name = AccessibleLabelName(this);
  if (Info.Name.empty()) Info.Name = "Font";
}

namespace Fontcontrol {
void Register() { RegisterComponents("Additional", {&TFontControl::StaticClass()}); }
}  // namespace Fontcontrol
