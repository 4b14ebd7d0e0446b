#pragma once
// Edit controls: the one-line edit (TEdit) and the multi-line memo (TMemo).
//
// Both keep their text in the object, as bytes, so that it can be set and read without a
// window; the window shows the bytes as UTF-8 when they are valid UTF-8, else as
// Windows-1252. A memo's text is held exactly as it was set or loaded (Lines->LoadFromFile
// keeps every byte) until the user edits it in the window; from then on it is the window's
// lines joined by CR LF, as UTF-8.
//
// A memo's lines (Lines) are its text split at CR LF, LF or CR, never where the window wraps
// it; a break at the very end does not make an empty last line, so an empty memo has no
// lines.
//
// A memo's window takes a long text (a file of a gigabyte, a list of many thousand lines) at
// once: the text stays in the memo, and the window lays out only the lines that come into view.

#include <functional>
#include <memory>
#include <string_view>

#include "platform/classes/Classes.h"
#include "platform/classes/Lists.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Controls.h"

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TCustomEdit;

namespace platform_detail {
struct TMemoText;
class TMemoStrings;

// Follower, for as long as Owner keeps it, hears of every change of Edit's text before Edit's
// OnChange: an up-down keeps its position with what is typed in the edit it is associated
// with. An edit has one follower; ClearTextFollower lets go of it only when Owner set it.
void SetTextFollower(TCustomEdit* Edit, const void* Owner, std::function<void()> Follower);
void ClearTextFollower(TCustomEdit* Edit, const void* Owner);
}  // namespace platform_detail

// ---------------------------------------------------------------------------------------------
// TCustomEdit / TEdit

class TCustomEdit : public TWinControl {
 public:
  explicit TCustomEdit(TComponent* AOwner);
  ~TCustomEdit() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // Whether the user may not change the text. Default: false.
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  // The most characters the user may type; 0 for no limit. Default: 0.
  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int Value);
  // Whether the user has changed the text since it was last set by the program.
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }

  // The selection, in characters of the shown text; the caret is at its end.
  int SelStart() const;
  void SetSelStart(int Value);
  int SelLength() const;
  void SetSelLength(int Value);
  void SelectAll();
  void Clear() { SetText(AnsiString()); }

  void Dispatch(TMessage& Message) override;

  // Stored as the name of the form's method. Default: none.
  TNotifyEvent OnChange;

 protected:
  // Raises OnChange; called for every change of the text, by the program or by the user.
  virtual void Change();

  void CreateWindowHandle(const TCreateParams& Params) override;
  void InitializeWindow() override;
  void DestroyWnd() override;
  void TextChanged() override;

  // The window's colours follow Color and the font's colour.
  void ApplyColors();
  // The window follows ReadOnly.
  virtual void ApplyReadOnly();
  // The user changed the window's text.
  virtual void WindowTextEdited();

  bool FReadOnly = false;
  int FMaxLength = 0;
  bool FModified = false;
  // The selection while there is no window.
  int FSelStart = 0;
  int FSelLength = 0;

 private:
  friend void platform_detail::SetTextFollower(TCustomEdit*, const void*, std::function<void()>);
  friend void platform_detail::ClearTextFollower(TCustomEdit*, const void*);

  const void* FFollowerOwner = nullptr;
  std::function<void()> FFollower;
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }
};

// ---------------------------------------------------------------------------------------------
// TCustomMemo / TMemo

class TCustomMemo : public TCustomEdit {
 public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // The text as lines; stored (as Lines.Strings) when there are any.
  TStrings* Lines() const;
  void SetLines(TStrings* Value);  // copies
  // Lines->Strings[Index] without the copy; the view is valid until the text next changes.
  std::string_view LineView(int Index) const;

  // Default: ssNone.
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  // Whether long lines are shown wrapped at the window's width (the lines stay as they are).
  // Default: true.
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // Whether Enter breaks the line (else it goes to the form's default button) and Tab types a
  // tab (else it moves the focus). Defaults: true and false.
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool Value) { FWantReturns = Value; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value);

  void Dispatch(TMessage& Message) override;

 protected:
  AnsiString GetText() const override;
  void TextChanged() override;
  void CreateWindowHandle(const TCreateParams& Params) override;
  void InitializeWindow() override;
  void WindowTextEdited() override;
  void ApplyReadOnly() override;

  // Scroll bars that are not needed are hidden rather than shown disabled.
  bool FHideScrollBars = false;
  void ApplyScrollBars();

 private:
  friend class platform_detail::TMemoStrings;
  friend struct platform_detail::TMemoText;

  std::unique_ptr<platform_detail::TMemoText> FMemo;
  std::unique_ptr<platform_detail::TMemoStrings> FLines;
  TScrollStyle FScrollBars = ssNone;
  bool FWordWrap = true;
  bool FWantReturns = true;
  bool FWantTabs = false;
};

class TMemo : public TCustomMemo {
 public:
  explicit TMemo(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }
};

// Registers TEdit and TMemo for the layout reader; RegisterPlatformClasses calls it.
void RegisterEditsClasses();
