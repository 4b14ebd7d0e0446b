// The edit and the memo: their text kept in the object, the string list that a memo's Lines is,
// and the windows that show and edit the text.
#include "platform/vcl/Edits.h"

#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/GraphicsQt.h"
#include "platform/vcl/MemoStore.h"
#include "platform/vcl/MemoView.h"

using platform_detail::TMemoView;
using platform_detail::WindowWidget;

namespace {

QLineEdit* LineWindow(const TWinControl* Control) {
  return qobject_cast<QLineEdit*>(WindowWidget(Control));
}

TMemoView* MemoWindow(const TWinControl* Control) {
  return dynamic_cast<TMemoView*>(WindowWidget(Control));
}

bool IsBreak(char C) { return C == '\r' || C == '\n'; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The memo's text

namespace platform_detail {

struct TMemoText {
  explicit TMemoText(TCustomMemo* AOwner) : Owner(AOwner) {}

  TCustomMemo* Owner;
  // Shared with the window, which may go after the memo.
  std::shared_ptr<TMemoStore> Shared = std::make_shared<TMemoStore>();
  TMemoStore& Store = *Shared;
  // A change made inside BeginUpdate/EndUpdate that the window has not been shown yet.
  bool Pending = false;

  // After the program changed the text.
  void Changed(bool Updating) {
    if (Updating) {
      Pending = true;
      return;
    }
    Pending = false;
    if (TMemoView* W = MemoWindow(Owner)) W->TextReset();
    Owner->SetModified(false);
    Owner->Change();
  }
};

// The lines of a memo, read from and written to its text.
class TMemoStrings final : public TStrings {
 public:
  explicit TMemoStrings(TCustomMemo* AMemo) : FMemo(AMemo) {}

  std::string_view View(int Index) const {
    TMemoStore& S = Store();
    if (Index < 0 || Index >= S.LineCount()) IndexError(Index);
    return S.Line(Index);
  }

  void Insert(int Index, const AnsiString& S) override {
    TMemoStore& M = Store();
    const int N = M.LineCount();
    if (Index < 0 || Index > N) IndexError(Index);
    // Where the line goes: before line Index, or at the end, after a break that the last line
    // gets if it has none.
    std::size_t At = M.Bytes().size();
    if (Index < N) At = static_cast<std::size_t>(M.Line(Index).data() - M.Bytes().data());
    AnsiString& Bytes = M.ChangeBytes();
    if (Index == N && !Bytes.empty() && !IsBreak(Bytes.back())) {
      Bytes += "\r\n";
      At = Bytes.size();
    }
    Bytes.insert(At, S + "\r\n");
    M.Reindex(At);
    Text().Changed(UpdateCount() > 0);
  }

  void Delete(int Index) override {
    TMemoStore& M = Store();
    const int N = M.LineCount();
    if (Index < 0 || Index >= N) IndexError(Index);
    const auto From = static_cast<std::size_t>(M.Line(Index).data() - M.Bytes().data());
    const std::size_t To =
        Index + 1 < N ? static_cast<std::size_t>(M.Line(Index + 1).data() - M.Bytes().data())
                      : M.Bytes().size();
    M.ChangeBytes().erase(From, To - From);
    M.Reindex(From);
    Text().Changed(UpdateCount() > 0);
  }

  void Clear() override {
    Store().SetBytes(AnsiString());
    Text().Changed(UpdateCount() > 0);
  }

 protected:
  AnsiString Get(int Index) const override { return AnsiString(View(Index)); }

  int GetCount() const override { return Store().LineCount(); }

  void Put(int Index, const AnsiString& S) override {
    const std::string_view Line = View(Index);
    TMemoStore& M = Store();
    const auto From = static_cast<std::size_t>(Line.data() - M.Bytes().data());
    M.ChangeBytes().replace(From, Line.size(), S);
    M.Reindex(From);
    Text().Changed(UpdateCount() > 0);
  }

  AnsiString GetTextStr() const override { return Store().Bytes(); }

  // The text is taken as it is, every byte kept.
  void SetTextStr(const AnsiString& Value) override { LoadTextStr(AnsiString(Value)); }

  // A loaded file's bytes become the text without a copy.
  void LoadTextStr(AnsiString&& Value) override {
    Store().SetBytes(std::move(Value));
    Text().Changed(UpdateCount() > 0);
  }

  void SetUpdateState(bool Updating) override {
    if (!Updating && Text().Pending) Text().Changed(false);
  }

 private:
  TMemoText& Text() const { return *FMemo->FMemo; }
  TMemoStore& Store() const { return FMemo->FMemo->Store; }
  TCustomMemo* FMemo;
};

}  // namespace platform_detail

// ---------------------------------------------------------------------------------------------
// TCustomEdit

const TClassInfo& TCustomEdit::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TCustomEdit>("TCustomEdit", &TWinControl::StaticClass())
          .Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, Default(0),
                    Unpublished)
          .Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, Default(false),
                    Unpublished)
          .Property("OnChange", &TCustomEdit::OnChange, Unpublished)
          .Publish("TabStop", Default(true))
          .Build();
  return Info;
}

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  FNativeWindow = true;
  FControlStyle = {csClickEvents, csSetCaption, csDoubleClicks, csFixedHeight};
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
}

