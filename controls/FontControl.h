// TFontControl: a one-line tool bar for editing a font. From left to right it holds a
// drop-down list of the screen's font names, a size field with up and down arrows, and a row
// of tool buttons: a colour button, then check buttons for bold, italic, underline and
// strike-out. Tools chooses which buttons appear; the control sizes itself to its children.
//
//   // FontBar is read from the form's layout, with Tools = [fctColour, fctBold, fctItalic]
//   // and ImageList = Glyphs (pictures 0 to 4: colour, bold, italic, underline, strike-out).
//   FontBar->SetUserFont(Memo->Font());
//   FontBar->OnChange = [=](TObject*) { Memo->SetFont(FontBar->GetUserFont()); };
//   FontBar->OnColourClick = [=](TObject*) {
//     if (!ColourDialog->Execute()) return;
//     TFont* Font = FontBar->GetUserFont();
//     Font->SetColor(ColourDialog->Color());
//     FontBar->SetUserFont(Font);
//     Memo->SetFont(Font);
//   };
//
// The owner gives the control a font with SetUserFont and reads the edited one with
// GetUserFont; OnChange tells of every change the user makes (a name picked, the size typed
// or stepped, a style button clicked) and of a change of the size text by SetUserFont. The
// colour button only raises OnColourClick: the control has no colour picker of its own, and
// the colour of GetUserFont is that of the font last given to SetUserFont.
//
// The name list is filled from the screen's fonts when the control has been read from a
// layout (Loaded); a control made in code has an empty one. A font whose name the list lacks
// shows no name and keeps its own. Every change of Tools builds the buttons anew, up; a
// style whose button is absent is never part of GetUserFont.
//
// The buttons take no focus. While the name list or the size field has it, Ctrl+B, Ctrl+I,
// Ctrl+U and Ctrl+T click the bold, italic, underline and strike-out buttons and Ctrl+L the
// colour button, as the mouse does.
#pragma once

#include <cstdint>

#include "platform/classes/Classes.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"

// The tools; the set of them is stored in one byte, bit n for the tool of ordinal n.
enum TFontControlTool { fctColour, fctBold, fctItalic, fctUnderline, fctStrikeOut };
using TFontControlTools = TSet<TFontControlTool>;

class TFontControl : public TCustomControl {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  ~TFontControl() override;
  // A control with its name list, size field and arrows, and no tool buttons (Tools []), owned
  // by AOwner; the inner controls are owned by the control.
  explicit TFontControl(TComponent* AOwner);

  // The buttons shown. Setting another set destroys the buttons and builds them anew (up);
  // the same set changes nothing. Default: [] (no tool bar at all).
  TFontControlTools Tools() const { return TFontControlTools::FromBits(FTools); }
  void SetTools(TFontControlTools Value);
  // The buttons' pictures, by tool ordinal; not owned, and let go when it is destroyed.
  // Default: none.
  TImageList* ImageList() const { return FImageList; }
  void SetImageList(TImageList* Value);

  // The edited font, owned by the control: the chosen name (kept when none is chosen), the
  // size and the styles of the buttons that are down; every other attribute is that of the
  // font last given to SetUserFont.
  TFont* GetUserFont();
  // Copies Font and shows it: its name chosen in the list (none when the list lacks it), its
  // size in the size field, and its styles on the buttons that are there.
  void SetUserFont(TFont* Font);

  // Enables or disables the name list, the size field, its arrows and the buttons; the list
  // and the field turn clBtnFace while disabled and clWindow again when enabled.
  void SetEnabled(bool Value) override;

  // A tool bar to assistive technology, named by its label (else "Font").
  void GetAccessibleInfo(TAccessibleInfo& Info, int Item = -1) const override;

  // Raised by a change of the name, of the size or of a style button, with the list, the
  // size field or the button as sender. Default: none.
  TNotifyEvent OnChange;
  // Raised by the colour button, with the font control as sender. Default: none.
  TNotifyEvent OnColourClick;

 protected:
  // Fills the name list from the screen's fonts and shows the control's own Font.
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // Puts a check button at the end of the tool bar and stores it in Button.
  void CreateTool(TToolButton*& Button, int ImageIndex, const char* Hint);
  // Raise OnChange with Sender, and OnColourClick with the control.
  void Change(TObject* Sender);
  void ColourClick(TObject* Sender);
  // The keys of the buttons, in the name list and the size field.
  void ToolKeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift);

 private:
  // The style buttons with their styles, in the order of the bar.
  template <class F>
  void ForEachStyleButton(F&& Action) const;

  // The published default, which a new control has.
  static constexpr TFontControlTools DefaultTools{};

  TFont* FUserFont = nullptr;
  std::uint8_t FTools = static_cast<std::uint8_t>(DefaultTools.Bits());
  TImageList* FImageList = nullptr;
  TComboBox* FNameBox = nullptr;
  TEdit* FSizeEdit = nullptr;
  TUpDown* FSizeUpDown = nullptr;
  TToolBar* FToolBar = nullptr;
  TToolButton* FBoldButton = nullptr;
  TToolButton* FItalicButton = nullptr;
  TToolButton* FUnderlineButton = nullptr;
  TToolButton* FStrikeOutButton = nullptr;
  TToolButton* FColourButton = nullptr;
};

namespace Fontcontrol {
// Puts TFontControl on the designer's palette page "Additional".
void Register();
}  // namespace Fontcontrol
