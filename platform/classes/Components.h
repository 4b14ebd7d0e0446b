#pragma once
// The component (Classes.h): ownership, names, state and free notification.

#include <functional>
#include <vector>

#include "platform/classes/Objects.h"
#include "platform/rtl/System.h"

// ---------------------------------------------------------------------------
// Components

enum TComponentStateFlag {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csUpdating,
  csFixups
};
using TComponentState = TSet<TComponentStateFlag>;
enum TOperation { opInsert, opRemove };

namespace platform_detail {
struct TStreamAccess;
}

// A component destroys the components it owns (last first) when it is
// destroyed. What ~TComponent does happens after the derived destructors have
// run; a class whose owned components, owner or free-notification partners
// must still see it whole calls BeforeDestruction() (notifications, removal
// from the owner) and DestroyComponents() at the start of its destructor.
class TComponent : public TPersistent {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  const AnsiString& Name() const { return FName; }
  // Raises EComponentError for a name that is not an identifier and for a
  // name another component of the same owner has ("A component named %s
  // already exists"). A field of the owner of the same name refers to it.
  virtual void SetName(const AnsiString& NewName);
  // A number for the owner's own use; the component does nothing with it. Default: 0.
  int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const;                   // EListError on a bad index
  TComponent* FindComponent(const AnsiString& AName) const;  // ignoring case
  int ComponentIndex() const;                                // -1 without an owner

  TComponentState ComponentState() const { return FComponentState; }
  // Sets or clears csDesigning on this component and those it owns.
  void SetDesigning(bool Value);

  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();
  // Sets csDestroying on this component and those it owns.
  void Destroying();
  // Destroying(), then tells the free-notification partners and leaves the
  // owner (which tells its other components). Runs once.
  void BeforeDestruction();

  // AComponent will tell this one (Notification with opRemove) when it is
  // destroyed.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  virtual void SetParentComponent(TComponent* Value);
  virtual TComponent* GetParentComponent() const;
  virtual bool HasParent() const;
  // The children that the writer stores inside this component's block. The
  // default gives, when this is Root, the owned components without a parent.
  virtual void GetChildren(const std::function<void(TComponent*)>& Proc, TComponent* Root);

 protected:
  // Told of components inserted into or removed from the owner of this one,
  // and of the destruction of a component that asked for free notification.
  // An override calls the inherited one, which passes the news on to the
  // owned components.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Runs once the whole form has been read; clears csLoading.
  virtual void Loaded();

  void SetComponentState(TComponentState Flags) { FComponentState = FComponentState | Flags; }
  void ClearComponentState(TComponentState Flags) { FComponentState = FComponentState - Flags; }

 private:
  friend struct platform_detail::TStreamAccess;
  void SetReference(bool Enable);
  void Unlink(TComponent* Other);

  TComponent* FOwner = nullptr;
  AnsiString FName;
  int FTag = 0;
  TComponentState FComponentState;
  bool FDestructionAnnounced = false;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
};
