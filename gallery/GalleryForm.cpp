#include "gallery/GalleryForm.h"

#include "gallery/CheckBoxExPage.h"
#include "gallery/DirectoryTreeViewPage.h"
#include "gallery/FontControlPage.h"
#include "gallery/HistoryComboBoxPage.h"
#include "gallery/HyperLabelPage.h"
#include "gallery/MyStringGridPage.h"
#include "gallery/NewScrollBarPage.h"
#include "gallery/ProgressPanelPage.h"
#include "gallery/TexturedPanelPage.h"

namespace gallery {

// The constructor does not set this; the code that makes the form has to.
TGalleryForm* GalleryForm = nullptr;

namespace {

// The pages, in the order of their tabs: the tab's text and the function that fills the page.
struct TPageEntry {
  const char* Caption;
  void (*Fill)(TWinControl* Sheet);
};

const TPageEntry PageEntries[] = {
    {"TTexturedPanel", AddTexturedPanelPage},
    {"THyperLabel", AddHyperLabelPage},
    {"TDirectoryTreeView", AddDirectoryTreeViewPage},
    {"TNewScrollBar", AddNewScrollBarPage},
    {"TCheckBoxEx", AddCheckBoxExPage},
    {"THistoryComboBox", AddHistoryComboBoxPage},
    {"TFontControl", AddFontControlPage},
    {"TProgressPanel", AddProgressPanelPage},
    {"TMyStringGrid", AddMyStringGridPage},
};

}  // namespace

TGalleryForm::TGalleryForm(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Gleaner control gallery");
  SetPosition(poScreenCenter);
  // The smallest window at which every page fits: the user cannot make it smaller.
  SetClientSize(800, 600);
  Constraints()->SetMinWidth(Width());
  Constraints()->SetMinHeight(Height());

  Pages = new TPageControl(this);
  Pages->SetParent(this);
  Pages->SetAlign(alClient);
  Pages->SetMultiLine(true);
  for (const TPageEntry& Entry : PageEntries) {
    auto* Sheet = new TTabSheet(this);
    Sheet->SetPageControl(Pages);
    Sheet->SetCaption(Entry.Caption);
    Entry.Fill(Sheet);
  }
}

}  // namespace gallery
