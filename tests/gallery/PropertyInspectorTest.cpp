// The rows of the gallery's column that are made from the class information: every published
// property of every control of the library has an editor on its page, each editor shows the
// control's value and sets it as the user changes it, a property that a class publishes has an
// editor without page code, and rows that do not fit scroll into view.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controls/CheckBoxEx.h"
#include "controls/MyStringGrid.h"
#include "controls/NewScrollBar.h"
#include "gallery/GalleryForm.h"
#include "gallery/PageKit.h"
#include "gallery/PropertyInspector.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestHooks.h"

namespace {

using gallery::TPropertyInspector;
using platform_detail::ProcessEvents;

template <class T>
void FindAll(TWinControl* Parent, std::vector<T*>& Out) {
  for (int I = 0; I < Parent->ControlCount(); ++I) {
    if (auto* C = dynamic_cast<T*>(Parent->Controls(I))) Out.push_back(C);
    if (auto* Win = dynamic_cast<TWinControl*>(Parent->Controls(I))) FindAll(Win, Out);
  }
}

template <class T>
T* FindFirst(TWinControl* Parent) {
  std::vector<T*> All;
  FindAll(Parent, All);
  return All.empty() ? nullptr : All.front();
}

// A value as an editor shows it.
std::string Shown(const TValue& V) {
  return V.Kind() == TValue::vkInteger ? std::to_string(V.AsInteger()) : V.AsString();
}

// Checks that the property Path of Instance has an editor of its kind that shows its value.
void ExpectEditorShows(const TPropertyInspector* Inspector, const AnsiString& Path,
                       const TPropInfo& Prop, TObject* Instance) {
  SCOPED_TRACE(Path);
  TWinControl* Editor = Inspector->Editor(Path);
  ASSERT_NE(Editor, nullptr) << "no editor";
  switch (Prop.Kind()) {
    case pkBoolean: {
      auto* Box = dynamic_cast<TCheckBox*>(Editor);
      ASSERT_NE(Box, nullptr);
      EXPECT_EQ(Box->Caption(), Path);
      EXPECT_EQ(Box->Checked(), Prop.GetValue(Instance).AsString() == "True");
      break;
    }
    case pkString: {
      // A string is an edit, or (a font's name) a list of faces to type in or choose from.
      ASSERT_TRUE(dynamic_cast<TEdit*>(Editor) || dynamic_cast<TComboBox*>(Editor));
      EXPECT_EQ(Editor->Text(), Prop.GetValue(Instance).AsString());
      break;
    }
    case pkInteger:
    case pkEnumeration:
      if (Prop.Names()) {
        ASSERT_NE(dynamic_cast<TComboBox*>(Editor), nullptr);
      } else {
        ASSERT_NE(dynamic_cast<TEdit*>(Editor), nullptr);
      }
      EXPECT_EQ(std::string(Editor->Text()), Shown(Prop.GetValue(Instance)));
      break;
    case pkSet: {
      const TValue V = Prop.GetValue(Instance);
      for (const auto& [Member, Ordinal] : Prop.Names()->Entries) {
        auto* Box = dynamic_cast<TCheckBox*>(Inspector->MemberEditor(Path, Member));
        ASSERT_NE(Box, nullptr) << Member;
        EXPECT_EQ(Box->Caption(), Member);
        const auto& Items = V.AsItems();
        EXPECT_EQ(Box->Checked(), std::find(Items.begin(), Items.end(), Member) != Items.end())
            << Member;
      }
      break;
    }
    case pkComponent: {
      ASSERT_NE(dynamic_cast<TComboBox*>(Editor), nullptr);
      const TComponent* Current = Prop.GetComponent(Instance);
      EXPECT_EQ(Editor->Text(), Current ? Current->Name() : AnsiString("(none)"));
      break;
    }
    default:
      break;
  }
}

TEST(PropertyInspector, EveryPublishedPropertyOfEachControlHasAnEditorOnItsPage) {
  gallery::TGalleryForm Form(nullptr);
  TPageControl* Pages = Form.Pages;
  ASSERT_EQ(Pages->PageCount(), 9);
  std::set<std::string> Inspected;
  for (int I = 0; I < Pages->PageCount(); ++I) {
    TTabSheet* Sheet = Pages->Pages(I);
    SCOPED_TRACE(Sheet->Caption());
    auto* Inspector = FindFirst<TPropertyInspector>(Sheet);
    ASSERT_NE(Inspector, nullptr);
    TPersistent* Target = Inspector->Target();
    // Each page sets the control it is named after.
    EXPECT_EQ(Target->ClassName(), Sheet->Caption());
    Inspected.insert(Target->ClassName());
    int Editors = 0;
    for (const auto& Prop : Target->ClassType().Properties()) {
      if (Prop->Kind() == pkEvent) continue;  // the page's log shows the events
      ++Editors;
      if (Prop->Kind() != pkObject) {
        ExpectEditorShows(Inspector, Prop->Name(), *Prop, Target);
        continue;
      }
      // An object has an editor of its own (a string list, a picture), or each of its own
      // published properties has one (a font).
      TPersistent* Object = Prop->GetObject(Target);
      ASSERT_NE(Object, nullptr) << Prop->Name();
      if (auto* Lines = dynamic_cast<TStrings*>(Object)) {
        auto* Memo = dynamic_cast<TMemo*>(Inspector->Editor(Prop->Name()));
        ASSERT_NE(Memo, nullptr) << Prop->Name();
        EXPECT_EQ(Memo->Text(), Lines->Text());
        continue;
      }
      if (Inspector->Editor(Prop->Name())) continue;
      const auto& Inner = Object->ClassType().Properties();
      EXPECT_FALSE(Inner.empty()) << Prop->Name() << " has no editor";
      for (const auto& Sub : Inner)
        ExpectEditorShows(Inspector, Prop->Name() + "." + Sub->Name(), *Sub, Object);
    }
    EXPECT_GT(Editors, 5);
  }
  EXPECT_EQ(Inspected.size(), 9u);
}

// A sheet of its own for one control and its inspector, shown.
class InspectorOnASheet : public testing::Test {
 protected:
  InspectorOnASheet() {
    Form.SetClientSize(800, 600);
    Sheet->SetParent(&Form);
    Sheet->SetAlign(alClient);
  }
  ~InspectorOnASheet() override { Form.DestroyComponents(); }

