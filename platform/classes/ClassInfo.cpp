#include "platform/classes/Classes.h"

#include <algorithm>
#include <map>

// ---------------------------------------------------------------------------
// TObject, TPersistent

const TClassInfo& TObject::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TObject>("TObject", nullptr).Build();
  return Info;
}

AnsiString TObject::ClassName() const { return ClassType().Name(); }

bool TObject::InheritsFrom(const TClassInfo& Class) const {
  return ClassType().InheritsFrom(Class);
}

const TClassInfo& TPersistent::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TPersistent>("TPersistent", &TObject::StaticClass()).Build();
  return Info;
}

void TPersistent::Assign(TPersistent* Source) {
  if (Source)
    Source->AssignTo(this);
  else
    AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  const AnsiString SourceName = Source ? Source->ClassName() : AnsiString("nil");
  throw EConvertError(
      Format("Cannot assign a %s to a %s", SourceName.c_str(), ClassName().c_str()));
}

void TPersistent::DefineProperties(TFiler&) {}

// ---------------------------------------------------------------------------
// TValue

TValue TValue::Integer(std::int64_t V) {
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

std::map<std::type_index, TEnumNames>& EnumRegistry() {
  static std::map<std::type_index, TEnumNames> Registry;
  return Registry;
}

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

[[noreturn]] void InvalidValue() { throw EPropertyError("Invalid property value"); }

}  // namespace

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

TPropKind TPropInfo::Kind() const {
  if (FKind == pkEnumeration) {
    const TEnumNames* N = Names();
    if (!N || N->Idents) return pkInteger;
  }
  return FKind;
}

namespace {

TValue RawToValue(TPropKind Kind, const TEnumNames* Names, const platform_detail::TRawValue& Raw) {
  if (Kind == pkString) return TValue::String(std::get<AnsiString>(Raw));
  const std::int64_t V = std::get<std::int64_t>(Raw);
  switch (Kind) {
    case pkBoolean:
      return TValue::Ident(V ? "True" : "False");
    case pkSet: {
      std::vector<AnsiString> Items;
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
    default:  // integers, with or without identifiers
      if (Value.Kind() == TValue::vkInteger) return Value.AsInteger();
      if (Value.Kind() == TValue::vkIdent && Names) {
        if (const std::int64_t* V = ValueOf(*Names, Value.AsString())) return *V;
      }
      InvalidValue();
  }
}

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
  FSetRaw(Instance, ValueToRaw(Kind(), Names(), Value));
}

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
  for (const TClassInfo* C = this; C; C = C->FParent)
    if (C == &Class) return true;
  return false;
}

TComponent* TClassInfo::Create(TComponent* Owner) const {
  if (!FFactory) throw EInvalidOperation(Format("Cannot create an instance of %s", FName.c_str()));
  return FFactory(Owner);
}

const TPropInfo* TClassInfo::FindProperty(const AnsiString& Name) const {
  for (const auto& P : FPublished)
    if (SameText(P->Name(), Name)) return P.get();
  return nullptr;
}

const TPropInfo* TClassInfo::FindAnyProperty(const AnsiString& Name) const {
  for (const auto& P : FAll)
    if (SameText(P->Name(), Name)) return P.get();
  return nullptr;
}

const TFieldInfo* TClassInfo::FindField(const AnsiString& Name) const {
  for (const TClassInfo* C = this; C; C = C->FParent)
    for (const auto& F : C->FFields)
      if (SameText(F->Name(), Name)) return F.get();
  return nullptr;
}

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
// TComponent

const TClassInfo& TComponent::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TComponent>("TComponent", &TPersistent::StaticClass())
          .Creatable()
          .Property("Tag", &TComponent::Tag, &TComponent::SetTag, Default(0))
          .Build();
  return Info;
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  BeforeDestruction();
  DestroyComponents();
}

