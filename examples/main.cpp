// A window with a tiled background and a web link on it, built from the
// installed control library.
#include "controls/ControlLibrary.h"
#include "controls/HyperLbl.h"
#include "controls/TexturedPanel.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

namespace {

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

class TLinkWindow : public TForm {
 public:
  explicit TLinkWindow(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Gleaner controls");
    SetClientSize(320, 120);
    SetPosition(poScreenCenter);

    auto* Background = new TTexturedPanel(this);
    Background->SetParent(this);
    Background->SetAlign(alClient);
    TBitmap Tile;
    DrawChecker(Tile);
    // The panel copies the picture, so Tile may end with this constructor.
    Background->SetBitmap(&Tile);

    auto* Link = new THyperLabel(this);
    // The parent is the panel, so the link lies on the tiles; the owner is still the window, which
    // destroys both.
    Link->SetParent(Background);
    Link->SetLeft(24);
    Link->SetTop(48);
    Link->SetCaption("Open example.org");
    Link->SetURL("https://example.org/");
  }
};

TLinkWindow* LinkWindow = nullptr;

}  // namespace

int main() {
  try {
    RegisterControlLibrary();
    Application->Initialize();
    // The first form created this way becomes the main form, and closing it ends Run.
    Application->CreateForm(LinkWindow);
    Application->Run();
  } catch (const std::exception& E) {
    Application->ShowException(E);
  }
  return 0;
}
