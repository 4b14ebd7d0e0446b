#include "gallery/PageKit.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"

namespace gallery {

namespace {

constexpr int ColumnWidth = 330;
constexpr int LabelLeft = 8;
constexpr int FieldLeft = 118;
constexpr int FieldWidth = 200;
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

void TEventLog::Add(const AnsiString& Event) {
  Lines()->BeginUpdate();
  while (Lines()->Count() >= MaxLogLines) Lines()->Delete(0);
  Lines()->Add(IntToStr(++FCount) + ". " + Event);
  Lines()->EndUpdate();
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

int TGalleryPage::NextRow(int Height) {
  const int Top = FRowTop;
  FRowTop += std::max(Height, RowStep - 4) + 4;
  return Top;
}

TLabel* TGalleryPage::AddRowLabel(const AnsiString& Caption) {
  return AddLabel(FColumn, LabelLeft, FRowTop + 3, Caption);
}

TEdit* TGalleryPage::AddEdit(const AnsiString& Caption, const AnsiString& Value,
                             std::function<void(const AnsiString&)> Changed) {
  AddRowLabel(Caption);
  auto* Edit = new TEdit(FSheet);
  Edit->SetParent(FColumn);
  Edit->SetBounds(FieldLeft, NextRow(21), FieldWidth, 21);
  Edit->SetText(Value);
  Edit->OnChange = [Edit, Changed = std::move(Changed)](TObject*) { Changed(Edit->Text()); };
  return Edit;
}

TCheckBox* TGalleryPage::AddCheckBoxAt(int Left, int Top, int Width, const AnsiString& Caption,
                                       bool Value, std::function<void(bool)> Changed) {
  auto* Box = new TCheckBox(FSheet);
  Box->SetParent(FColumn);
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
  const int Width = (ColumnWidth - 2 * LabelLeft) / PerRow;
  std::vector<TCheckBox*> Boxes;
  int Top = 0;
  for (size_t I = 0; I < Flags.size(); ++I) {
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
  Combo->SetParent(FColumn);
  Combo->SetStyle(csDropDownList);
  Combo->SetBounds(FieldLeft, NextRow(21), FieldWidth, 21);
  for (const AnsiString& Name : Names) Combo->Items()->Add(Name);
  Combo->SetItemIndex(0);
  Combo->OnChange = [Combo, Chosen = std::move(Chosen)](TObject*) {
    if (Combo->ItemIndex() >= 0) Chosen(Combo->ItemIndex());
  };
  return Combo;
}

TComboBox* TGalleryPage::AddColourChoice(const AnsiString& Caption,
                                         const std::vector<TColor>& Colours,
                                         std::function<void(TColor)> Chosen) {
  std::vector<AnsiString> Names;
  for (TColor Colour : Colours) Names.push_back(ColorToString(Colour));
  return AddChoice(Caption, Names, [Colours, Chosen = std::move(Chosen)](int Index) {
    Chosen(Colours[static_cast<size_t>(Index)]);
  });
}

TUpDown* TGalleryPage::AddNumberAt(int Left, int Top, int Width, int Min, int Max, int Value,
                                   std::function<void(int)> Changed) {
  auto* Edit = new TEdit(FSheet);
  Edit->SetParent(FColumn);
  Edit->SetBounds(Left, Top, Width, 21);
  auto* Arrows = new TUpDown(FSheet);
  Arrows->SetParent(FColumn);
  Arrows->SetMin(Min);
  Arrows->SetMax(Max);
  Arrows->SetThousands(false);
  Arrows->SetPosition(Value);
  Arrows->SetAssociate(Edit);
  Edit->OnChange = [Edit, Min, Max, Changed = std::move(Changed)](TObject*) {
    const int Number = StrToIntDef(Trim(Edit->Text()), INT_MIN);
    if (Number >= Min && Number <= Max) Changed(Number);
  };
  return Arrows;
}

TUpDown* TGalleryPage::AddNumber(const AnsiString& Caption, int Min, int Max, int Value,
                                 std::function<void(int)> Changed) {
  AddRowLabel(Caption);
  return AddNumberAt(FieldLeft, NextRow(21), 64, Min, Max, Value, std::move(Changed));
}

std::function<void()> TGalleryPage::AddBounds(TControl* Control) {
  TLabel* Caption = AddLabel(FColumn, LabelLeft, FRowTop, "Left, Top, Width, Height");
  Caption->SetAutoSize(false);
  Caption->SetWordWrap(true);
  Caption->SetBounds(LabelLeft, FRowTop, FieldLeft - LabelLeft - 4, 28);
  const int Top = NextRow(28) + 3;
  constexpr int Field = 36;
  constexpr int Step = Field + 15 + 1;
  TUpDown* Left = AddNumberAt(FieldLeft, Top, Field, -2000, 2000, Control->Left(),
                              [Control](int V) { Control->SetLeft(V); });
  TUpDown* Upper = AddNumberAt(FieldLeft + Step, Top, Field, -2000, 2000, Control->Top(),
                               [Control](int V) { Control->SetTop(V); });
  TUpDown* Width = AddNumberAt(FieldLeft + 2 * Step, Top, Field, 0, 2000, Control->Width(),
                               [Control](int V) { Control->SetWidth(V); });
  TUpDown* Height = AddNumberAt(FieldLeft + 3 * Step, Top, Field, 0, 2000, Control->Height(),
                                [Control](int V) { Control->SetHeight(V); });
  // One label names the row: each field says which number it holds in its hint.
  const std::pair<TUpDown*, const char*> Names[] = {
      {Left, "Left"}, {Upper, "Top"}, {Width, "Width"}, {Height, "Height"}};
  for (const auto& [Arrows, Name] : Names) Arrows->Associate()->SetHint(Name);
  return [Control, Left, Upper, Width, Height] {
    Left->SetPosition(Control->Left());
    Upper->SetPosition(Control->Top());
    Width->SetPosition(Control->Width());
    Height->SetPosition(Control->Height());
  };
}

TButton* TGalleryPage::AddButton(const AnsiString& Caption, std::function<void()> Clicked) {
  auto* Button = new TButton(FSheet);
  Button->SetParent(FColumn);
  Button->SetBounds(FieldLeft, NextRow(23), FieldWidth, 23);
  Button->SetCaption(Caption);
  Button->OnClick = [Clicked = std::move(Clicked)](TObject*) { Clicked(); };
  return Button;
}

TLabel* TGalleryPage::AddNote(const AnsiString& Text, int Lines) {
  TLabel* Note = AddLabel(FColumn, LabelLeft, FRowTop, Text);
  Note->SetAutoSize(false);
  Note->SetWordWrap(true);
  Note->SetBounds(LabelLeft, NextRow(Lines * 14), ColumnWidth - 2 * LabelLeft, Lines * 14);
  return Note;
}

}  // namespace gallery
