// What the gallery's pages are made of: a page with a heading, an area where the control
// stands, a column of owner controls that set its properties, and a log of its events.
//
// A page unit fills the sheet that the gallery gives it:
//
//   void AddWidgetPage(TWinControl* Sheet) {
//     TGalleryPage Page(Sheet, "TWidget", "What the widget is for, in a line.");
//     auto* Widget = new TWidget(Sheet);
//     Widget->SetParent(Page.Sample());
//     Widget->OnChange = [Log = Page.Log()](TObject*) { Log->Add("OnChange"); };
//     Page.AddCheckBox("Enabled", true, [Widget](bool On) { Widget->SetEnabled(On); });
//     Page.AddNumber("Width", 0, 600, Widget->Width(), [Widget](int W) { Widget->SetWidth(W); });
//   }
//
// and is listed in GalleryForm.cpp (its tab and this function) and gallery/CMakeLists.txt.
//
// Every control of the page is owned by the sheet and lives as long as it; the TGalleryPage
// object is only the hand that places them and may go once the page is filled. The parts are
// aligned, so that the page follows the size of the window; the column runs down the right
// side and holds about nineteen rows at the smallest size of the gallery, the log lies under
// the sample area.
#pragma once

#include <functional>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/StdCtrls.h"

namespace gallery {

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

  // Rows of the column, from the top. Each shows the value it is given (for a choice, the
  // first one: the control's value as it stands) and raises its callback when the user
  // changes it.
  TEdit* AddEdit(const AnsiString& Caption, const AnsiString& Value,
                 std::function<void(const AnsiString&)> Changed);
  TCheckBox* AddCheckBox(const AnsiString& Caption, bool Value, std::function<void(bool)> Changed);
  TComboBox* AddChoice(const AnsiString& Caption, const std::vector<AnsiString>& Names,
                       std::function<void(int)> Chosen);
  TComboBox* AddColourChoice(const AnsiString& Caption, const std::vector<TColor>& Colours,
                             std::function<void(TColor)> Chosen);
  // An edit for a whole number with arrows beside it; Changed gets every valid number.
  TUpDown* AddNumber(const AnsiString& Caption, int Min, int Max, int Value,
                     std::function<void(int)> Changed);
  // Left, Top, Width and Height of Control in one row of four numbers. Gives the function that
  // shows the control's bounds again once they changed otherwise (from its OnResize, say).
  std::function<void()> AddBounds(TControl* Control);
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

 private:
  TLabel* AddRowLabel(const AnsiString& Caption);
  TCheckBox* AddCheckBoxAt(int Left, int Top, int Width, const AnsiString& Caption, bool Value,
                           std::function<void(bool)> Changed);
  TUpDown* AddNumberAt(int Left, int Top, int Width, int Min, int Max, int Value,
                       std::function<void(int)> Changed);
  int NextRow(int Height);

  TWinControl* FSheet;
  TWinControl* FSample = nullptr;
  TWinControl* FColumn = nullptr;
  TEventLog* FLog = nullptr;
  int FRowTop = 8;
};

}  // namespace gallery
