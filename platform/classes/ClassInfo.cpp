// The class information: the values of stored data, the names of enumeration values, published
// properties and how they are read and written, a class's information, and the class registry
// with the palette.

#include "platform/classes/Classes.h"

#include <algorithm>
#include <map>

// ---------------------------------------------------------------------------
// TValue

TValue TValue::Integer(std::int64_t V) {
  // Like the other makers, fills only the member that belongs to the kind. The rest keep their
  // initial values, so the defaulted comparison finds two values equal exactly when kind and
  // content agree.
  TValue R;
  R.FKind = vkInteger;
  R.FInteger = V;
  return R;
}

TValue TValue::String(AnsiString S) {
  TValue R;
  R.FKind = vkString;
  R.FText = std::move(S);
  return R;
}

TValue TValue::Ident(AnsiString Name) {
  TValue R;
  R.FKind = vkIdent;
  R.FText = std::move(Name);
  return R;
}

TValue TValue::Set(std::vector<AnsiString> Names) {
  TValue R;
  R.FKind = vkSet;
  R.FItems = std::move(Names);
  return R;
}

TValue TValue::Binary(TBytes Data) {
  TValue R;
  R.FKind = vkBinary;
  R.FBytes = std::move(Data);
  return R;
}

TValue TValue::List(std::vector<AnsiString> Items) {
  TValue R;
  R.FKind = vkList;
  R.FItems = std::move(Items);
  return R;
}

// ---------------------------------------------------------------------------
// Enumeration names

namespace {

// A local static is built on the first call, so types can be registered while other statics are
// still being initialised.
std::map<std::type_index, TEnumNames>& EnumRegistry() {
  static std::map<std::type_index, TEnumNames> Registry;
  return Registry;
}

// The first entry with the value wins: if two names share a number, the earlier one is written,
// though ValueOf reads either.
const AnsiString* NameOf(const TEnumNames& Names, std::int64_t Value) {
  for (const auto& [Name, V] : Names.Entries)
    if (V == Value) return &Name;
  return nullptr;
}

const std::int64_t* ValueOf(const TEnumNames& Names, const AnsiString& Name) {
  for (const auto& Entry : Names.Entries)
    if (SameText(Entry.first, Name)) return &Entry.second;
  return nullptr;
}

// Being noreturn, it can end a case of ValueToRaw without a break: control never falls into the
// next case.
[[noreturn]] void InvalidValue() { throw EPropertyError("Invalid property value"); }

}  // namespace

// Registering a type again replaces its names in place. Map nodes do not move, so a table pointer
// from FindEnumNames stays valid, but pointers to its entries do not survive the replacement.
void platform_detail::RegisterEnumNames(std::type_index Type, TEnumNames Names) {
  EnumRegistry().insert_or_assign(Type, std::move(Names));
}

const TEnumNames* platform_detail::FindEnumNames(std::type_index Type) {
  auto& Registry = EnumRegistry();
  auto It = Registry.find(Type);
  return It == Registry.end() ? nullptr : &It->second;
}

// ---------------------------------------------------------------------------
// TPropInfo

const TEnumNames* TPropInfo::Names() const {
  return FEnumType ? platform_detail::FindEnumNames(*FEnumType) : nullptr;
}

// The binder marks every enumeration type pkEnumeration; whether it acts as a number is decided
// here, at each call. One registered with RegisterIdents, or not registered yet, reports
// pkInteger, so registering a type later can change the answer.
TPropKind TPropInfo::Kind() const {
  if (FKind == pkEnumeration) {
    const TEnumNames* N = Names();
    if (!N || N->Idents) return pkInteger;
  }
  return FKind;
}

