#include "controls/HistoryComboBox.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"

namespace {

// The number k of a value named Name + " " + k, k in decimal without leading zeros, as
// GetNumEntry spells it; value names ignore the case of the ASCII letters, as the registry's
// do. Numbers too long for 64 bits come back as the largest one. Any other name gives nothing.
std::optional<std::int64_t> EntryNumber(const AnsiString& ValueName, const AnsiString& Name) {
  const size_t Start = Name.size() + 1;
  if (ValueName.size() <= Start || ValueName[Name.size()] != ' ' ||
      !SameText(ValueName.substr(0, Name.size()), Name))
    return std::nullopt;
  const AnsiString Digits = ValueName.substr(Start);
  if (!std::all_of(Digits.begin(), Digits.end(), [](char C) { return C >= '0' && C <= '9'; }))
    return std::nullopt;
  if (Digits.size() > 1 && Digits[0] == '0') return std::nullopt;
  if (Digits.size() > 18) return std::numeric_limits<std::int64_t>::max();
  return std::stoll(Digits);
}

// The names of the values stored in Section of Ini.
std::vector<AnsiString> SectionValueNames(TRegIniFile* Ini, const AnsiString& Section) {
  TStringList Names;
  Ini->ReadSection(Section, &Names);
  std::vector<AnsiString> Result;
  Result.reserve(static_cast<size_t>(Names.Count()));
  for (int I = 0; I < Names.Count(); ++I) Result.push_back(Names.Strings(I));
  return Result;
}

}  // namespace

const TClassInfo& THistoryComboBox::StaticClass() {
  static const TClassInfo Info = [] {
    using C = THistoryComboBox;
    return TClassBuilder<C>("THistoryComboBox", &TCustomComboBox::StaticClass())
        .Creatable()
        // Tag and TabStop come published from above; taken back first, so that the list below
        // is the whole published list, in its order.
        .Property("Tag", &TComponent::Tag, &TComponent::SetTag, Default(0), Unpublished)
        .Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, Default(true),
                  Unpublished)
        .Publish({"Left",          "Top",         "Width",       "Height",     "Align",
                  "ShowHint",      "Visible",     "Cursor",      "DragCursor", "DragMode",
                  "DropDownCount", "Enabled",     "Font",        "Text",       "Items",
                  "ItemHeight",    "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint",
                  "PopupMenu",     "Sorted",      "Style",       "TabOrder",   "Tag",
                  "HelpContext",   "ImeMode",     "ImeName",     "MaxLength",  "Color",
                  "Ctl3D",         "OnClick",     "OnDblClick",  "OnChange",   "OnStartDrag",
                  "OnDragDrop",    "OnDragOver",  "OnEndDrag",   "OnDrawItem", "OnMeasureItem",
                  "OnDropDown",    "OnEnter",     "OnExit",      "OnKeyDown",  "OnKeyPress",
                  "OnKeyUp"})
        .Property("HistorySize", &C::FHistorySize, Default(DefaultHistorySize))
        .Build();
  }();
  return Info;
}

THistoryComboBox::THistoryComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}

void THistoryComboBox::AddToHistory(AnsiString Text, bool Select) {
  Text = Trim(Text);
  if (Text.empty() || Items()->IndexOf(Text) >= 0) return;
  Items()->Insert(0, Text);
  if (Select) SetItemIndex(0);
}

void THistoryComboBox::SelectItem(const AnsiString& Text) {
  const int Index = Items()->IndexOf(Text);
  if (Index >= 0) SetItemIndex(Index);
}

AnsiString THistoryComboBox::GetNumEntry(const AnsiString& Name, int Index) const {
  return Name + " " + IntToStr(static_cast<std::int64_t>(Index) + 1);
}

AnsiString THistoryComboBox::GetSelEntry(const AnsiString& Name) const { return Name + " Index"; }

void THistoryComboBox::SaveState(TRegIniFile* Ini, AnsiString Section, AnsiString Name,
                                 bool SaveIndex) {
  const int Count = std::min(Items()->Count(), FHistorySize);
  // One transaction of the store: a save that fails part way leaves the history stored before
  // it whole, never a mix of old and new entries.
  TRegistryBatch Batch(*Ini);
  // Every numbered value of the name goes, wherever the numbers stop or skip, so that none of
  // an earlier, longer history comes back at the next LoadState. The deletions go through Ini
  // itself: its root, its key and its access rights.
  for (const AnsiString& ValueName : SectionValueNames(Ini, Section))
    if (EntryNumber(ValueName, Name)) Ini->DeleteKey(Section, ValueName);
  for (int I = 0; I < Count; ++I)
    Ini->WriteString(Section, GetNumEntry(Name, I), Items()->Strings(I));
  if (SaveIndex) Ini->WriteInteger(Section, GetSelEntry(Name), ItemIndex());
  Batch.Commit();
}

int THistoryComboBox::LoadState(TRegIniFile* Ini, AnsiString Section, AnsiString Name,
                                bool LoadIndex) {
  Clear();
  // Only the numbers that are stored are read, in their order, so that a large HistorySize
  // costs nothing.
  std::vector<std::pair<std::int64_t, AnsiString>> Stored;
  for (AnsiString& ValueName : SectionValueNames(Ini, Section)) {
    const std::optional<std::int64_t> Number = EntryNumber(ValueName, Name);
    if (Number && *Number >= 1 && *Number <= FHistorySize)
      Stored.emplace_back(*Number, std::move(ValueName));
  }
  std::sort(Stored.begin(), Stored.end());
  for (const auto& [Number, ValueName] : Stored) {
    const AnsiString Entry = Ini->ReadString(Section, ValueName, "");
    if (!Entry.empty()) Items()->Add(Entry);
  }
  if (!LoadIndex) return -1;
  const int Index = Ini->ReadInteger(Section, GetSelEntry(Name), -1);
  SetItemIndex(Index);
  return Index;
}

namespace Historycombobox {
void Register() { RegisterComponents("Additional", {&THistoryComboBox::StaticClass()}); }
}  // namespace Historycombobox
