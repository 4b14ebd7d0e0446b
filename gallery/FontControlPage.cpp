#include "gallery/FontControlPage.h"

#include <functional>
#include <memory>
#include <vector>

#include "controls/FontControl.h"
#include "gallery/PageKit.h"
#include "platform/classes/Streaming.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ColorDialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

namespace gallery {

namespace {

// The bar as a form's layout places it: read from its block, the control runs Loaded, which
// fills its name list from the screen's fonts.
const char* const FontBarLayout =
    "object FontBar: TFontControl\n"
    "  Left = 12\n"
    "  Top = 12\n"
    "  Tools = [fctColour, fctBold, fctItalic, fctUnderline, fctStrikeOut]\n"
    "  ImageList = FontGlyphs\n"
    "end\n";

const char* const SampleText =
    "The quick brown fox jumps over the lazy dog.\r\n"
    "Pack my box with five dozen liquor jugs.\r\n"
    "\r\n"
    "0123456789 (&) [?] {!} \"quotes\" 'apostrophes'";

// The tool glyphs, 16 x 16 each, in the order of the tools: '#' ink, 'o' the frame of the
// colour bar, 'c' the colour the bar shows, anything else transparent.
constexpr int GlyphSize = 16;
// Indexed by tool, row and column. DrawGlyphs reads GlyphSize characters of every string, so no
// row may be shorter.
const char* const Glyphs[5][GlyphSize] = {
    {"................", "................", ".......##.......", ".......##.......",
     "......####......", "......#..#......", ".....##..##.....", ".....##..##.....",
     "....########....", "....##....##....", "...##......##...", "..####....####..",
     "................", ".oooooooooooooo.", ".occcccccccccco.", ".oooooooooooooo."},
    {"................", "................", "..#########.....", "...###...###....",
     "...###...###....", "...###...###....", "...###..###.....", "...########.....",
     "...###...####...", "...###....###...", "...###....###...", "...###...####...",
     "..##########....", "................", "................", "................"},
    {"................", "................", "......######....", "........##......",
     "........##......", ".......##.......", ".......##.......", "......##........",
     "......##........", ".....##.........", ".....##.........", "....##..........",
     "..######........", "................", "................", "................"},
    {"................", "..####....####..", "...##......##...", "...##......##...",
     "...##......##...", "...##......##...", "...##......##...", "...##......##...",
     "...##......##...", "....##....##....", ".....######.....", "................",
     "................", "..############..", "................", "................"},
    {"................", "................", ".....#####.#....", "....##...###....",
     "...##.....##....", "...##......#....", "....###.........", ".##############.",
     ".........###....", "..........##....", "...#......##....", "...##....##.....",
     "...#.#####......", "................", "................", "................"},
};

// The mask colour: AddMasked turns the pixels that have it see-through.
constexpr TColor Transparent = clFuchsia;

// Fills List with the five glyphs, the colour button's bar in Colour.
void DrawGlyphs(TImageList* List, TColor Colour) {
  TBitmap Strip;
  // All five glyphs lie side by side in one bitmap of 80 x 16 pixels.
  Strip.SetSize(5 * GlyphSize, GlyphSize);
  TCanvas* Canvas = Strip.Canvas();
  for (int G = 0; G < 5; ++G)
    for (int Y = 0; Y < GlyphSize; ++Y)
      for (int X = 0; X < GlyphSize; ++X) {
        const char Dot = Glyphs[G][Y][X];
        // A system colour such as clWindowText is an index and not a mix of red, green and blue,
        // so ColorToRGB resolves it before it is drawn as a pixel.
        const TColor Ink = Dot == '#'   ? clBlack
                           : Dot == 'o' ? clGray
                           : Dot == 'c' ? ColorToRGB(Colour)
                                        : Transparent;
        // Glyph G starts at column G * 16: column 3 of glyph 2 lands at X = 35.
        Canvas->SetPixel(G * GlyphSize + X, Y, Ink);
      }
  // The old pictures go first. Without this the new ones would be appended after them, and indexes
  // 0 to 4 would still show the old colour.
  List->Clear();
  List->AddMasked(&Strip, Transparent);
}

// The first of the screen's fonts whose name holds Piece; empty when none does.
AnsiString ScreenFontWith(const char* Piece) {
  // The match is case-sensitive and may lie anywhere in the name, so "Serif" also accepts a face
  // called "Sans Serif" if that comes first in the list.
  TStrings* Fonts = Screen->Fonts();
  for (int I = 0; I < Fonts->Count(); ++I)
    if (Fonts->Strings(I).find(Piece) != AnsiString::npos) return Fonts->Strings(I);
  return AnsiString();
}

// Each style brings its own leading comma, so a font without styles leaves no gap: "Name, 14 pt,
// bold, clNavy" or just "Name, 14 pt, clNavy".
AnsiString Describe(const TFont* Font) {
  AnsiString Styles;
  const struct {
    TFontStyle Style;
    const char* Name;
  } Names[] = {{fsBold, "bold"},
               {fsItalic, "italic"},
               {fsUnderline, "underline"},
               {fsStrikeOut, "strike-out"}};
  for (const auto& N : Names)
    if (Font->Style().Contains(N.Style)) Styles += AnsiString(", ") + N.Name;
  return Format("%s, %d pt%s, %s", Font->Name().c_str(), Font->Size(), Styles.c_str(),
                ColorToString(Font->Color()).c_str());
}

AnsiString SenderName(TObject* Sender) {
  // The particular classes are tested before TComponent, which they all descend from and which
  // would otherwise catch them first. A null Sender fails every cast and gives "?".
  if (auto* Button = dynamic_cast<TToolButton*>(Sender))
    return Format("the %s button", Button->Hint().c_str());
  if (dynamic_cast<TComboBox*>(Sender)) return "the name list";
  if (dynamic_cast<TEdit*>(Sender)) return "the size field";
  if (auto* Control = dynamic_cast<TComponent*>(Sender)) return Control->Name();
  return "?";
}

// A font to give the bar: a face of the screen's (or one it lacks), a size and styles.
struct TPreset {
  AnsiString Name;
  int Size;
  TFontStyles Style;
};

}  // namespace

void AddFontControlPage(TWinControl* Sheet) {
  TGalleryPage Page(Sheet, "TFontControl",
                    "A font tool bar: pick a face, set the size by the arrows or by typing, "
                    "toggle the styles; the text below follows.");

  auto* FirstGlyphs = new TImageList(Sheet);
  FirstGlyphs->SetName("FontGlyphs");
  DrawGlyphs(FirstGlyphs, clBlack);
  // The page may destroy the list and make another of the same name.
  auto Glyphs = [Sheet] { return dynamic_cast<TImageList*>(Sheet->FindComponent("FontGlyphs")); };

  TPanel* BarRow = AddPanel(Page.Sample(), alTop);
  BarRow->SetHeight(46);
  auto* Bar = dynamic_cast<TFontControl*>(ReadComponent(FontBarLayout, Sheet, BarRow));

  TPanel* TextRow = AddPanel(Page.Sample(), alClient);
  TextRow->SetBorderWidth(12);
  auto* Sample = new TMemo(Sheet);
  Sample->SetParent(TextRow);
  Sample->SetAlign(alClient);
  Sample->SetScrollBars(ssVertical);
  Sample->SetText(SampleText);
  Sample->Font()->SetName(ScreenFontWith("Sans"));
  Sample->Font()->SetSize(12);
  Bar->SetUserFont(Sample->Font());

  auto* ColourDialog = new TColorDialog(Sheet);
  TEventLog* Log = Page.Log();

  // The colour button's glyph shows the colour.
  auto ShowColour = [Bar, Glyphs](TColor Colour) {
    TImageList* List = Glyphs();
    if (!List) return;
    DrawGlyphs(List, Colour);
    // The tool bar draws the new pictures once it is given its list again.
    TImageList* Shown = Bar->ImageList();
    Bar->SetImageList(nullptr);
    Bar->SetImageList(Shown);
  };

  Bar->OnChange = [Bar, Sample, Log](TObject* Sender) {
    TFont* Font = Bar->GetUserFont();
    Sample->SetFont(Font);
    Log->Add("OnChange from " + SenderName(Sender) + ": " + Describe(Font));
  };
  Bar->OnColourClick = [Bar, Sample, Log, ColourDialog, ShowColour](TObject* Sender) {
    Log->Add("OnColourClick from " + SenderName(Sender));
    TFont* Font = Bar->GetUserFont();
    ColourDialog->SetColor(Font->Color());
    if (!ColourDialog->Execute()) {
      Log->Add("The colour dialog was cancelled");
      return;
    }
    // The bar keeps the colour of the font it was last given.
    Font->SetColor(ColourDialog->Color());
    Bar->SetUserFont(Font);
    Sample->SetFont(Font);
    ShowColour(Font->Color());
    Log->Add("SetUserFont with " + Describe(Font));
  };

  // Faces of the screen's where there are such, and one that the list lacks.
  std::vector<TPreset> Presets;
  const TPreset Wanted[] = {{"Serif", 14, {fsBold}}, {"Mono", 10, {fsUnderline}}};
  for (const TPreset& W : Wanted)
    if (const AnsiString Face = ScreenFontWith(W.Name.c_str()); !Face.empty())
      Presets.push_back({Face, W.Size, W.Style});
  Presets.push_back({"No Such Face", 18, {fsItalic, fsStrikeOut}});
  std::vector<AnsiString> PresetNames{"(a font to give it)"};
  for (const TPreset& P : Presets) PresetNames.push_back(Format("%s %d", P.Name.c_str(), P.Size));
  Page.AddChoice("SetUserFont", PresetNames, [Bar, Sample, Log, Presets](int Index) {
    if (Index == 0) return;
    const TPreset& P = Presets[static_cast<size_t>(Index - 1)];
    TFont Font;
    Font.Assign(Bar->GetUserFont());
    Font.SetName(P.Name);
    Font.SetSize(P.Size);
    Font.SetStyle(P.Style);
    Bar->SetUserFont(&Font);
    Sample->SetFont(&Font);
    Log->Add("SetUserFont with " + Describe(&Font));
  });
  Page.AddButton("GetUserFont",
                 [Bar, Log] { Log->Add("GetUserFont gives " + Describe(Bar->GetUserFont())); });

  Page.AddButton("Destroy FontGlyphs", [Bar, Log, Sheet, Glyphs] {
    TImageList* List = Glyphs();
    if (!List) return;
    delete List;
    Log->Add(Bar->ImageList() ? "ImageList still set" : "The bar let go of the list");
    // Another list of the same name, for ImageList to be given again.
    auto* Fresh = new TImageList(Sheet);
    Fresh->SetName("FontGlyphs");
    DrawGlyphs(Fresh, Bar->GetUserFont()->Color());
  });
  Bar->OnResize = [Bar, Log](TObject*) {
    Log->Add(Format("OnResize to %d x %d", Bar->Width(), Bar->Height()));
  };
  Page.AddNote(
      "Read from a layout: only Loaded fills the names. A change of Tools builds the buttons "
      "anew, all up.");
  Page.Inspect(Bar);
}

}  // namespace gallery
