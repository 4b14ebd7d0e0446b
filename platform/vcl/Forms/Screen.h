#pragma once
// The screen object (Forms.h): the program's forms, the active one, the cursor and the fonts.

#include <vector>

#include "platform/classes/Classes.h"
#include "platform/classes/Lists.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Controls.h"

class TCustomForm;

namespace platform_detail {
// The font families as a user knows them, from the names that the font system gives: each
// family once, without the maker that the system adds in brackets where makers share a family
// name ("C059 [urw]", "D050000L [URW ]"); names that differ only in case are one family.
std::vector<AnsiString> FamilyNames(const std::vector<AnsiString>& SystemNames);
}  // namespace platform_detail

// ---------------------------------------------------------------------------------------------
// TScreen

class TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // The cursor shown over every window of the program while it is not crDefault.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);

  // The font families of the window system, each once by its own name, sorted.
  TStrings* Fonts();

  int Width() const;
  int Height() const;
  int PixelsPerInch() const { return 96; }

  TCustomForm* ActiveForm() const;
  TWinControl* ActiveControl() const;
  int FormCount() const { return static_cast<int>(FForms.size()); }
  TCustomForm* Forms(int Index) const { return FForms.at(static_cast<size_t>(Index)); }

 private:
  friend class TCustomForm;

  TCursor FCursor = crDefault;
  TStringList* FFonts = nullptr;
  std::vector<TCustomForm*> FForms;
};

extern TScreen* Screen;
