/*
 * Makes editors for an object's published properties from its class information, going down into
 * the objects it publishes. Build sets TRowBuilder to work, and an editor gets two sides: a
 * handler that writes the property through Apply, and a binding that Refresh runs to show the
 * present value. FShowing is set while the bindings run, so that the changes they make to the
 * editors are not written back. A timer repeats Refresh to catch changes made elsewhere. PlaceRows
 * scrolls by moving and hiding whole rows.
 */
#include "gallery/PropertyInspector.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "controls/NewScrollBar.h"
#include "gallery/PageKit.h"
#include "platform/rtl/Guards.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"

namespace gallery {

namespace {

// The rows lie between the left margin and the scroll bar, which has its room kept also while
// it is not needed, so that nothing moves when it comes.
constexpr int BarWidth = 16;
constexpr int RowLeft = 8;
constexpr int RowRight = FieldRight;
constexpr int RowHeight = 25;
constexpr int MemoLines = 3;
// A third of the row for a check box, half of it for a number with its label.
constexpr int Third = (RowRight - RowLeft) / 3;
// The row is 304 pixels wide from 8 to 312, which gives cells of 101 for a third and 152 for a
// half.
constexpr int Half = (RowRight - RowLeft) / 2;
constexpr int NumberWidth = 42;
constexpr int ArrowsWidth = 15;
// These limits hold for the arrows and for typed numbers. INT_MIN lies outside them, so it can
// stand for text that is not a number.
constexpr int NumberMin = -99999;
constexpr int NumberMax = 99999;
// How often the editors look at the control's values.
constexpr unsigned RefreshMs = 400;
constexpr int WheelRows = 3;
// Stands in the lists for a null reference and is recognised by its text when chosen.
const char* const NoComponent = "(none)";

// One property of the target, or of an object that the target publishes, and where it lives.
struct TBound {
  AnsiString Path;  // "Enabled", "Font.Size"
  const TPropInfo* Prop;
  // Asked anew at each access instead of keeping a pointer: for "Font.Size" it gives the font that
  // the target has at that moment, even if the object was replaced after the rows were made.
  std::function<TObject*()> Instance;

