// The component: its owner and the components it owns, its name, its state, its destruction, and
// free notification.

#include "platform/classes/Classes.h"

#include <algorithm>

// ---------------------------------------------------------------------------
// TComponent

const TClassInfo& TComponent::StaticClass() {
  // Built on the first call and kept from then on; asking for the parent's information inside the
  // initializer makes sure that one exists first.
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
  // A derived destructor may already have made both calls; the announcement flag and the emptied
  // list then make them do nothing here.
  BeforeDestruction();
  DestroyComponents();
}

void TComponent::BeforeDestruction() {
  if (FDestructionAnnounced) return;
  FDestructionAnnounced = true;
  Destroying();
  // Each round unlinks the pair on both sides before the partner is told, so the list shrinks
  // whatever the handler does, and it is read afresh each time.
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
    // The child leaves the list and loses its owner before the delete. Its own BeforeDestruction
    // then finds no owner and does not call back into RemoveComponent here.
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
    // FindComponent ignores case, so a change from "button1" to "Button1" finds this very
    // component and must be let through.
    if (Other && Other != this)
      throw EComponentError(Format("A component named %s already exists", NewName.c_str()));
  }
  // SetReference looks the field up by FName: the old name's field has to be cleared before the
  // assignment, and the new one filled after it.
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
  // The name clash is checked before anything changes, so a refused component stays with its
  // former owner.
  if (!AComponent->FName.empty() && FindComponent(AComponent->FName))
    throw EComponentError(Format("A component named %s already exists", AComponent->FName.c_str()));
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  // Needs FOwner, which is why it follows the assignment above.
  AComponent->SetReference(true);
  if (FComponentState.Contains(csDesigning)) AComponent->SetDesigning(true);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->FOwner != this) return;
  // The news goes out while AComponent is still owned and listed, so it receives the notification
  // too. Clearing the field next also still needs FOwner.
  Notification(AComponent, opRemove);
  AComponent->SetReference(false);
  FComponents.erase(std::find(FComponents.begin(), FComponents.end(), AComponent));
  AComponent->FOwner = nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) != FFreeNotifies.end())
    return;
  // The link is kept on both sides, so whichever of the two is destroyed first can tell the other
  // and vanish from its list.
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
  // Last first, as in destruction. The search compares pointers only, so a component that a
  // handler has destroyed is not touched.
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
  // Walks a copy, so Proc may add or remove owned components.
  for (TComponent* C : std::vector<TComponent*>(FComponents))
    if (!C->GetParentComponent()) Proc(C);
}

void TComponent::SetReference(bool Enable) {
  // While the owner is being destroyed its derived part, and the fields with it, may already be
  // gone, so they are neither read nor written.
  if (!FOwner || FName.empty() || FOwner->FComponentState.Contains(csDestroying)) return;
  const TFieldInfo* Field = FOwner->ClassType().FindField(FName);
  if (!Field) return;
  if (Enable)
    Field->Set(FOwner, this);
  else if (Field->Get(FOwner) == this)
    Field->Set(FOwner, nullptr);
}