TCustomEdit::~TCustomEdit() = default;

void TCustomEdit::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  ApplyReadOnly();
}

void TCustomEdit::ApplyReadOnly() {
  if (QLineEdit* Line = LineWindow(this)) Line->setReadOnly(FReadOnly);
}

void TCustomEdit::SetMaxLength(int Value) {
  if (Value < 0) Value = 0;
  if (Value == FMaxLength) return;
  FMaxLength = Value;
  if (QLineEdit* Line = LineWindow(this)) Line->setMaxLength(Value == 0 ? 32767 : Value);
}

int TCustomEdit::SelStart() const {
  if (QLineEdit* Line = LineWindow(this))
    return Line->hasSelectedText() ? Line->selectionStart() : Line->cursorPosition();
  if (TMemoView* Memo = MemoWindow(this)) return static_cast<int>(Memo->SelectionStart());
  return FSelStart;
}

int TCustomEdit::SelLength() const {
  if (QLineEdit* Line = LineWindow(this)) return Line->selectionLength();
  if (TMemoView* Memo = MemoWindow(this))
    return static_cast<int>(Memo->SelectionEnd() - Memo->SelectionStart());
  return FSelLength;
}

void TCustomEdit::SetSelStart(int Value) {
  Value = std::max(Value, 0);
  FSelStart = Value;
  FSelLength = 0;
  if (QLineEdit* Line = LineWindow(this)) Line->setCursorPosition(Value);
  if (TMemoView* Memo = MemoWindow(this)) Memo->Select(Value, Value);
}

void TCustomEdit::SetSelLength(int Value) {
  Value = std::max(Value, 0);
  const int Start = SelStart();
  FSelStart = Start;
  FSelLength = Value;
  if (QLineEdit* Line = LineWindow(this)) {
    if (Value == 0)
      Line->setCursorPosition(Start);
    else
      Line->setSelection(Start, Value);
  }
  if (TMemoView* Memo = MemoWindow(this))
    Memo->Select(Start, static_cast<std::int64_t>(Start) + Value);
}

void TCustomEdit::SelectAll() {
  if (QLineEdit* Line = LineWindow(this)) Line->selectAll();
  if (TMemoView* Memo = MemoWindow(this)) Memo->SelectAll();
  if (!HandleAllocated()) {
    FSelStart = 0;
    FSelLength = static_cast<int>(platform_detail::ToQString(Text()).size());
  }
}

void TCustomEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
      return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
      TWinControl::Dispatch(Message);
      ApplyColors();
      return;
    default:
      TWinControl::Dispatch(Message);
  }
}

void TCustomEdit::Change() {
  if (FFollower) FFollower();
  OnChange(this);
}

void platform_detail::SetTextFollower(TCustomEdit* Edit, const void* Owner,
                                      std::function<void()> Follower) {
  Edit->FFollowerOwner = Owner;
  Edit->FFollower = std::move(Follower);
}

