// The form's focus changes: the exit and enter notices that the containers on the way hear as
// the focus moves between the controls of a form.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ProbeControls.h"
#include "platform/testing/TestHooks.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

namespace {

using platform_detail::ProcessEvents;
using TLog = std::vector<std::string>;

// Notes the enter and exit notices of the controls it is given, by name.
class TNoticeLog {
 public:
  void Watch(TWinControl* Control, const std::string& Name) {
    Control->OnEnter = [this, Name](TObject*) { Notices.push_back(Name + " enter"); };
    Control->OnExit = [this, Name](TObject*) { Notices.push_back(Name + " exit"); };
  }
  TLog Take() { return std::exchange(Notices, {}); }

 private:
  TLog Notices;
};

TPanel* NewPanel(TShownForm& Form, TWinControl* Parent, int Left) {
  auto* Panel = new TPanel(&Form);
  Panel->SetParent(Parent);
  Panel->SetBounds(Left, 0, 120, 100);
  return Panel;
}

TProbe* NewProbe(TShownForm& Form, TWinControl* Parent, int Left) {
  auto* Probe = new TProbe(&Form);
  Probe->SetParent(Parent);
  Probe->SetBounds(Left, 60, 20, 20);
  return Probe;
}

// Form > Outer > Inner > A, B;  Outer > C;  Form > Side > D;  Form > E.
class FocusNotices : public testing::Test {
 protected:
  FocusNotices() {
    Log.Watch(Outer, "Outer");
    Log.Watch(Inner, "Inner");
    Log.Watch(Side, "Side");
    for (auto [Probe, Name] : {std::pair{A, "A"}, {B, "B"}, {C, "C"}, {D, "D"}, {E, "E"}})
      Log.Watch(Probe, Name);
  }

  void Show() {
    Form.Show();
    ProcessEvents();
  }

  TLog FocusOn(TWinControl* Control) {
    Control->SetFocus();
    ProcessEvents();
    EXPECT_TRUE(Control->Focused());
    EXPECT_EQ(Form.ActiveControl(), Control);
    return Log.Take();
  }

  TShownForm Form;
  TPanel* Outer = NewPanel(Form, &Form, 0);
  TPanel* Inner = NewPanel(Form, Outer, 0);
  TProbe* A = NewProbe(Form, Inner, 0);
  TProbe* B = NewProbe(Form, Inner, 30);
  TProbe* C = NewProbe(Form, Outer, 60);
  TPanel* Side = NewPanel(Form, &Form, 130);
  TProbe* D = NewProbe(Form, Side, 0);
  TProbe* E = NewProbe(Form, &Form, 260);
  TNoticeLog Log;
};

TEST_F(FocusNotices, ShowingTheFormEntersTheFirstControlThroughItsContainers) {
  Show();
  EXPECT_TRUE(A->Focused());
  EXPECT_EQ(Log.Take(), (TLog{"Outer enter", "Inner enter", "A enter"}));
}

TEST_F(FocusNotices, ContainersOnTheWayHearThemInOrder) {
  Form.SetActiveControl(E);
  Show();
  EXPECT_EQ(Log.Take(), (TLog{"E enter"}));
  struct TMove {
    TWinControl* To;
    TLog Notices;
  };
  const TMove Moves[] = {
      {A, {"E exit", "Outer enter", "Inner enter", "A enter"}},
      {B, {"A exit", "B enter"}},
      {C, {"B exit", "Inner exit", "C enter"}},
      {D, {"C exit", "Outer exit", "Side enter", "D enter"}},
      {E, {"D exit", "Side exit", "E enter"}},
      {B, {"E exit", "Outer enter", "Inner enter", "B enter"}},
      {Inner, {"B exit"}},  // the focus goes up to a container it is already in
      {A, {"A enter"}},
      {A, {}},
  };
  int Step = 0;
  for (const TMove& M : Moves) {
    SCOPED_TRACE(testing::Message() << "move " << ++Step);
    EXPECT_EQ(FocusOn(M.To), M.Notices);
  }
}

TEST_F(FocusNotices, ARemovedContainerLeavesTheStateAtItsParent) {
  Show();
  FocusOn(B);
  delete Inner;  // A and B stay, without a parent
  ProcessEvents();
  Log.Take();
  EXPECT_EQ(FocusOn(C), (TLog{"C enter"}));  // Outer is still entered
  EXPECT_EQ(FocusOn(E), (TLog{"C exit", "Outer exit", "E enter"}));
  delete A;
  delete B;
}

// A compound control that hands the focus it receives on to its inner control.
class TCompound : public TCustomControl {
 public:
  explicit TCompound(TComponent* Owner) : TCustomControl(Owner), Part(new TProbe(this)) {
    Part->SetParent(this);
  }
  TProbe* Part;

 protected:
  void DoEnter() override {
    TCustomControl::DoEnter();
    Part->SetFocus();
  }
};

TEST_F(FocusNotices, ACompoundControlHearsTheFocusGoIntoItsInnerControl) {
  auto* Compound = new TCompound(&Form);
  Compound->SetParent(&Form);
  Compound->SetBounds(10, 120, 60, 40);
  Log.Watch(Compound, "Compound");
  Log.Watch(Compound->Part, "Part");
  Show();
  FocusOn(E);

  Compound->SetFocus();
  ProcessEvents();
  EXPECT_TRUE(Compound->Part->Focused());
  EXPECT_EQ(Log.Take(), (TLog{"E exit", "Compound enter", "Part enter"}));

  EXPECT_EQ(FocusOn(D), (TLog{"Part exit", "Compound exit", "Side enter", "D enter"}));
  EXPECT_EQ(FocusOn(Compound->Part), (TLog{"D exit", "Side exit", "Compound enter", "Part enter"}));
}

}  // namespace