  // Places Control on the page's sample area and makes the inspector for it.
  template <class T>
  T* Inspect(T* Control) {
    Control->SetParent(Page.Sample());
    Inspector = Page.Inspect(Control);
    Form.Show();
    ProcessEvents();
    return Control;
  }

  // The editor of Path, of class T, scrolled into view and given the focus.
  template <class T>
  T* Reach(const AnsiString& Path, TWinControl* Editor = nullptr) {
    auto* Typed = dynamic_cast<T*>(Editor ? Editor : Inspector->Editor(Path));
    EXPECT_NE(Typed, nullptr) << Path;
    if (!Typed) return nullptr;
    Inspector->ScrollInView(Typed);
    ProcessEvents();
    EXPECT_TRUE(Typed->Showing()) << Path;
    Typed->SetFocus();
    ProcessEvents();
    return Typed;
  }

  // Clicks the check box as the user does.
  void Click(TCheckBox* Box) {
    platform_detail::SendMouse(Box, platform_detail::TMouseAction::Press, 6, 8);
    platform_detail::SendMouse(Box, platform_detail::TMouseAction::Release, 6, 8);
    ProcessEvents();
  }

  // Replaces an edit's text by typing.
  void Type(TEdit* Edit, const AnsiString& Text) {
    Edit->SelectAll();
    platform_detail::SendText(Text);
    ProcessEvents();
  }

  // Chooses Item of a drop-down list with the arrow keys.
  void Choose(TComboBox* Combo, const AnsiString& Item) {
    const int Wanted = Combo->Items()->IndexOf(Item);
    ASSERT_GE(Wanted, 0) << Item;
    const unsigned short Key = Wanted > Combo->ItemIndex() ? VK_DOWN : VK_UP;
    for (int Step = 0; Step < 100 && Combo->ItemIndex() != Wanted; ++Step) {
      platform_detail::SendKey(Key);
      ProcessEvents();
    }
  }

  bool Logged(const std::string& Line) const {
    return Page.Log()->Text().find(Line) != AnsiString::npos;
  }

