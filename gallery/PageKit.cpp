/*
 * Builds the frame of a gallery page on a sheet and stacks captioned edits, check boxes, choices,
 * buttons and notes in its right column. NextRow hands out the vertical places from one running
 * offset, FRowTop, so the rows stand in the order of the calls. The handlers set here capture
 * controls and the caller's functions, not the page object, and so still work once that object is
 * gone. Inspect belongs at the end, because it needs the editors that it adopts to exist.
 */
#include "gallery/PageKit.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "gallery/PropertyInspector.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"

namespace gallery {

namespace {

constexpr int LabelLeft = 8;
// From 118 to 312, so a field is 194 pixels wide.
constexpr int FieldWidth = FieldRight - FieldLeft;
constexpr int RowStep = 25;
constexpr int HeaderHeight = 46;
constexpr int LogHeight = 112;
constexpr int MaxLogLines = 200;

TLabel* AddLabel(TWinControl* Parent, int Left, int Top, const AnsiString& Caption) {
  auto* Label = new TLabel(Parent);
  Label->SetParent(Parent);
  Label->SetLeft(Left);
  Label->SetTop(Top);
  Label->SetCaption(Caption);
  return Label;
}

}  // namespace

TPanel* AddPanel(TWinControl* Parent, TAlign Align) {
  auto* Panel = new TPanel(Parent);
  Panel->SetParent(Parent);
  Panel->SetBevelOuter(bvNone);
  Panel->SetCaption("");
  Panel->SetAlign(Align);
  return Panel;
}

// ---------------------------------------------------------------------------------------------
// TEventLog

TEventLog::TEventLog(TComponent* AOwner) : TMemo(AOwner) {
  SetReadOnly(true);
  SetScrollBars(ssVertical);
  SetTabStop(false);
  SetText("");
}

// Trimming comes before adding, so the log settles at MaxLogLines. FCount is separate from the
// number of lines: after 201 one-line events the first is gone and the rest run from 2 to 201, and
// clearing the log does not restart the numbers.
void TEventLog::Add(const AnsiString& Event) {
  Lines()->BeginUpdate();
  while (Lines()->Count() >= MaxLogLines) Lines()->Delete(0);
  Lines()->Add(IntToStr(++FCount) + ". " + Event);
  Lines()->EndUpdate();
  // Sends the caret past the text, so that the newest line is the one in view.
  SetSelStart(INT_MAX);
}

// ---------------------------------------------------------------------------------------------
// TGalleryPage

TGalleryPage::TGalleryPage(TWinControl* Sheet, const AnsiString& Title, const AnsiString& Note)
    : FSheet(Sheet) {
  TPanel* Header = AddPanel(Sheet, alTop);
  Header->SetHeight(HeaderHeight);
  TLabel* Heading = AddLabel(Header, LabelLeft, 6, Title);
  Heading->Font()->SetStyle({fsBold});
  Heading->Font()->SetHeight(-13);
  AddLabel(Header, LabelLeft, 26, Note);

  TPanel* Column = AddPanel(Sheet, alRight);
  Column->SetWidth(ColumnWidth);
  FColumn = Column;
  // The page's own rows, shown once there are some.
  FOwnRows = AddPanel(Column, alTop);
  FOwnRows->SetVisible(false);

  // The sample area above the log, both left of the column.
  TPanel* Body = AddPanel(Sheet, alClient);
  TPanel* LogPanel = AddPanel(Body, alBottom);
  LogPanel->SetHeight(LogHeight);
  LogPanel->SetBorderWidth(4);
  TPanel* LogBar = AddPanel(LogPanel, alTop);
  LogBar->SetHeight(26);
  AddLabel(LogBar, 4, 6, "Events");
  auto* Clear = new TButton(Sheet);
  Clear->SetParent(LogBar);
  Clear->SetBounds(60, 1, 60, 22);
  Clear->SetCaption("Clear");
  FLog = new TEventLog(Sheet);
  FLog->SetParent(LogPanel);
  FLog->SetAlign(alClient);
  // A local copy of the pointer lets the handler capture the log itself instead of this, which may
  // be gone when the button is clicked.
  TEventLog* Log = FLog;
  Clear->OnClick = [Log](TObject*) { Log->Clear(); };

  TPanel* Sample = AddPanel(Body, alClient);
  Sample->SetBevelOuter(bvLowered);
  FSample = Sample;

  // Tab goes to the control first, then down the column, then to the log.
  Body->SetTabOrder(0);
  Sample->SetTabOrder(0);
  Column->SetTabOrder(1);
}

// Claims the next row and returns its top. A row takes at least 21 pixels plus a gap of 4: the
// first edit stands at 8 and the next row at 33, while a button of 23 moves the offset by 27. The
// panel grows with the offset, which pushes the inspector below it down.
int TGalleryPage::NextRow(int Height) {
  const int Top = FRowTop;
  FRowTop += std::max(Height, RowStep - 4) + 4;
  FOwnRows->SetHeight(FRowTop);
  FOwnRows->SetVisible(true);
  return Top;
}

// Reads FRowTop without moving it, so it must run before the NextRow call that claims the same
// row. The 3 pixels bring the caption level with the text of the field.
TLabel* TGalleryPage::AddRowLabel(const AnsiString& Caption) {
  return AddLabel(FOwnRows, LabelLeft, FRowTop + 3, Caption);
}

TEdit* TGalleryPage::AddEdit(const AnsiString& Caption, const AnsiString& Value,
                             std::function<void(const AnsiString&)> Changed) {
  AddRowLabel(Caption);
  auto* Edit = new TEdit(FSheet);
  Edit->SetParent(FOwnRows);
  Edit->SetBounds(FieldLeft, NextRow(21), FieldWidth, 21);
  Edit->SetText(Value);
  // Set after the initial text, so that filling the field does not call Changed. The check boxes
  // and choices keep the same order.
  Edit->OnChange = [Edit, Changed = std::move(Changed)](TObject*) { Changed(Edit->Text()); };
  return Edit;
}

// Takes its place from the caller and claims no row, which lets AddFlags put several boxes beside
// each other.
TCheckBox* TGalleryPage::AddCheckBoxAt(int Left, int Top, int Width, const AnsiString& Caption,
                                       bool Value, std::function<void(bool)> Changed) {
  auto* Box = new TCheckBox(FSheet);
  Box->SetParent(FOwnRows);
  Box->SetBounds(Left, Top + 2, Width, 17);
  Box->SetCaption(Caption);
  Box->SetChecked(Value);
  Box->OnClick = [Box, Changed = std::move(Changed)](TObject*) { Changed(Box->Checked()); };
  return Box;
}

TCheckBox* TGalleryPage::AddCheckBox(const AnsiString& Caption, bool Value,
                                     std::function<void(bool)> Changed) {
  return AddCheckBoxAt(LabelLeft, NextRow(17), ColumnWidth - 2 * LabelLeft, Caption, Value,
                       std::move(Changed));
}

std::vector<TCheckBox*> TGalleryPage::AddFlags(const std::vector<TFlag>& Flags) {
  constexpr int PerRow = 3;
  // 314 / 3 gives 104, so the boxes start at 8, 112 and 216 and are 100 wide.
  const int Width = (ColumnWidth - 2 * LabelLeft) / PerRow;
  std::vector<TCheckBox*> Boxes;
  int Top = 0;
  for (size_t I = 0; I < Flags.size(); ++I) {
    // A new row is claimed at indexes 0, 3, 6 and so on: seven flags take three rows, an empty
    // list none.
    if (I % PerRow == 0) Top = NextRow(17);
    Boxes.push_back(AddCheckBoxAt(LabelLeft + static_cast<int>(I % PerRow) * Width, Top, Width - 4,
                                  Flags[I].Caption, Flags[I].Value, Flags[I].Changed));
  }
  return Boxes;
}

TComboBox* TGalleryPage::AddChoice(const AnsiString& Caption, const std::vector<AnsiString>& Names,
                                   std::function<void(int)> Chosen) {
  AddRowLabel(Caption);
  auto* Combo = new TComboBox(FSheet);
  Combo->SetParent(FOwnRows);
  Combo->SetStyle(csDropDownList);
  Combo->SetBounds(FieldLeft, NextRow(21), FieldWidth, 21);
  for (const AnsiString& Name : Names) Combo->Items()->Add(Name);
  Combo->SetItemIndex(0);
  Combo->OnChange = [Combo, Chosen = std::move(Chosen)](TObject*) {
    // An index of -1 means that nothing is selected, and is not passed on.
    if (Combo->ItemIndex() >= 0) Chosen(Combo->ItemIndex());
  };
  return Combo;
}

TButton* TGalleryPage::AddButton(const AnsiString& Caption, std::function<void()> Clicked) {
  auto* Button = new TButton(FSheet);
  Button->SetParent(FOwnRows);
  Button->SetBounds(FieldLeft, NextRow(23), FieldWidth, 23);
  Button->SetCaption(Caption);
  Button->OnClick = [Clicked = std::move(Clicked)](TObject*) { Clicked(); };
  return Button;
}

TLabel* TGalleryPage::AddNote(const AnsiString& Text, int Lines) {
  TLabel* Note = AddLabel(FOwnRows, LabelLeft, FRowTop, Text);
  // With automatic sizing on, the label would fit itself to its text and lose the bounds set
  // below.
  Note->SetAutoSize(false);
  Note->SetWordWrap(true);
  Note->SetBounds(LabelLeft, NextRow(Lines * 14), ColumnWidth - 2 * LabelLeft, Lines * 14);
  return Note;
}

TPropertyInspector* TGalleryPage::Inspect(
    TPersistent* Control, const std::vector<std::pair<AnsiString, TWinControl*>>& Adopted) {
  auto* Inspector = new TPropertyInspector(FSheet, Control, FLog);
  Inspector->SetParent(FColumn);
  Inspector->SetAlign(alClient);
  // Adoption has to precede Build, which makes no row for a property that already has an editor.
  for (const auto& [Name, Editor] : Adopted) Inspector->Adopt(Name, Editor);
  Inspector->Build();
  return Inspector;
}

}  // namespace gallery