  TValue Value() const { return Prop->GetValue(Instance()); }
  void Set(const TValue& V) const { Prop->SetValue(Instance(), V); }
};

// The width that Text takes in Control's font.
int TextWidthIn(const TControl* Control, const AnsiString& Text) {
  TBitmap Probe;
  Probe.SetSize(1, 1);
  Probe.Canvas()->Font()->Assign(Control->Font());
  return Probe.Canvas()->TextWidth(Text);
}

// Bindings of fields that take typing ask this first, so that a refresh does not overwrite text
// while the user is in the middle of it. Screen may be null.
bool HasFocus(const TWinControl* Control) {
  return Control->Focused() || (Screen && Screen->ActiveControl() == Control);
}

// The text of a value as the drop-down lists and edits show it.
AnsiString ShownText(const TValue& V) {
  switch (V.Kind()) {
    case TValue::vkInteger:
      return IntToStr(static_cast<int>(V.AsInteger()));
    case TValue::vkString:
    case TValue::vkIdent:
      return V.AsString();
    default:
      return AnsiString();
  }
}

// A value of an identifier-mapped integer from the text of its drop-down item.
TValue IdentOrNumber(const AnsiString& Text) {
  // INT_MIN is the answer for text that is no number, and the second test tells it from the real
  // number INT_MIN. So "255" becomes the integer 255 and "clRed" an identifier.
  const int Number = StrToIntDef(Text, INT_MIN);
  if (Number != INT_MIN || Text == IntToStr(INT_MIN)) return TValue::Integer(Number);
  return TValue::Ident(Text);
}

bool InSet(const TValue& V, const AnsiString& Member) {
  const auto& Items = V.AsItems();
  return std::find(Items.begin(), Items.end(), Member) != Items.end();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rows

struct TPropertyInspector::TRow {
  // The inspector owns the panel; the row just points at it.
  TPanel* Panel;
  // Measured from the top of the whole content, not of the view. Scrolling leaves it alone, and
  // PlaceRows works out the panel's place from it.
  int Top;
  int Height;
};

// Lays rows out cell by cell: check boxes three to a row, numbers two to a row when their
// labels are short, everything else a row of its own.
class TPropertyInspector::TRowBuilder {
 public:
  explicit TRowBuilder(TPropertyInspector* Inspector) : FInspector(Inspector) {}

  void Heading(const AnsiString& Text);
  void Flag(const TBound& B);
  void Number(const TBound& B);
  void Bounds(const TBound (&Sides)[4]);
  void Choice(const TBound& B);
  void Reference(const TBound& B);
  void Text(const TBound& B);
  void Lines(const TBound& B, TStrings* Strings);
  void Set(const TBound& B);
  void FontName(const TBound& B);

  // The rows of Object's published properties (those without an editor yet), named Prefix and
  // the property's name, on the object that Instance gives.
  void Properties(TPersistent* Object, const AnsiString& Prefix,
                  const std::function<TObject*()>& Instance);

  // Ends the row being filled.
  void Break();

 private:
  // The editors belong to the inspector; the components they may refer to, to the sheet.
  TComponent* Owner() const { return FInspector; }
  TComponent* Sheet() const { return FInspector->Owner(); }
  // A row of Height.
  TPanel* NewRow(int Height = RowHeight);
  // Span cells of a row of Of cells: in the row being filled while they fit, else in a new row
  // (which leaves the first cells empty under a set's name). X is the first cell's left edge.
  TPanel* Cell(int Span, int Of, int& X);
  TLabel* AddLabel(TPanel* Row, int X, const AnsiString& Caption);
  TComboBox* AddCombo(TPanel* Row, const AnsiString& Path, TComboBoxStyle Style);
  TCheckBox* AddCheckBox(TPanel* Row, int X, int Width, const AnsiString& Caption);
  TEdit* AddNumberField(TPanel* Row, int X, int Width, const TBound& B);
  // How many cells of Of Caption's check box takes.
  int Span(const AnsiString& Caption, int Of) const;

  TPropertyInspector* FInspector;
  TPanel* FRow = nullptr;
  int FOf = 0;      // how many cells the row being filled has
  int FUsed = 0;    // and how many are taken
  int FIndent = 0;  // cells that stay empty at the start of a following row
};

TPanel* TPropertyInspector::TRowBuilder::NewRow(int Height) {
  // A row made directly ends the one being filled; Cell sets FRow again for the rows that it fills
  // itself.
  FRow = nullptr;
  auto* Panel = new TPanel(Owner());
  Panel->SetParent(FInspector);
  Panel->SetBevelOuter(bvNone);
  Panel->SetCaption("");
  Panel->SetBounds(0, 0, ColumnWidth - BarWidth, Height);
  // The wheel may turn over a row or over the bare inspector, so both pass it to the same method.
  Panel->OnMouseWheel = [Inspector = FInspector](TObject*, TShiftState, int Delta, TPoint,
                                                 bool& Handled) {
    Inspector->Wheel(Delta);
    Handled = true;
  };
  // The top of 0 is a placeholder that AddRow replaces.
  FInspector->AddRow(std::make_unique<TRow>(TRow{Panel, 0, Height}));
  return Panel;
}

void TPropertyInspector::TRowBuilder::Break() {
  FRow = nullptr;
  FIndent = 0;
}

// Starts a new row when there is none, when the division changes, or when the span does not fit:
// with two of three cells taken, a span of 2 goes to the next row. Single cells in thirds start at
// 8, 109 and 210. Span must not exceed Of.
TPanel* TPropertyInspector::TRowBuilder::Cell(int Span, int Of, int& X) {
  if (!FRow || FOf != Of || FUsed + Span > Of) {
    FRow = NewRow();
    FOf = Of;
    // The indent yields to a wide item: with an indent of 1 in a row of three, a span of 2 starts
    // at the second cell, but a span of 3 at the first.
    FUsed = std::min(FIndent, Of - Span);
  }
  const int Width = Of == 3 ? Third : Half;
  X = RowLeft + FUsed * Width;
  FUsed += Span;
  return FRow;
}

int TPropertyInspector::TRowBuilder::Span(const AnsiString& Caption, int Of) const {
  const int Width = Of == 3 ? Third : Half;
  // The 24 pixels are for the box itself and some air. The division below rounds up: in thirds, a
  // caption of 70 needs 94 pixels and one cell, a caption of 90 needs 114 and two. A longer one is
  // cut off at the full row.
  const int Needed = TextWidthIn(FInspector, Caption) + 24;
  return std::min(Of, (Needed + Width - 1) / Width);
}

TLabel* TPropertyInspector::TRowBuilder::AddLabel(TPanel* Row, int X, const AnsiString& Caption) {
  auto* Label = new TLabel(Owner());
  Label->SetParent(Row);
  Label->SetLeft(X);
  Label->SetTop(5);
  Label->SetCaption(Caption);
  return Label;
}

TCheckBox* TPropertyInspector::TRowBuilder::AddCheckBox(TPanel* Row, int X, int Width,
                                                        const AnsiString& Caption) {
  auto* Box = new TCheckBox(Owner());
  Box->SetParent(Row);
  Box->SetBounds(X, 4, Width, 17);
  Box->SetCaption(Caption);
  return Box;
}

void TPropertyInspector::TRowBuilder::Heading(const AnsiString& Text) {
  Break();
  TLabel* Label = AddLabel(NewRow(), RowLeft, Text);
  Label->Font()->SetStyle({fsBold});
}

void TPropertyInspector::TRowBuilder::Flag(const TBound& B) {
  int X = 0;
  const int Cells = Span(B.Path, 3);
  TPanel* Row = Cell(Cells, 3, X);
  TCheckBox* Box = AddCheckBox(Row, X, Cells * Third - 4, B.Path);
  FInspector->FEditors[B.Path] = Box;
  Box->OnClick = [I = FInspector, B, Box](TObject*) {
    const bool On = Box->Checked();
    // Apply runs the edit before it returns, so the inner function may refer to B and to locals.
    // The outer handler lives on and therefore holds its own copy of B. Booleans travel as the
    // identifiers "True" and "False".
    I->Apply(B.Path, On ? "True" : "False",
             [&B, On] { B.Set(TValue::Ident(On ? "True" : "False")); });
  };
  FInspector->AddBinding([B, Box] {
    const bool On = B.Value().AsString() == "True";
    if (Box->Checked() != On) Box->SetChecked(On);
  });
}

TEdit* TPropertyInspector::TRowBuilder::AddNumberField(TPanel* Row, int X, int Width,
                                                       const TBound& B) {
  auto* Edit = new TEdit(Owner());
  Edit->SetParent(Row);
  Edit->SetBounds(X, 2, Width, 21);
  // The four fields made by Bounds share one caption, so the hint is what tells them apart.
  Edit->SetHint(B.Path);
  auto* Arrows = new TUpDown(Owner());
  Arrows->SetParent(Row);
  Arrows->SetMin(NumberMin);
  Arrows->SetMax(NumberMax);
  // With separators a text such as "1,234" would not be read back as a number.
  Arrows->SetThousands(false);
  Arrows->SetPosition(static_cast<int>(B.Value().AsInteger()));
  // The range and position are set before the edit is tied to the arrows, so the edit starts from
  // the property's value. OnChange follows later, which keeps this first text from being applied.
  Arrows->SetAssociate(Edit);
  FInspector->FEditors[B.Path] = Edit;
  Edit->OnChange = [I = FInspector, B, Edit](TObject*) {
    const int Number = StrToIntDef(Trim(Edit->Text()), INT_MIN);
    // Unfinished input such as an empty field or a lone "-" comes out as INT_MIN and is passed
    // over without a log line, as are numbers beyond the limits.
    if (Number < NumberMin || Number > NumberMax) return;
    I->Apply(B.Path, IntToStr(Number), [&B, Number] { B.Set(TValue::Integer(Number)); });
  };
  FInspector->AddBinding([B, Edit, Arrows] {
    if (HasFocus(Edit)) return;
    const int Number = static_cast<int>(B.Value().AsInteger());
    // Compares numbers, not texts, so " 12" counts as 12 and is left as it is. The new value goes
    // in through the arrows, which keeps their position and the edit's text together.
    if (StrToIntDef(Trim(Edit->Text()), INT_MIN) != Number) Arrows->SetPosition(Number);
  });
  return Edit;
}

void TPropertyInspector::TRowBuilder::Number(const TBound& B) {
  // The field stands at the right of its half; a label too long for the half takes the row,
  // and the field stands at the right of the row.
  const int FieldOffset = Half - NumberWidth - ArrowsWidth - 4;
  // The offset is 152 - 42 - 15 - 4 = 91, so a label wider than 87 pixels takes both halves. The
  // field then starts at 251, the same place as in a right half, and the columns stay in line.
  const int Cells = TextWidthIn(FInspector, B.Path) > FieldOffset - 4 ? 2 : 1;
  int X = 0;
  TPanel* Row = Cell(Cells, 2, X);
  AddLabel(Row, X, B.Path);
  AddNumberField(Row, X + (Cells - 1) * Half + FieldOffset, NumberWidth, B);
}

void TPropertyInspector::TRowBuilder::Bounds(const TBound (&Sides)[4]) {
  Break();
  constexpr int Height = 32;
  constexpr int FieldsLeft = 100;
  constexpr int Field = 34;
  // A field of 34 and its arrows of 15 make 49, which leaves one pixel before the next. The fields
  // start at 100, 150, 200 and 250 and end at 299, short of the row's right edge.
  constexpr int Step = 50;
  TPanel* Row = NewRow(Height);
  TLabel* Caption = AddLabel(Row, RowLeft, "Left, Top, Width, Height");
  Caption->SetAutoSize(false);
  Caption->SetWordWrap(true);
  Caption->SetBounds(RowLeft, 1, FieldsLeft - RowLeft - 4, 28);
  for (int I = 0; I < 4; ++I) {
    TEdit* Edit = AddNumberField(Row, FieldsLeft + I * Step, Field, Sides[I]);
    Edit->SetTop(5);
  }
}

TComboBox* TPropertyInspector::TRowBuilder::AddCombo(TPanel* Row, const AnsiString& Path,
                                                     TComboBoxStyle Style) {
  AddLabel(Row, RowLeft, Path);
  auto* Combo = new TComboBox(Owner());
  Combo->SetParent(Row);
  Combo->SetStyle(Style);
  Combo->SetBounds(FieldLeft, 2, RowRight - FieldLeft, 21);
  Combo->SetDropDownCount(16);
  // Entering the editor here also makes Editor find it, so the property counts as having a row
  // from now on.
  FInspector->FEditors[Path] = Combo;
  return Combo;
}

void TPropertyInspector::TRowBuilder::Choice(const TBound& B) {
  Break();
  TComboBox* Combo = AddCombo(NewRow(), B.Path, csDropDownList);
  const TEnumNames* Names = B.Prop->Names();
  // With this flag an item may also be a plain number, so its text goes through IdentOrNumber;
  // without it the text is taken as an identifier.
  const bool Idents = Names->Idents;
  for (const auto& Entry : Names->Entries) Combo->Items()->Add(Entry.first);
  const int Named = Combo->Items()->Count();
  Combo->OnChange = [I = FInspector, B, Combo, Idents](TObject*) {
    if (Combo->ItemIndex() < 0) return;
    const AnsiString Text = Combo->Text();
    I->Apply(B.Path, Text,
             [&B, &Text, Idents] { B.Set(Idents ? IdentOrNumber(Text) : TValue::Ident(Text)); });
  };
  // A value without a name (a colour given as a number) stands as the last item.
  FInspector->AddBinding([B, Combo, Named] {
    const AnsiString Text = ShownText(B.Value());
    int Index = Combo->Items()->IndexOf(Text);
    // The list holds at most one item beyond the named ones: an older extra is deleted before the
    // new text is added. Going from one unnamed colour to another therefore replaces the last
    // item, and a named value leaves the list alone.
    if (Index < 0) {
      while (Combo->Items()->Count() > Named) Combo->Items()->Delete(Named);
      Index = Combo->Items()->Add(Text);
    }
    if (Combo->ItemIndex() != Index) Combo->SetItemIndex(Index);
  });
}

void TPropertyInspector::TRowBuilder::Reference(const TBound& B) {
  Break();
  TComboBox* Combo = AddCombo(NewRow(), B.Path, csDropDownList);
  TComponent* Sheet = this->Sheet();
  // The sheet's named components that the property takes: setting one succeeds only for those
  // of its class, and the value it had is given back at once.
  auto Fill = [B, Combo, Sheet] {
    TObject* Instance = B.Instance();
    TComponent* Had = B.Prop->GetComponent(Instance);
    Combo->Items()->Clear();
    Combo->Items()->Add(NoComponent);
    for (int I = 0; I < Sheet->ComponentCount(); ++I) {
      TComponent* C = Sheet->Components(I);
      // Components without a name are left out because OnChange finds the chosen one again by its
      // name. The instance itself is not offered either. A component that the property accepts
      // stays set until the next one is tried, which is why the old value is put back after the
      // loop.
      if (C->Name().empty() || C == Instance || !B.Prop->SetComponent(Instance, C)) continue;
      Combo->Items()->Add(C->Name());
    }
    B.Prop->SetComponent(Instance, Had);
    const int Index = Combo->Items()->IndexOf(Had ? Had->Name() : AnsiString(NoComponent));
    Combo->SetItemIndex(Index);
  };
  Fill();
  // Components may have been added or renamed since the last look, so the list is made again as it
  // opens.
  Combo->OnDropDown = [Fill](TObject*) { Fill(); };
  Combo->OnChange = [I = FInspector, B, Combo, Sheet](TObject*) {
    if (Combo->ItemIndex() < 0) return;
    const AnsiString Name = Combo->Text();
    TComponent* Chosen = Name == NoComponent ? nullptr : Sheet->FindComponent(Name);
    I->Apply(B.Path, Name, [&B, Chosen] { B.Prop->SetComponent(B.Instance(), Chosen); });
  };
  FInspector->AddBinding([B, Combo] {
    const TComponent* Current = B.Prop->GetComponent(B.Instance());
    const AnsiString Name = Current ? Current->Name() : AnsiString(NoComponent);
    int Index = Combo->Items()->IndexOf(Name);
    // The present component may be missing from the list, for example when it was named after the
    // last fill; its name is then added so that it can be selected.
    if (Index < 0) Index = Combo->Items()->Add(Name);
    if (Combo->ItemIndex() != Index) Combo->SetItemIndex(Index);
  });
}

void TPropertyInspector::TRowBuilder::Text(const TBound& B) {
  Break();
  TPanel* Row = NewRow();
  AddLabel(Row, RowLeft, B.Path);
  auto* Edit = new TEdit(Owner());
  Edit->SetParent(Row);
  Edit->SetBounds(FieldLeft, 2, RowRight - FieldLeft, 21);
  FInspector->FEditors[B.Path] = Edit;
  Edit->OnChange = [I = FInspector, B, Edit](TObject*) {
    const AnsiString Text = Edit->Text();
    // The quotes are for the log line of a refused value; the property gets the bare text.
    I->Apply(B.Path, "'" + Text + "'", [&B, &Text] { B.Set(TValue::String(Text)); });
  };
  FInspector->AddBinding([B, Edit] {
    if (HasFocus(Edit)) return;
    const AnsiString Text = B.Value().AsString();
    if (Edit->Text() != Text) Edit->SetText(Text);
  });
}

void TPropertyInspector::TRowBuilder::Lines(const TBound& B, TStrings* Strings) {
  Break();
  // Three lines of 14 and 8 for the border make 50, in a row of 54.
  constexpr int MemoHeight = MemoLines * 14 + 8;
  TPanel* Row = NewRow(MemoHeight + 4);
  AddLabel(Row, RowLeft, B.Path);
  auto* Memo = new TMemo(Owner());
  Memo->SetParent(Row);
  Memo->SetBounds(FieldLeft, 2, RowRight - FieldLeft, MemoHeight);
  Memo->SetScrollBars(ssVertical);
  Memo->SetText(Strings->Text());
  FInspector->FEditors[B.Path] = Memo;
  // Looks the list up at each use, because the property may hold another one by then. The result
  // is null when there is none, and both users below check for that.
  auto Object = [B] { return dynamic_cast<TStrings*>(B.Prop->GetObject(B.Instance())); };
  Memo->OnChange = [I = FInspector, B, Memo, Object](TObject*) {
    I->Apply(B.Path, "its lines", [Memo, Object] {
      // Equal text is not written, which spares the control a change that is none.
      if (TStrings* Lines = Object(); Lines && Lines->Text() != Memo->Text())
        Lines->SetText(Memo->Text());
    });
  };
  FInspector->AddBinding([Memo, Object] {
    TStrings* Lines = Object();
    if (!Lines || HasFocus(Memo) || Lines->Text() == Memo->Text()) return;
    Memo->SetText(Lines->Text());
  });
}

void TPropertyInspector::TRowBuilder::Set(const TBound& B) {
  Break();
  int X = 0;
  TPanel* Row = Cell(1, 3, X);
  AddLabel(Row, X, B.Path);
  // Set after the name has taken the first cell, so the first members follow in the same row and
  // later rows start under them, in the second cell.
  FIndent = 1;
  bool First = true;
  for (const auto& Entry : B.Prop->Names()->Entries) {
    const AnsiString Member = Entry.first;
    // At most two cells, because the indent takes the first of three; a longer member would
    // otherwise slide under the name.
    const int Cells = std::min(2, Span(Member, 3));
    Row = Cell(Cells, 3, X);
    TCheckBox* Box = AddCheckBox(Row, X, Cells * Third - 4, Member);
    Box->SetHint(B.Path + ": " + Member);
    FInspector->FMembers[B.Path][Member] = Box;
    // The first member's box stands for the whole set in FEditors. The single boxes are reached by
    // MemberEditor.
    if (First) FInspector->FEditors[B.Path] = Box;
    First = false;
    Box->OnClick = [I = FInspector, B, Box, Member](TObject*) {
      const bool On = Box->Checked();
      I->Apply(B.Path, (On ? "+" : "-") + Member, [&B, &Member, On] {
        // Starts from the set as it is now, so members changed elsewhere are kept. The member is
        // removed before it may be added, so it cannot appear twice: bold with "+fsItalic" gives
        // bold and italic, and a second "+fsItalic" the same.
        std::vector<AnsiString> Items = B.Value().AsItems();
        Items.erase(std::remove(Items.begin(), Items.end(), Member), Items.end());
        if (On) Items.push_back(Member);
        B.Set(TValue::Set(std::move(Items)));
      });
    };
    FInspector->AddBinding([B, Box, Member] {
      const bool On = InSet(B.Value(), Member);
      if (Box->Checked() != On) Box->SetChecked(On);
    });
  }
  // Drops the indent, which would otherwise shift the rows of the next property.
  Break();
}

void TPropertyInspector::TRowBuilder::FontName(const TBound& B) {
  Break();
  // A style with an editable field, so a font that is not in the list can be typed. Without a
  // Screen the list stays empty and typing is the one way in.
  TComboBox* Combo = AddCombo(NewRow(), B.Path, csDropDown);
  if (Screen) Combo->Items()->Assign(Screen->Fonts());
  Combo->SetText(B.Value().AsString());
  Combo->OnChange = [I = FInspector, B, Combo](TObject*) {
    const AnsiString Name = Combo->Text();
    // Clearing the field to type another name passes through an empty text, which is not applied.
    if (Name.empty()) return;
    I->Apply(B.Path, Name, [&B, &Name] { B.Set(TValue::String(Name)); });
  };
  FInspector->AddBinding([B, Combo] {
    if (HasFocus(Combo)) return;
    const AnsiString Name = B.Value().AsString();
    if (Combo->Text() != Name) Combo->SetText(Name);
  });
}

// ---------------------------------------------------------------------------------------------
// TPropertyInspector

TPropertyInspector::TPropertyInspector(TComponent* AOwner, TPersistent* Target, TEventLog* Log)
    : TPanel(AOwner), FTarget(Target), FLog(Log) {
  SetBevelOuter(bvNone);
  SetCaption("");
  OnMouseWheel = [this](TObject*, TShiftState, int Delta, TPoint, bool& Handled) {
    Wheel(Delta);
    Handled = true;
  };
  FTimer = new TTimer(this);
  FTimer->SetInterval(RefreshMs);
  FTimer->OnTimer = [this](TObject*) {
    // Polling is skipped while the inspector is not showing, so pages out of sight cost no
    // property reads.
    if (Showing()) Refresh();
  };
}

TPropertyInspector::~TPropertyInspector() {
  // The rows go while the inspector is whole: their events call into it.
  BeforeDestruction();
  // Done in the destructor's body because the members, such as the bindings and the editor map,
  // are still alive here; they are destroyed after it.
  DestroyComponents();
}

// Registers the editor and adds no binding, so keeping it in step with the property is up to
// whoever made it. It has an effect on rows made afterwards, hence the call before Build.
void TPropertyInspector::Adopt(const AnsiString& Name, TWinControl* Editor) {
  FEditors[Name] = Editor;
}

// Sorts the properties by kind in one pass and makes the rows in a second, so that small check
// boxes and numbers can share rows. It calls itself for inner objects, with a longer prefix and an
// Instance that goes through the outer one. The descent ends at objects that publish no further
// ones, so published objects must not lead back to themselves.
void TPropertyInspector::TRowBuilder::Properties(TPersistent* Object, const AnsiString& Prefix,
                                                 const std::function<TObject*()>& Instance) {
  // The properties by the kind of their rows, each kind in the order of publication.
  std::vector<TBound> Flags, Numbers, Choices, Texts, Sets, Objects;
  const char* const SideNames[] = {"Left", "Top", "Width", "Height"};
  TBound Sides[4] = {};
  int SideCount = 0;
  for (const auto& Prop : Object->ClassType().Properties()) {
    const AnsiString Path = Prefix + Prop->Name();
    // The test uses the full path: an adopted "Font" leaves out the font with all its parts, an
    // adopted "Font.Size" just that one.
    if (Prop->Kind() == pkEvent || FInspector->Editor(Path)) continue;
    const TBound B{Path, Prop.get(), Instance};
    const auto Side = std::find(std::begin(SideNames), std::end(SideNames), Prop->Name());
    // The sides are gathered for the outer object alone; an inner object's "Width" gets an
    // ordinary number row.
    if (Prefix.empty() && Side != std::end(SideNames)) {
      Sides[Side - std::begin(SideNames)] = B;
      ++SideCount;
      continue;
    }
    switch (Prop->Kind()) {
      case pkBoolean:
        Flags.push_back(B);
        break;
      case pkInteger:
        (Prop->Names() ? Choices : Numbers).push_back(B);
        break;
      case pkEnumeration:
      case pkComponent:
        Choices.push_back(B);
        break;
      case pkString:
        Texts.push_back(B);
        break;
      case pkSet:
        Sets.push_back(B);
        break;
      default:
        Objects.push_back(B);
        break;
    }
  }
  // Bounds reads all four entries, so it is called when each has been filled.
  if (SideCount == 4) Bounds(Sides);
  for (const TBound& B : Flags) Flag(B);
  Break();
  for (const TBound& B : Numbers) Number(B);
  for (const TBound& B : Choices) {
    if (B.Prop->Kind() == pkComponent)
      Reference(B);
    else
      Choice(B);
  }
  // "Name" means a typeface in a font but plain text elsewhere, such as a component's own name, so
  // the list of fonts is kept to fonts.
  const bool IsFont = dynamic_cast<TFont*>(Object) != nullptr;
  for (const TBound& B : Texts) {
    if (IsFont && B.Prop->Name() == "Name")
      FontName(B);
    else
      Text(B);
  }
  for (const TBound& B : Sets) Set(B);
  for (const TBound& B : Objects) {
    Break();
    TPersistent* Inner = B.Prop->GetObject(Instance());
    // An object that is null now gets no rows, and none appear later, because rows are made just
    // here.
    if (!Inner) continue;
    if (auto* Strings = dynamic_cast<TStrings*>(Inner)) {
      Lines(B, Strings);
      continue;
    }
    // The object's own published properties, each under the object's name.
    Properties(Inner, B.Path + ".",
               [B] { return static_cast<TObject*>(B.Prop->GetObject(B.Instance())); });
  }
  Break();
}

// Meant to be called once, after the adoptions. Several editors are made empty, so Refresh fills
// them, and PlaceRows then gives the finished rows their places.
void TPropertyInspector::Build() {
  TRowBuilder Rows(this);
  Rows.Heading("Published properties of " + FTarget->ClassName());
  TObject* Target = FTarget;
  Rows.Properties(FTarget, "", [Target] { return Target; });
  Refresh();
  PlaceRows();
}

void TPropertyInspector::AddRow(std::unique_ptr<TRow> Row) {
  // Rows are stacked without gaps: heights of 25, 25 and 54 get the tops 0, 25 and 50, and a
  // content height of 104.
  Row->Top = FRows.empty() ? 0 : FRows.back()->Top + FRows.back()->Height;
  FRows.push_back(std::move(Row));
}

TWinControl* TPropertyInspector::Editor(const AnsiString& Path) const {
  const auto It = FEditors.find(Path);
  return It == FEditors.end() ? nullptr : It->second;
}

TWinControl* TPropertyInspector::MemberEditor(const AnsiString& Path,
                                              const AnsiString& Member) const {
  const auto Set = FMembers.find(Path);
  if (Set == FMembers.end()) return nullptr;
  const auto It = Set->second.find(Member);
  return It == Set->second.end() ? nullptr : It->second;
}

// The way from an editor to a property. An exception from the setter ends here as a log line, and
// does not reach the event that called. The refresh afterwards shows what the property really
// holds, which may differ from what was asked when the setter adjusted or refused it.
void TPropertyInspector::Apply(const AnsiString& Name, const AnsiString& Shown,
                               const std::function<void()>& Edit) {
  if (FShowing) return;
  try {
    Edit();
  } catch (const Exception& E) {
    if (FLog) FLog->Add(Name + " = " + Shown + " refused: " + E.Message());
  }
  Refresh();
}

void TPropertyInspector::Refresh() {
  // Holds for this scope and puts the former value back on leaving, also when a binding throws.
  const TRestore Quiet(FShowing, true);
  for (const auto& Show : FBindings) Show();
}

int TPropertyInspector::ContentHeight() const {
  return FRows.empty() ? 0 : FRows.back()->Top + FRows.back()->Height;
}

int TPropertyInspector::ViewHeight() const { return ClientHeight(); }

void TPropertyInspector::Resize() {
  TPanel::Resize();
  PlaceRows();
}

// Shows whole rows, starting with the first whose top is at or below FOffset. Take ten rows of 25
// and a view of 110: an offset of 30 starts with the row at 50, and four rows are shown. The
// largest offset is 140, which starts with the row at 150 and still shows the last one.
void TPropertyInspector::PlaceRows() {
  const int View = ViewHeight();
  const int Content = ContentHeight();
  // The bar is made the first time the content is too high, and is kept from then on. A view of 0
  // is passed over, since the inspector has no real size yet.
  if (Content > View && !FScrollBar && View > 0) {
    FScrollBar = new TNewScrollBar(this);
    FScrollBar->SetParent(this);
    FScrollBar->SetKind(sbVertical);
    FScrollBar->SetButtonType(btSeparate);
    FScrollBar->SetTracking(true);
    FScrollBar->SetTabStop(true);
    FScrollBar->SetLine(RowHeight);
    // The bar tells of a position before it takes it: the rows follow, the bar is left alone.
    FScrollBar->OnScroll = [this](TObject*, TScrollCode Code, int& Pos) {
      // FFollowingBar tells PlaceRows not to set the position of a bar that is in the middle of
      // reporting it. It also stops this handler from entering itself.
      if (Code == scEndScroll || FFollowingBar) return;
      const TRestore Following(FFollowingBar, true);
      ScrollTo(Pos);
    };
  }
  // Past the end, the last rows stand at the bottom.
  FOffset = std::max(0, std::min(FOffset, Content - View));
  int First = 0;
  while (First < static_cast<int>(FRows.size()) && FRows[First]->Top < FOffset) ++First;
  const int Origin = First < static_cast<int>(FRows.size()) ? FRows[First]->Top : 0;
  for (int I = 0; I < static_cast<int>(FRows.size()); ++I) {
    const TRow& Row = *FRows[I];
    const int Y = Row.Top - Origin;
    // A row that would be cut at the lower edge is hidden, because its controls are shown or
    // hidden as a whole.
    const bool InView = I >= First && Y + Row.Height <= View;
    if (InView) Row.Panel->SetTop(Y);
    Row.Panel->SetVisible(InView);
  }
  if (FScrollBar) {
    FScrollBar->SetBounds(Width() - BarWidth, 0, BarWidth, std::max(View, 0));
    FScrollBar->SetRange(std::max(Content, 1));
    FScrollBar->SetPage(std::max(View, 0));
    if (!FFollowingBar) FScrollBar->SetPosition(FOffset);
  }
}

// Takes offsets beyond either end, since PlaceRows limits them.
void TPropertyInspector::ScrollTo(int Offset) {
  FOffset = Offset;
  PlaceRows();
}

void TPropertyInspector::Wheel(int Delta) {
  // The direction alone counts, not the size of Delta: a positive one goes up by three rows, 75
  // pixels.
  const int Rows = Delta > 0 ? -WheelRows : WheelRows;
  ScrollTo(std::max(0, FOffset + Rows * RowHeight));
}

void TPropertyInspector::ScrollInView(const TControl* Control) {
  for (const auto& Row : FRows) {
    // The control may be the row's panel or something inside it, such as its edit. One that is in
    // no row changes nothing.
    if (Control != Row->Panel && !Row->Panel->ContainsControl(Control)) continue;
    // A row above the view is brought to the top, one below it to the bottom, and one already
    // inside causes no move. With a view of 110, a row of 25 at 300 needs the offset 215;
    // PlaceRows then starts at the next whole row, which keeps the wanted one in view.
    if (Row->Top < FOffset)
      ScrollTo(Row->Top);
    else if (Row->Top + Row->Height > FOffset + ViewHeight())
      ScrollTo(Row->Top + Row->Height - ViewHeight());
    return;
  }
}

}  // namespace gallery
