#pragma once
// The rich edit of the common controls (ComCtrls.h): a memo in its plain-text mode.

#include "platform/classes/Classes.h"
#include "platform/vcl/Edits.h"

// ---------------------------------------------------------------------------------------------
// TCustomRichEdit / TRichEdit: a memo whose text may be formatted. Only its plain-text mode is
// provided: the text is held and loaded as plain bytes whatever PlainText says, and no
// formatting is read or written.

class TCustomRichEdit : public TCustomMemo {
 public:
  explicit TCustomRichEdit(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // Whether the text is plain (it is always held so). Default: false.
  bool PlainText() const { return FPlainText; }
  void SetPlainText(bool Value) { FPlainText = Value; }
  // Whether the selection is hidden while another control has the focus. Default: true.
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  // Whether scroll bars that are not needed are hidden rather than shown disabled.
  // Default: true.
  bool HideScrollBars() const { return FHideScrollBars; }
  void SetHideScrollBars(bool Value);

 protected:
  void InitializeWindow() override;

 private:
  bool FPlainText = false;
  bool FHideSelection = true;
};

class TRichEdit : public TCustomRichEdit {
 public:
  explicit TRichEdit(TComponent* AOwner);

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }
};