void TComponent::BeforeDestruction() {
  if (FDestructionAnnounced) return;
  FDestructionAnnounced = true;
  Destroying();
  while (!FFreeNotifies.empty()) {
    TComponent* Other = FFreeNotifies.back();
    Unlink(Other);
    Other->Notification(this, opRemove);
  }
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::Destroying() {
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState << csDestroying;
  for (TComponent* C : FComponents) C->Destroying();
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* C = FComponents.back();
    FComponents.pop_back();
    C->FOwner = nullptr;
    delete C;
  }
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return FComponents[static_cast<size_t>(Index)];
}

TComponent* TComponent::FindComponent(const AnsiString& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* C : FComponents)
    if (SameText(C->FName, AName)) return C;
  return nullptr;
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  const auto& List = FOwner->FComponents;
  return static_cast<int>(std::find(List.begin(), List.end(), this) - List.begin());
}

void TComponent::SetName(const AnsiString& NewName) {
  if (NewName == FName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError(Format("'%s' is not a valid component name", NewName.c_str()));
  if (FOwner) {
    TComponent* Other = FOwner->FindComponent(NewName);
    if (Other && Other != this)
      throw EComponentError(Format("A component named %s already exists", NewName.c_str()));
  }
  SetReference(false);
  FName = NewName;
  SetReference(true);
}

void TComponent::SetDesigning(bool Value) {
  if (Value)
    FComponentState << csDesigning;
  else
    FComponentState >> csDesigning;
  for (TComponent* C : FComponents) C->SetDesigning(Value);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->FOwner == this) return;
  if (!AComponent->FName.empty() && FindComponent(AComponent->FName))
    throw EComponentError(Format("A component named %s already exists", AComponent->FName.c_str()));
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  AComponent->SetReference(true);
  if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->FOwner != this) return;
  Notification(AComponent, opRemove);
  AComponent->SetReference(false);
  FComponents.erase(std::find(FComponents.begin(), FComponents.end(), AComponent));
  AComponent->FOwner = nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) != FFreeNotifies.end())
    return;
  FFreeNotifies.push_back(AComponent);
  AComponent->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (AComponent) Unlink(AComponent);
}

void TComponent::Unlink(TComponent* Other) {
  std::erase(FFreeNotifies, Other);
  std::erase(Other->FFreeNotifies, this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) Unlink(AComponent);
  // A handler may remove components; walk a copy and skip those gone.
  const std::vector<TComponent*> Owned = FComponents;
  for (auto It = Owned.rbegin(); It != Owned.rend(); ++It) {
    if (std::find(FComponents.begin(), FComponents.end(), *It) != FComponents.end())
      (*It)->Notification(AComponent, Operation);
  }
}

void TComponent::Loaded() { ClearComponentState({csLoading}); }

void TComponent::SetParentComponent(TComponent*) {}

TComponent* TComponent::GetParentComponent() const { return nullptr; }

bool TComponent::HasParent() const { return false; }

void TComponent::GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root) {
  if (this != Root) return;
  for (TComponent* C : std::vector<TComponent*>(FComponents))
    if (!C->GetParentComponent()) Proc(C);
}

void TComponent::SetReference(bool Enable) {
  if (!FOwner || FName.empty() || FOwner->FComponentState.Contains(csDestroying)) return;
  const TFieldInfo* Field = FOwner->ClassType().FindField(FName);
  if (!Field) return;
  if (Enable)
    Field->Set(FOwner, this);
  else if (Field->Get(FOwner) == this)
    Field->Set(FOwner, nullptr);
}

// ---------------------------------------------------------------------------
// The class registry and the palette

namespace {

struct TClassRegistry {
  std::vector<const TClassInfo*> Classes;
  std::vector<TPaletteEntry> Palette;
};

TClassRegistry& Registry() {
  static TClassRegistry R;
  return R;
}

}  // namespace

void RegisterClass(const TClassInfo& Class) {
  const TClassInfo* Known = FindClass(Class.Name());
  if (Known == &Class) return;
  if (Known) throw EFilerError(Format("A class named %s already exists", Class.Name().c_str()));
  Registry().Classes.push_back(&Class);
}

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
    if (std::find(Palette.begin(), Palette.end(), Entry) == Palette.end()) Palette.push_back(Entry);
  }
}

std::vector<TPaletteEntry> Palette() { return Registry().Palette; }