void platform_detail::ClearTextFollower(TCustomEdit* Edit, const void* Owner) {
  if (Edit->FFollowerOwner != Owner) return;
  Edit->FFollowerOwner = nullptr;
  Edit->FFollower = nullptr;
}

void TCustomEdit::CreateWindowHandle(const TCreateParams&) {
  auto* W =
      new platform_detail::TControlWidgetT<QLineEdit>(this, platform_detail::ParentWidgetOf(this));
  platform_detail::AttachWidget(this, W);
  QObject::connect(W, &QLineEdit::textEdited, W, [this, W](const QString&) {
    if (W->Control()) WindowTextEdited();
  });
}

void TCustomEdit::WindowTextEdited() {
  QLineEdit* Line = LineWindow(this);
  if (!Line) return;
  FText = platform_detail::FromQString(Line->text());
  FModified = true;
  Change();
}

void TCustomEdit::InitializeWindow() {
  TWinControl::InitializeWindow();
  ApplyColors();
  if (QLineEdit* Line = LineWindow(this)) {
    Line->setText(platform_detail::ToQString(FText));
    Line->setReadOnly(FReadOnly);
    Line->setMaxLength(FMaxLength == 0 ? 32767 : FMaxLength);
    if (FSelLength > 0)
      Line->setSelection(FSelStart, FSelLength);
    else
      Line->setCursorPosition(FSelStart);
  }
}

void TCustomEdit::DestroyWnd() {
  if (HandleAllocated()) {
    FSelStart = SelStart();
    FSelLength = SelLength();
  }
  TWinControl::DestroyWnd();
}

void TCustomEdit::TextChanged() {
  if (QLineEdit* Line = LineWindow(this)) {
    FSelStart = 0;
    FSelLength = 0;
    Line->setText(platform_detail::ToQString(FText));
  }
  FModified = false;
  TWinControl::TextChanged();
  Change();
}

void TCustomEdit::ApplyColors() {
  QWidget* W = WindowWidget(this);
  if (!W) return;
  QPalette P = W->palette();
  const QColor Face = platform_detail::ToQColor(Color());
  const QColor Ink = platform_detail::ToQColor(Font()->Color());
  P.setColor(QPalette::Base, Face);
  P.setColor(QPalette::Text, Ink);
  W->setPalette(P);
}

const TClassInfo& TEdit::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TEdit>("TEdit", &TCustomEdit::StaticClass())
          .Creatable()
          .Publish({"Left",           "Top",         "Width",     "Height",      "Anchors",
                    "Color",          "Cursor",      "DragKind",  "DragMode",    "Enabled",
                    "Font",           "Hint",        "MaxLength", "ParentColor", "ParentFont",
                    "ParentShowHint", "ReadOnly",    "ShowHint",  "TabOrder",    "TabStop",
                    "Text",           "Visible",     "OnChange",  "OnClick",     "OnDblClick",
                    "OnEnter",        "OnExit",      "OnKeyDown", "OnKeyPress",  "OnKeyUp",
                    "OnMouseDown",    "OnMouseMove", "OnMouseUp"})
          .Build();
  return Info;
}

TEdit::TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

// ---------------------------------------------------------------------------------------------
// TCustomMemo