  TForm Form{nullptr};
  TPanel* Sheet = new TPanel(&Form);
  gallery::TGalleryPage Page{Sheet, "Sheet", "A sheet of its own."};
  TPropertyInspector* Inspector = nullptr;
};

TEST_F(InspectorOnASheet, EachKindOfEditorSetsItsPropertyAsTheUserChangesIt) {
  auto* Box = Inspect(new TCheckBoxEx(Sheet));

  Click(Reach<TCheckBox>("Checked"));
  EXPECT_TRUE(Box->Checked());
  Type(Reach<TEdit>("Caption"), "Keep capitals");
  EXPECT_EQ(Box->Caption(), "Keep capitals");
  Type(Reach<TEdit>("HelpContext"), "42");
  EXPECT_EQ(Box->HelpContext(), 42);
  Type(Reach<TEdit>("Width"), "150");
  EXPECT_EQ(Box->Width(), 150);
  Choose(Reach<TComboBox>("Align"), "alTop");
  EXPECT_EQ(Box->Align(), alTop);
  Click(Reach<TCheckBox>("Anchors", Inspector->MemberEditor("Anchors", "akRight")));
  EXPECT_EQ(Box->Anchors(), (TAnchors{akLeft, akTop, akRight}));

  // The font's own properties.
  Type(Reach<TEdit>("Font.Size"), "14");
  EXPECT_EQ(Box->Font()->Size(), 14);
  Choose(Reach<TComboBox>("Font.Color"), "clMaroon");
  EXPECT_EQ(Box->Font()->Color(), clMaroon);
  Click(Reach<TCheckBox>("Font.Style", Inspector->MemberEditor("Font.Style", "fsBold")));
  EXPECT_EQ(Box->Font()->Style(), TFontStyles{fsBold});
  // Setting the font ends following the parent's: its check box follows at once.
  EXPECT_FALSE(Box->ParentFont());
  EXPECT_FALSE(dynamic_cast<TCheckBox*>(Inspector->Editor("ParentFont"))->Checked());
}

TEST_F(InspectorOnASheet, ThePagesOwnEditorsTakeThePlaceOfTheInspectorsAndTheRestFollow) {
  auto* Bar = new TNewScrollBar(Sheet);
  auto* Own = Page.AddEdit("Range", "",
                           [Bar](const AnsiString& Text) { Bar->SetRange(StrToIntDef(Text, 1)); });
  Bar->SetParent(Page.Sample());
  Bar->SetRange(1000);
  Inspector = Page.Inspect(Bar, {{"Range", Own}});
  Form.Show();
  ProcessEvents();
  EXPECT_EQ(Inspector->Editor("Range"), Own);

  // A value that the control changes itself shows once the editors look again.
  Bar->SetPosition(300);
  Inspector->Refresh();
  EXPECT_EQ(Inspector->Editor("Position")->Text(), "300");
  // Changed through its editor, Page pulls Position back into range; the editor of Position
  // follows at once.
  Type(Reach<TEdit>("Page"), "900");
  EXPECT_EQ(Bar->Page(), 900);
  EXPECT_EQ(Bar->Position(), 100);
  EXPECT_EQ(Inspector->Editor("Position")->Text(), "100");
}

TEST_F(InspectorOnASheet, AValueTheControlRefusesIsLoggedAndTheEditorShowsWhatItKept) {
  auto* Grid = Inspect(new TMyStringGrid(Sheet));
  ASSERT_EQ(Grid->ColCount(), 5);
  Type(Reach<TEdit>("FixedCols"), "7");
  EXPECT_EQ(Grid->FixedCols(), 1);
  EXPECT_TRUE(Logged("FixedCols = 7 refused: ")) << Page.Log()->Text();
  Reach<TEdit>("ColCount");  // the focus leaves the refused field
  Inspector->Refresh();
  EXPECT_EQ(Inspector->Editor("FixedCols")->Text(), "1");
}

// A class that publishes one property more than the library's check box.
class TCheckBoxWithPriority : public TCheckBoxEx {
 public:
  using TCheckBoxEx::TCheckBoxEx;
  static const TClassInfo& StaticClass() {
    static const TClassInfo Info =
        TClassBuilder<TCheckBoxWithPriority>("TCheckBoxWithPriority", &TCheckBoxEx::StaticClass())
            .Property("Priority", &TCheckBoxWithPriority::FPriority, Default(3))
            .Build();
    return Info;
  }
  const TClassInfo& ClassType() const override { return StaticClass(); }
  int FPriority = 3;
};

TEST_F(InspectorOnASheet, APropertyThatAClassPublishesHasAnEditorWithoutPageCode) {
  auto* Box = Inspect(new TCheckBoxWithPriority(Sheet));
  EXPECT_EQ(Inspector->Editor("Priority")->Text(), "3");
  Type(Reach<TEdit>("Priority"), "8");
  EXPECT_EQ(Box->FPriority, 8);
}

TEST_F(InspectorOnASheet, RowsThatDoNotFitAreHiddenAndScrollIntoView) {
  Form.SetClientSize(800, 400);
  Inspect(new TMyStringGrid(Sheet));
  auto* Bar = FindFirst<TNewScrollBar>(Inspector);
  ASSERT_NE(Bar, nullptr) << "the rows of a grid do not fit";
  EXPECT_TRUE(Bar->Showing());
  TWinControl* Last = Inspector->Editor("Font.Style");
  ASSERT_NE(Last, nullptr);
  EXPECT_FALSE(Last->Showing());
  // Whatever is shown lies inside the inspector.
  for (int I = 0; I < Inspector->ControlCount(); ++I) {
    const TControl* Row = Inspector->Controls(I);
    if (!Row->Visible()) continue;
    EXPECT_GE(Row->Top(), 0);
    EXPECT_LE(Row->Top() + Row->Height(), Inspector->ClientHeight());
  }
  Inspector->ScrollInView(Last);
  ProcessEvents();
  EXPECT_TRUE(Last->Showing());
  EXPECT_FALSE(Inspector->Editor("Left")->Showing());
  EXPECT_GT(Bar->Position(), 0);
  // The bar scrolls the rows back, as the user drags it to the top.
  Bar->SetPosition(0);
  ProcessEvents();
  EXPECT_TRUE(Inspector->Editor("Left")->Showing());
  EXPECT_FALSE(Last->Showing());
}

}  // namespace
