/*
 * Checks how components own, name and notify one another, and how classes are registered. Probes
 * write their destruction and their lost references to a log the test owns, so the order of events
 * can be compared as a list. The cases cover destruction by the owner, names, notices between
 * components, fields bound by name, the design state and the palette.
 */
#include "platform/classes/Classes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using TLog = std::vector<std::string>;

// A component that keeps one reference to another and logs what it is told.
class TProbe : public TComponent {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // The log is kept by reference and written to in the destructor, so the tests declare it before
  // the owners, which are then destroyed first.
  TProbe(TComponent* AOwner, const char* AName, TLog& ALog) : TComponent(AOwner), Log(ALog) {
    SetName(AName);
  }
  ~TProbe() override {
    // Called here because virtual calls no longer reach this class once the base destructor runs.
    // It sends the removal notices and marks the component as being destroyed, so both come before
    // the log line below.
    BeforeDestruction();
    Log.push_back("destroy " + Name() +
                  (ComponentState().Contains(csDestroying) ? "" : " (not marked)"));
  }

  TProbe* Ref = nullptr;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // Notices may come for components other than Ref, so both the operation and the pointer are
    // checked. The sender's name is still readable at this point.
    if (Operation == opRemove && AComponent == Ref) {
      Log.push_back(Name() + " lost " + AComponent->Name());
      Ref = nullptr;
    }
  }

 private:
  TLog& Log;
};

const TClassInfo& TProbe::StaticClass() {
  // Built at the first call and kept for the whole run, so its address can stand for the class, as
  // the registry test relies on.
  static const TClassInfo Info =
      TClassBuilder<TProbe>("TProbe", &TComponent::StaticClass()).Build();
  return Info;
}

class TProbeForm : public TComponent {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }
  using TComponent::TComponent;
  TProbe* Button1 = nullptr;
};

const TClassInfo& TProbeForm::StaticClass() {
  // Binds the name "Button1" to the member, which lets an owned component of that name fill the
  // pointer.
  static const TClassInfo Info = TClassBuilder<TProbeForm>("TProbeForm", &TComponent::StaticClass())
                                     .Field("Button1", &TProbeForm::Button1)
                                     .Build();
  return Info;
}

TEST(OwnershipTest, OwnerDestroysItsComponentsLastFirst) {
  TLog Log;
  auto* Owner = new TComponent(nullptr);
  new TProbe(Owner, "A", Log);
  auto* B = new TProbe(Owner, "B", Log);
  new TProbe(B, "Inner", Log);
  new TProbe(Owner, "C", Log);
  // Inner belongs to B, so the owner counts three.
  ASSERT_EQ(Owner->ComponentCount(), 3);
  delete Owner;
  // B logs its line in its own destructor, before the base part destroys Inner; hence Inner comes
  // after B and before A.
  EXPECT_EQ(Log, (TLog{"destroy C", "destroy B", "destroy Inner", "destroy A"}));
}

TEST(OwnershipTest, DestroyedComponentLeavesItsOwner) {
  TLog Log;
  TComponent Owner(nullptr);
  new TProbe(&Owner, "A", Log);
  auto* B = new TProbe(&Owner, "B", Log);
  auto* C = new TProbe(&Owner, "C", Log);
  delete B;
  ASSERT_EQ(Owner.ComponentCount(), 2);
  EXPECT_EQ(Owner.Components(1), C);
  // C moves from index 2 to 1 to close the gap.
  EXPECT_EQ(C->ComponentIndex(), 1);
  try {
    // Index 2 equals the count and is the first one out of range.
    Owner.Components(2);
    ADD_FAILURE() << "no error";
  } catch (const EListError& E) {
    EXPECT_EQ(E.Message(), "List index out of bounds (2)");
  }
}

TEST(OwnershipTest, NamesAreIdentifiersUniqueWithinTheOwner) {
  TLog Log;
  TComponent Owner(nullptr), Other(nullptr);
  auto* Button = new TProbe(&Owner, "Button1", Log);
  EXPECT_EQ(Owner.FindComponent("BUTTON1"), Button);
  EXPECT_EQ(Owner.FindComponent("Button"), nullptr);

  // An empty name is allowed and is not held to be a duplicate.
  auto* Second = new TProbe(&Owner, "", Log);
  try {
    // Differs from the existing Button1 in case alone, which is not enough to make it unique.
    Second->SetName("button1");
    ADD_FAILURE() << "no error";
  } catch (const EComponentError& E) {
    EXPECT_EQ(E.Message(), "A component named button1 already exists");
  }
  for (const char* Bad : {"1x", "a b", "x-y"}) {
    SCOPED_TRACE(Bad);
    EXPECT_THROW(Second->SetName(Bad), EComponentError);
  }
  // A refused name leaves the old one, here the empty one, in place.
  EXPECT_EQ(Second->Name(), "");
  EXPECT_NO_THROW(new TProbe(&Other, "Button1", Log));  // another owner
  // Renaming the holder frees the name for another component of the same owner.
  Button->SetName("Renamed");
  EXPECT_NO_THROW(Second->SetName("Button1"));
  EXPECT_EQ(Owner.FindComponent("button1"), Second);
}

