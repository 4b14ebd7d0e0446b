#include "gallery/GalleryForm.h"

#include <memory>
#include <utility>

#include "gallery/Pictures.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"

namespace gallery {

TGalleryForm* GalleryForm = nullptr;

namespace {

constexpr int Margin = 16;
constexpr int OwnerColumn = 360;
constexpr int ButtonWidth = 240;
constexpr int ButtonHeight = 25;
constexpr int RowStep = 32;

}  // namespace

TGalleryForm::TGalleryForm(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Gleaner control gallery");
  SetPosition(poScreenCenter);
  SetClientSize(OwnerColumn + ButtonWidth + 2 * Margin + 24, 520);

  Background = new TTexturedPanel(this);
  Background->SetParent(this);
  Background->SetAlign(alClient);
  TBitmap Tile;
  LoadProgramTile(Tile);
  Background->SetBitmap(&Tile);

  AddLabel(Margin, 12, "Every control of the library, with the properties an owner can set.");
  AddTexturedPanelSection(40);
  AddHyperLabelSection(300);
}

TLabel* TGalleryForm::AddLabel(int Left, int Top, const AnsiString& Caption) {
  auto* Label = new TLabel(this);
  Label->SetParent(Background);
  Label->SetLeft(Left);
  Label->SetTop(Top);
  Label->SetTransparent(true);
  Label->SetCaption(Caption);
  return Label;
}

TLabel* TGalleryForm::AddHeading(int Top, const AnsiString& Caption) {
  TLabel* Heading = AddLabel(Margin, Top, Caption);
  Heading->Font()->SetStyle({fsBold});
  Heading->Font()->SetHeight(-13);
  return Heading;
}

TLabel* TGalleryForm::AddNote(int Left, int Top, int Width, int Height, const AnsiString& Caption) {
  TLabel* Note = AddLabel(Left, Top, Caption);
  Note->SetAutoSize(false);
  Note->SetWordWrap(true);
  Note->SetBounds(Left, Top, Width, Height);
  return Note;
}

TButton* TGalleryForm::AddChoiceButton(int Left, int Top, const AnsiString& Property,
                                       std::vector<TChoice> Choices) {
  auto* Button = new TButton(this);
  Button->SetParent(Background);
  Button->SetBounds(Left, Top, ButtonWidth, ButtonHeight);
  auto Shared = std::make_shared<std::vector<TChoice>>(std::move(Choices));
  auto Current = std::make_shared<std::size_t>(0);
  auto Show = [Button, Property, Shared, Current] {
    const TChoice& Choice = (*Shared)[*Current];
    Button->SetCaption(Property + ": " + Choice.Name);
    Choice.Apply();
  };
  Button->OnClick = [Shared, Current, Show](TObject*) {
    *Current = (*Current + 1) % Shared->size();
    Show();
  };
  Show();
  return Button;
}

void TGalleryForm::AddTexturedPanelSection(int Top) {
  AddHeading(Top, "TTexturedPanel");
  AddNote(Margin, Top + 20, OwnerColumn - 2 * Margin, 28,
          "A bitmap tiled from the top-left corner, with an optional edge.");

  SamplePanel = new TTexturedPanel(this);
  SamplePanel->SetParent(Background);
  SamplePanel->SetBounds(Margin, Top + 52, OwnerColumn - 2 * Margin, 180);
  TTexturedPanel* Panel = SamplePanel;

  auto TileChoice = [Panel](const char* Name, void (*Draw)(TBitmap&)) {
    return TChoice{Name, [Panel, Draw] {
                     TBitmap Tile;
                     if (Draw) Draw(Tile);
                     Panel->SetBitmap(&Tile);
                   }};
  };
  int Row = Top + 52;
  AddChoiceButton(OwnerColumn, Row, "Tile",
                  {TileChoice("checker", DrawCheckerTile), TileChoice("gradient", DrawGradientTile),
                   TileChoice("program tile", LoadProgramTile), TileChoice("none", nullptr)});

  auto EdgeChoice = [Panel](const char* Name, unsigned Edge) {
    return TChoice{Name, [Panel, Edge] { Panel->SetEdgeFlags(static_cast<int>(Edge)); }};
  };
  AddChoiceButton(
      OwnerColumn, Row += RowStep, "EdgeFlags",
      {EdgeChoice("sunken", EDGE_SUNKEN), EdgeChoice("etched", EDGE_ETCHED),
       EdgeChoice("bump", EDGE_BUMP), EdgeChoice("none", 0), EdgeChoice("raised", EDGE_RAISED)});

  auto ColourChoice = [Panel](TColor Colour) {
    return TChoice{ColorToString(Colour), [Panel, Colour] { Panel->SetColor(Colour); }};
  };
  AddChoiceButton(OwnerColumn, Row += RowStep, "Color",
                  {ColourChoice(clBtnFace), ColourChoice(clWindow), ColourChoice(clSkyBlue),
                   ColourChoice(clNone)});
  AddNote(OwnerColumn, Row + RowStep, ButtonWidth, 80,
          "Color shows only while there is no tile. With clNone and no tile the panel "
          "paints nothing, and what lies behind it shows through.");
}

void TGalleryForm::AddHyperLabelSection(int Top) {
  AddHeading(Top, "THyperLabel");
  AddNote(Margin, Top + 20, OwnerColumn - 2 * Margin, 44,
          "A web link: hover and press to see its colours; releasing a button over it "
          "opens its address in the desktop's browser.");

  SampleLink = new THyperLabel(this);
  SampleLink->SetParent(Background);
  SampleLink->SetLeft(Margin);
  SampleLink->SetTop(Top + 76);
  SampleLink->SetTransparent(true);
  SampleLink->SetCaption("Open the example page");
  THyperLabel* Link = SampleLink;

  int Row = Top + 20;
  AddLabel(OwnerColumn, Row + 4, "URL");
  URLEdit = new TEdit(this);
  URLEdit->SetParent(Background);
  URLEdit->SetBounds(OwnerColumn + 32, Row, ButtonWidth - 32, 21);
  URLEdit->OnChange = [this, Link](TObject*) { Link->SetURL(URLEdit->Text()); };
  URLEdit->SetText("https://example.org/");

  auto ColourChoice = [](TColor Colour, std::function<void(TColor)> Set) {
    return TChoice{ColorToString(Colour), [Colour, Set] { Set(Colour); }};
  };
  auto FontColour = [Link](TColor C) { Link->Font()->SetColor(C); };
  auto HyperColour = [Link](TColor C) { Link->SetHyperColour(C); };
  auto PressedColour = [Link](TColor C) { Link->SetPressedColour(C); };
  AddChoiceButton(OwnerColumn, Row += RowStep, "Font.Color",
                  {ColourChoice(clNavy, FontColour), ColourChoice(clBlack, FontColour),
                   ColourChoice(clTeal, FontColour)});
  AddChoiceButton(OwnerColumn, Row += RowStep, "HyperColour",
                  {ColourChoice(clBlue, HyperColour), ColourChoice(clGreen, HyperColour),
                   ColourChoice(clPurple, HyperColour)});
  AddChoiceButton(OwnerColumn, Row += RowStep, "PressedColour",
                  {ColourChoice(clRed, PressedColour), ColourChoice(clMaroon, PressedColour),
                   ColourChoice(clFuchsia, PressedColour)});
  AddChoiceButton(OwnerColumn, Row += RowStep, "Transparent",
                  {TChoice{"yes", [Link] { Link->SetTransparent(true); }},
                   TChoice{"no", [Link] { Link->SetTransparent(false); }}});
}

}  // namespace gallery