namespace {

TValue RawToValue(TPropKind Kind, const TEnumNames* Names, const platform_detail::TRawValue& Raw) {
  // Strings leave first, because std::get for the number below would throw on a variant that holds
  // text.
  if (Kind == pkString) return TValue::String(std::get<AnsiString>(Raw));
  const std::int64_t V = std::get<std::int64_t>(Raw);
  switch (Kind) {
    case pkBoolean:
      return TValue::Ident(V ? "True" : "False");
    case pkSet: {
      std::vector<AnsiString> Items;
      // Each bit's position is looked up as an enumeration value: raw 5 has bits 0 and 2 set and
      // gives the names of values 0 and 2. A bit without a name is left out.
      for (unsigned Bit = 0; Bit < 64; ++Bit) {
        if ((static_cast<std::uint64_t>(V) >> Bit) & 1) {
          const AnsiString* Name = Names ? NameOf(*Names, Bit) : nullptr;
          if (Name) Items.push_back(*Name);
        }
      }
      return TValue::Set(std::move(Items));
    }
    default:
      if (Names) {
        if (const AnsiString* Name = NameOf(*Names, V)) return TValue::Ident(*Name);
      }
      return TValue::Integer(V);
  }
}

// The way back from RawToValue. It raises EPropertyError for a value whose kind does not suit the
// property, and names match in any case.
platform_detail::TRawValue ValueToRaw(TPropKind Kind, const TEnumNames* Names,
                                      const TValue& Value) {
  switch (Kind) {
    case pkString:
      if (Value.Kind() != TValue::vkString) InvalidValue();
      return Value.AsString();
    case pkBoolean:
      if (Value.Kind() == TValue::vkIdent) {
        if (SameText(Value.AsString(), "True")) return std::int64_t{1};
        if (SameText(Value.AsString(), "False")) return std::int64_t{0};
      }
      InvalidValue();
    case pkSet: {
      if (Value.Kind() != TValue::vkSet || !Names) InvalidValue();
      std::uint64_t Bits = 0;
      for (const AnsiString& Item : Value.AsItems()) {
        const std::int64_t* V = ValueOf(*Names, Item);
        // Checked before the shift, which is undefined for a negative count or one above 63. Names
        // of values 0 and 2 give 1 | 4 = 5; an empty set gives 0.
        if (!V || *V < 0 || *V > 63) InvalidValue();
        Bits |= std::uint64_t{1} << *V;
      }
      return static_cast<std::int64_t>(Bits);
    }
    case pkEnumeration:
      if (Value.Kind() == TValue::vkIdent && Names) {
        if (const std::int64_t* V = ValueOf(*Names, Value.AsString())) return *V;
      }
      InvalidValue();
    // The number is passed on at full width. The property's setter narrows it, so 300 for an 8-bit
    // property is refused there with the same error.
    default:  // integers, with or without identifiers
      if (Value.Kind() == TValue::vkInteger) return Value.AsInteger();
      if (Value.Kind() == TValue::vkIdent && Names) {
        if (const std::int64_t* V = ValueOf(*Names, Value.AsString())) return *V;
      }
      InvalidValue();
  }
}

// Tells the kinds that have a raw getter. For the others FGetRaw is empty, and calling it would
// throw std::bad_function_call.
bool IsValueKind(TPropKind Kind) {
  return Kind != pkObject && Kind != pkComponent && Kind != pkEvent;
}

}  // namespace

TValue TPropInfo::GetValue(TObject* Instance) const {
  if (!IsValueKind(FKind)) InvalidValue();
  return RawToValue(Kind(), Names(), FGetRaw(Instance));
}

void TPropInfo::SetValue(TObject* Instance, const TValue& Value) const {
  if (!IsValueKind(FKind)) InvalidValue();
  if (!FSetRaw) throw EPropertyError(Format("Property %s is read-only", FName.c_str()));
  // The value is converted before the setter runs, so one refused by ValueToRaw leaves the
  // instance as it was.
  FSetRaw(Instance, ValueToRaw(Kind(), Names(), Value));
}

// A property without a default gives a value of kind vkNone, which differs from whatever GetValue
// returns.
TValue TPropInfo::DefaultValue() const {
  if (!FDefault || !IsValueKind(FKind)) return TValue();
  return RawToValue(Kind(), Names(), *FDefault);
}

TPersistent* TPropInfo::GetObject(TObject* Instance) const {
  return FGetObject ? FGetObject(Instance) : nullptr;
}

TComponent* TPropInfo::GetComponent(TObject* Instance) const {
  return FGetComponent ? FGetComponent(Instance) : nullptr;
}

// Also false when the property has no setter. A null Value fits every class and clears the
// reference.
bool TPropInfo::SetComponent(TObject* Instance, TComponent* Value) const {
  return FSetComponent && FSetComponent(Instance, Value);
}

AnsiString TPropInfo::GetMethodName(TObject* Instance) const {
  return FGetMethodName ? FGetMethodName(Instance) : AnsiString();
}

bool TPropInfo::SetEvent(TObject* Instance, const std::any& Event) const {
  return FSetEvent && FSetEvent(Instance, Event);
}