TEST(FreeNotificationTest, AReferrerIsToldWhenTheOtherIsDestroyed) {
  TLog Log;
  // With separate owners no common owner can pass the notice on, so it depends on
  // FreeNotification.
  TComponent OwnerX(nullptr), OwnerY(nullptr);
  auto* A = new TProbe(&OwnerX, "A", Log);
  auto* B = new TProbe(&OwnerY, "B", Log);
  A->Ref = B;
  // The call is made on the component that will go, and names the one to be told.
  B->FreeNotification(A);
  delete B;
  EXPECT_EQ(A->Ref, nullptr);
  // The notice comes before B's own line, while B is still whole.
  EXPECT_EQ(Log, (TLog{"A lost B", "destroy B"}));
}

TEST(FreeNotificationTest, RemovedFreeNotificationIsNotSent) {
  TLog Log;
  // Separate owners again: a common one would tell A even after the request was withdrawn.
  TComponent OwnerX(nullptr), OwnerY(nullptr);
  auto* A = new TProbe(&OwnerX, "A", Log);
  auto* B = new TProbe(&OwnerY, "B", Log);
  A->Ref = B;
  B->FreeNotification(A);
  B->RemoveFreeNotification(A);
  delete B;
  EXPECT_EQ(Log, (TLog{"destroy B"}));
}

TEST(FreeNotificationTest, ComponentsOfOneOwnerAreToldThroughIt) {
  TLog Log;
  TComponent Owner(nullptr);
  auto* A = new TProbe(&Owner, "A", Log);
  auto* B = new TProbe(&Owner, "B", Log);
  A->Ref = B;
  // No FreeNotification was asked for; A learns of it because both have the same owner.
  delete B;
  EXPECT_EQ(A->Ref, nullptr);
}

TEST(FreeNotificationTest, AnOwnerFieldFollowsTheComponentOfItsName) {
  TLog Log;
  TProbeForm Form(nullptr);
  auto* Button = new TProbe(&Form, "Button1", Log);
  // The member is filled once the owned component takes its name, and cleared when that component
  // is destroyed.
  EXPECT_EQ(Form.Button1, Button);
  delete Button;
  EXPECT_EQ(Form.Button1, nullptr);
}

TEST(ComponentStateTest, DesigningReachesOwnedAndLaterInsertedComponents) {
  TLog Log;
  TComponent Owner(nullptr);
  auto* A = new TProbe(&Owner, "A", Log);
  Owner.SetDesigning(true);
  // Inserted after the state was set, so B takes it over from its owner, while A got it from the
  // call itself.
  auto* B = new TProbe(&Owner, "B", Log);
  EXPECT_TRUE(A->ComponentState().Contains(csDesigning));
  EXPECT_TRUE(B->ComponentState().Contains(csDesigning));
  Owner.SetDesigning(false);
  EXPECT_FALSE(A->ComponentState().Contains(csDesigning));
}

TEST(ClassRegistryTest, RegisterComponentsFillsThePaletteAndTheRegistry) {
  RegisterComponents("Additional", {&TProbe::StaticClass(), &TProbeForm::StaticClass()});
  // Registering TProbe a second time on the same page must not add a second entry.
  RegisterComponents("Additional", {&TProbe::StaticClass()});
  const auto Entries = Palette();
  // Counts single entries instead of comparing the whole palette, which may hold others.
  EXPECT_EQ(std::count(Entries.begin(), Entries.end(), TPaletteEntry{"Additional", "TProbe"}), 1);
  EXPECT_EQ(std::count(Entries.begin(), Entries.end(), TPaletteEntry{"Additional", "TProbeForm"}),
            1);
  // The lookup ignores case and gives the same class object that was registered.
  EXPECT_EQ(FindClass("tprobe"), &TProbe::StaticClass());
  EXPECT_EQ(FindClass("TNoSuchClass"), nullptr);
  // Inheritance is followed through TComponent up to TPersistent, but not downwards from a base to
  // a derived class.
  EXPECT_TRUE(TProbe::StaticClass().InheritsFrom(TPersistent::StaticClass()));
  EXPECT_FALSE(TComponent::StaticClass().InheritsFrom(TProbe::StaticClass()));
}

}  // namespace
