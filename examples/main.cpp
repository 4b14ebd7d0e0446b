// A window with a tiled background and a web link on it, read from its stored layout, built
// from the installed control library.
#include "controls/ControlLibrary.h"
#include "controls/HyperLbl.h"
#include "controls/TexturedPanel.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Streaming.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

namespace {

// The window's layout, as a form designer stores it: the form, then each component it holds,
// with the properties that differ from their defaults.
constexpr const char* LinkWindowLayout = R"(object LinkWindow: TLinkWindow
  Left = 0
  Top = 0
  Caption = 'Gleaner controls'
  ClientWidth = 320
  ClientHeight = 120
  Position = poScreenCenter
  object Background: TTexturedPanel
    Left = 0
    Top = 0
    Width = 320
    Height = 120
    Align = alClient
    object Link: THyperLabel
      Left = 24
      Top = 48
      Width = 98
      Height = 13
      Caption = 'Open example.org'
      HyperColour = clBlue
      PressedColour = clRed
      URL = 'https://example.org/'
    end
  end
end
)";

// A soft two-tone checker, 16 pixels a square.
void DrawChecker(TBitmap& Tile) {
  // The tile holds one whole period of the pattern, two squares each way, so copies laid side by
  // side join without a seam.
  Tile.SetSize(32, 32);
  TCanvas* Canvas = Tile.Canvas();
  // A TColor holds blue, green and red from the high byte down: 0xE8F0F4 is red 0xF4, green 0xF0
  // and blue 0xE8.
  Canvas->Brush()->SetColor(static_cast<TColor>(0xE8F0F4));
  Canvas->FillRect(Rect(0, 0, 32, 32));
  Canvas->Brush()->SetColor(static_cast<TColor>(0xDCE6EC));
  Canvas->FillRect(Rect(0, 0, 16, 16));
  Canvas->FillRect(Rect(16, 16, 32, 32));
}

// The form publishes a field for each component of its layout, which the layout reader sets.
class TLinkWindow : public TForm {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  TTexturedPanel* Background = nullptr;
  THyperLabel* Link = nullptr;

  explicit TLinkWindow(TComponent* AOwner) : TForm(AOwner) {
    InitLayout();
    // A layout may hold the tile too (Bitmap.Data); this one is drawn.
    TBitmap Tile;
    DrawChecker(Tile);
    Background->SetBitmap(&Tile);
  }
};

const TClassInfo& TLinkWindow::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TLinkWindow>("TLinkWindow", &TForm::StaticClass())
                                     .Field(PUBLISHED_FIELD(TLinkWindow, Background))
                                     .Field(PUBLISHED_FIELD(TLinkWindow, Link))
                                     .Build();
  return Info;
}

TLinkWindow* LinkWindow = nullptr;

}  // namespace

int main() {
  try {
    RegisterControlLibrary();
    RegisterLayout("TLinkWindow", LinkWindowLayout);
    Application->Initialize();
    Application->CreateForm(LinkWindow);
    Application->Run();
  } catch (const std::exception& E) {
    Application->ShowException(E);
  }
  return 0;
}
