// The control hierarchy's functions of its own: access keys, the form a control lies on, and the
// registration of the unit's classes. The classes have their files in Controls/.

#include "platform/vcl/Controls.h"

#include <cctype>

#include "platform/vcl/Forms.h"

// ---------------------------------------------------------------------------------------------
// Access keys

char GetHotkey(const AnsiString& Caption) {
  // The bound is I + 1 so that an empty caption does not underflow and a trailing '&', which marks
  // no character, ends the search. "Save && E&xit" gives 'X': the doubled '&' is a literal one and
  // is stepped over.
  for (size_t I = 0; I + 1 < Caption.size(); ++I) {
    if (Caption[I] != '&') continue;
    if (Caption[I + 1] == '&') {
      // Skips the second '&' of the pair, which would otherwise be read as the start of an access
      // key. In "&&&File" the first two are a literal and the third marks 'F'.
      ++I;
      continue;
    }
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 can be.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(Caption[I + 1])));
  }
  return 0;
}

// Drops each marking '&' and keeps the character after it, so "&File" becomes "File" and "A && B"
// becomes "A & B".
AnsiString StripHotkey(const AnsiString& Caption) {
  AnsiString Result;
  Result.reserve(Caption.size());
  for (size_t I = 0; I < Caption.size(); ++I) {
    // Stepping over the '&' lets the line below append whatever follows, including a second '&'. A
    // lone '&' at the very end is dropped.
    if (Caption[I] == '&' && I + 1 < Caption.size())
      ++I;
    else if (Caption[I] == '&')
      continue;
    Result += Caption[I];
  }
  return Result;
}

// Compares without regard to case, so both 'f' and 'F' match "&File". A caption without an access
// key matches nothing, and keys from 256 up are refused before they reach toupper, whose argument
// must fit an unsigned char.
bool IsAccel(unsigned Key, const AnsiString& Caption) {
  char Hotkey = GetHotkey(Caption);
  return Hotkey != 0 && Key < 256 &&
         std::toupper(static_cast<int>(Key)) == static_cast<unsigned char>(Hotkey);
}

// Climbs to the topmost control and returns it if it is a form. A form nested inside another
// control is passed over in favour of the outermost one, and a tree whose root is no form gives
// null.
TCustomForm* GetParentForm(const TControl* Control) {
  if (!Control) return nullptr;
  const TControl* Top = Control;
  while (Top->Parent()) Top = Top->Parent();
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(Top));
}

// TPanel is the one creatable class here; its base classes are reached through it.
void RegisterControlsClasses() { RegisterClasses({&TPanel::StaticClass()}); }
