// What the gallery's pages are made of: a page with a heading, an area where the control
// stands, a column that sets its properties, and a log of its events.
//
// A page unit fills the sheet that the gallery gives it:
//
//   void AddWidgetPage(TWinControl* Sheet) {
//     TGalleryPage Page(Sheet, "TWidget", "What the widget is for, in a line.");
//     auto* Widget = new TWidget(Sheet);
//     Widget->SetParent(Page.Sample());
//     Widget->OnChange = [Log = Page.Log()](TObject*) { Log->Add("OnChange"); };
//     Page.AddButton("Reset()", [Widget] { Widget->Reset(); });
//     Page.Inspect(Widget);
//   }
//
// and is listed in GalleryForm.cpp (its tab and this function) and gallery/CMakeLists.txt.
//
// The column holds the page's own rows at its top (operations, sample data, notes) and under
// them the rows of every published property of the control, which Inspect makes from the
// control's class information (TPropertyInspector): a page does not list the properties.
//
// Every control of the page is owned by the sheet and lives as long as it; the TGalleryPage
// object is only the hand that places them and may go once the page is filled. The parts are
// aligned, so that the page follows the size of the window; the column runs down the right
// side, the log lies under the sample area.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/StdCtrls.h"

namespace gallery {

class TPropertyInspector;

// The column's geometry: its width, and where the fields of its rows begin and end (short of
// the room of the inspector's scroll bar).
constexpr int ColumnWidth = 330;
constexpr int FieldLeft = 118;
constexpr int FieldRight = ColumnWidth - 18;

// A read-only list of the events a page's control raised, newest last.
class TEventLog : public TMemo {
 public:
  explicit TEventLog(TComponent* AOwner);
  // Adds a numbered line and shows it; the oldest lines go once there are many.
  void Add(const AnsiString& Event);

 private:
  int FCount = 0;
};

// A plain panel (no bevel, no caption) that Parent owns and holds, aligned to Align: the parts
// of a page, and rows of a sample area.
TPanel* AddPanel(TWinControl* Parent, TAlign Align);

class TGalleryPage {
 public:
  TGalleryPage(TWinControl* Sheet, const AnsiString& Title, const AnsiString& Note);

  // Where the control stands; the page's sample controls are placed on it.
  TWinControl* Sample() const { return FSample; }
  TEventLog* Log() const { return FLog; }

  // The page's own rows, from the top of the column. Each shows the value it is given (for a
  // choice, the first one) and raises its callback when the user changes it.
  TEdit* AddEdit(const AnsiString& Caption, const AnsiString& Value,
                 std::function<void(const AnsiString&)> Changed);
  TCheckBox* AddCheckBox(const AnsiString& Caption, bool Value, std::function<void(bool)> Changed);
  TComboBox* AddChoice(const AnsiString& Caption, const std::vector<AnsiString>& Names,
                       std::function<void(int)> Chosen);
  // Check boxes, three to a row; gives them in the order of Flags.
  struct TFlag {
    AnsiString Caption;
    bool Value;
    std::function<void(bool)> Changed;
  };
  std::vector<TCheckBox*> AddFlags(const std::vector<TFlag>& Flags);
  TButton* AddButton(const AnsiString& Caption, std::function<void()> Clicked);
  // A text of Lines lines across the column.
  TLabel* AddNote(const AnsiString& Text, int Lines = 2);

  // The rows of every published property of Control, under the page's own; Adopted gives the
  // editors that the page made itself (in its own rows) for properties of that name.
  TPropertyInspector* Inspect(TPersistent* Control,
                              const std::vector<std::pair<AnsiString, TWinControl*>>& Adopted = {});

 private:
  TLabel* AddRowLabel(const AnsiString& Caption);
  TCheckBox* AddCheckBoxAt(int Left, int Top, int Width, const AnsiString& Caption, bool Value,
                           std::function<void(bool)> Changed);
  int NextRow(int Height);

  TWinControl* FSheet;
  TWinControl* FSample = nullptr;
  TWinControl* FColumn = nullptr;
  TPanel* FOwnRows = nullptr;
  TEventLog* FLog = nullptr;
  int FRowTop = 8;
};

}  // namespace gallery