bool TPropInfo::IsStored(TObject* Instance) const {
  // The stored condition can only veto: when it holds, the tests below still decide. With a
  // default of 0, a raw value of 0 is not stored and 10 is. Raw values are compared, so no names
  // need to be registered for this.
  if (FStored && !FStored(Instance)) return false;
  switch (FKind) {
    case pkEvent:
      return !GetMethodName(Instance).empty();
    case pkComponent:
      return GetComponent(Instance) != nullptr;
    case pkObject:
      return GetObject(Instance) != nullptr;
    default:
      return !FDefault || FGetRaw(Instance) != *FDefault;
  }
}

// ---------------------------------------------------------------------------
// TClassInfo

bool TClassInfo::InheritsFrom(const TClassInfo& Class) const {
  // Starts at the class itself, so a class inherits from itself. Addresses are compared, not
  // names, so each class needs a single TClassInfo object.
  for (const TClassInfo* C = this; C; C = C->FParent)
    if (C == &Class) return true;
  return false;
}

TComponent* TClassInfo::Create(TComponent* Owner) const {
  // The factory is not inherited: the builder copies only the property lists from the parent, so
  // each class has to call Creatable itself.
  if (!FFactory) throw EInvalidOperation(Format("Cannot create an instance of %s", FName.c_str()));
  return FFactory(Owner);
}

// No walk through the parents is needed, since the builder starts each list with a copy of the
// parent's.
const TPropInfo* TClassInfo::FindProperty(const AnsiString& Name) const {
  for (const auto& P : FPublished)
    if (SameText(P->Name(), Name)) return P.get();
  return nullptr;
}

// Covers unpublished properties too, which is how the builder finds an inherited one in order to
// publish it.
const TPropInfo* TClassInfo::FindAnyProperty(const AnsiString& Name) const {
  for (const auto& P : FAll)
    if (SameText(P->Name(), Name)) return P.get();
  return nullptr;
}

// Fields are kept per class, unlike properties, so the search climbs. The nearest class wins when
// an ancestor has a field of the same name.
const TFieldInfo* TClassInfo::FindField(const AnsiString& Name) const {
  for (const TClassInfo* C = this; C; C = C->FParent)
    for (const auto& F : C->FFields)
      if (SameText(F->Name(), Name)) return F.get();
  return nullptr;
}

// Matches the name of the field's class, not of the field.
const TClassInfo* TClassInfo::FindFieldClass(const AnsiString& ClassName) const {
  for (const TClassInfo* C = this; C; C = C->FParent)
    for (const auto& F : C->FFields)
      if (SameText(F->FieldClass().Name(), ClassName)) return &F->FieldClass();
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(const AnsiString& Name) const {
  for (const TClassInfo* C = this; C; C = C->FParent)
    for (const auto& M : C->FMethods)
      if (SameText(M->Name(), Name)) return M.get();
  return nullptr;
}

// ---------------------------------------------------------------------------
// The class registry and the palette

namespace {

struct TClassRegistry {
  // Plain pointers, so registered class information must last as long as the registry is used, as
  // a static in StaticClass does.
  std::vector<const TClassInfo*> Classes;
  std::vector<TPaletteEntry> Palette;
};

TClassRegistry& Registry() {
  static TClassRegistry R;
  return R;
}

}  // namespace

// Registering the same object again does nothing; a different one under that name raises.
// FindClass ignores case, so names differing only in case clash as well.
void RegisterClass(const TClassInfo& Class) {
  const TClassInfo* Known = FindClass(Class.Name());
  if (Known == &Class) return;
  if (Known) throw EFilerError(Format("A class named %s already exists", Class.Name().c_str()));
  Registry().Classes.push_back(&Class);
}

// Stops at the first clash; the classes before it stay registered.
void RegisterClasses(std::initializer_list<const TClassInfo*> Classes) {
  for (const TClassInfo* C : Classes) RegisterClass(*C);
}

const TClassInfo* FindClass(const AnsiString& ClassName) {
  for (const TClassInfo* C : Registry().Classes)
    if (SameText(C->Name(), ClassName)) return C;
  return nullptr;
}

void RegisterComponents(const AnsiString& Page, std::initializer_list<const TClassInfo*> Classes) {
  for (const TClassInfo* C : Classes) {
    RegisterClass(*C);
    TPaletteEntry Entry{Page, C->Name()};
    auto& Palette = Registry().Palette;
    // Page and class name together identify an entry: repeating a call adds nothing, while the
    // same class on a second page gets a second entry.
    if (std::find(Palette.begin(), Palette.end(), Entry) == Palette.end()) Palette.push_back(Entry);
  }
}

// Returns a copy, so changes the caller makes do not reach the registry.
std::vector<TPaletteEntry> Palette() { return Registry().Palette; }