const TClassInfo& TCustomMemo::StaticClass() {
  static const TClassInfo Info = [] {
    RegisterEnum<TScrollStyle>({"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
    return TClassBuilder<TCustomMemo>("TCustomMemo", &TCustomEdit::StaticClass())
        .Property("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines, Unpublished)
        .Property("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars,
                  Default(ssNone), Unpublished)
        .Property("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns,
                  Default(true), Unpublished)
        .Property("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs, Default(false),
                  Unpublished)
        .Property("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap, Default(true),
                  Unpublished)
        .Build();
  }();
  return Info;
}

TCustomMemo::TCustomMemo(TComponent* AOwner)
    : TCustomEdit(AOwner),
      FMemo(std::make_unique<platform_detail::TMemoText>(this)),
      FLines(std::make_unique<platform_detail::TMemoStrings>(this)) {
  FControlStyle = {csClickEvents, csSetCaption, csDoubleClicks};
  SetBounds(Left(), Top(), 185, 89);
}

TCustomMemo::~TCustomMemo() {
  // The window goes first: it shows the text.
  DestroyWnd();
}

TStrings* TCustomMemo::Lines() const { return FLines.get(); }

std::string_view TCustomMemo::LineView(int Index) const { return FLines->View(Index); }

void TCustomMemo::SetLines(TStrings* Value) {
  if (Value) FLines->Assign(Value);
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  ApplyScrollBars();
}

void TCustomMemo::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  if (TMemoView* W = MemoWindow(this)) W->SetWordWrap(Value);
}

void TCustomMemo::ApplyReadOnly() {
  if (TMemoView* W = MemoWindow(this)) W->SetReadOnly(FReadOnly);
}

void TCustomMemo::SetWantTabs(bool Value) {
  FWantTabs = Value;
  if (TMemoView* W = MemoWindow(this)) W->SetTabChangesFocus(!Value);
}

void TCustomMemo::ApplyScrollBars() {
  TMemoView* W = MemoWindow(this);
  if (!W) return;
  const Qt::ScrollBarPolicy Shown = FHideScrollBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
  const bool Vertical = FScrollBars == ssVertical || FScrollBars == ssBoth;
  const bool Horizontal = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
  W->setVerticalScrollBarPolicy(Vertical ? Shown : Qt::ScrollBarAlwaysOff);
  W->setHorizontalScrollBarPolicy(Horizontal ? Shown : Qt::ScrollBarAlwaysOff);
}

void TCustomMemo::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE) {
    unsigned Code = DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    if (FWantReturns) Code |= DLGC_WANTALLKEYS;
    if (FWantTabs) Code |= DLGC_WANTTAB;
    Message.Result = Code;
    return;
  }
  TCustomEdit::Dispatch(Message);
}

AnsiString TCustomMemo::GetText() const { return FMemo->Store.Bytes(); }

void TCustomMemo::TextChanged() {
  FMemo->Store.SetBytes(std::move(FText));
  FText.clear();
  FSelStart = 0;
  FSelLength = 0;
  FMemo->Changed(false);
  TWinControl::TextChanged();
}

void TCustomMemo::CreateWindowHandle(const TCreateParams&) {
  auto* W = new TMemoView(this, platform_detail::ParentWidgetOf(this), FMemo->Shared);
  platform_detail::AttachWidget(this, W);
  W->OnUserEdit = [this, W] {
    if (W->Control()) WindowTextEdited();
  };
}

void TCustomMemo::WindowTextEdited() {
  FModified = true;
  Change();
}

void TCustomMemo::InitializeWindow() {
  TWinControl::InitializeWindow();
  ApplyColors();
  TMemoView* W = MemoWindow(this);
  if (!W) return;
  W->SetWordWrap(FWordWrap);
  W->SetTabChangesFocus(!FWantTabs);
  W->SetReadOnly(FReadOnly);
  ApplyScrollBars();
  W->TextReset();
  W->Select(FSelStart, static_cast<std::int64_t>(FSelStart) + FSelLength);
}

const TClassInfo& TMemo::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TMemo>("TMemo", &TCustomMemo::StaticClass())
          .Creatable()
          .Publish({"Left",        "Top",         "Width",          "Height",     "Align",
                    "Anchors",     "Color",       "Cursor",         "DragKind",   "DragMode",
                    "Enabled",     "Font",        "Hint",           "Lines",      "MaxLength",
                    "ParentColor", "ParentFont",  "ParentShowHint", "ReadOnly",   "ScrollBars",
                    "ShowHint",    "TabOrder",    "TabStop",        "Visible",    "WantReturns",
                    "WantTabs",    "WordWrap",    "OnChange",       "OnClick",    "OnDblClick",
                    "OnEnter",     "OnExit",      "OnKeyDown",      "OnKeyPress", "OnKeyUp",
                    "OnMouseDown", "OnMouseMove", "OnMouseUp"})
          .Build();
  return Info;
}

TMemo::TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}

void RegisterEditsClasses() { RegisterClasses({&TEdit::StaticClass(), &TMemo::StaticClass()}); }
