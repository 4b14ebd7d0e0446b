// The inherited properties that controls publish for form designers: they exist on the
// platform's classes, with the class library's defaults and stored behaviour.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/classes/Streaming.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

namespace {

// A control that publishes the inherited properties added for the library's controls.
class TDesigned : public TCustomPanel {
 public:
  explicit TDesigned(TComponent* Owner) : TCustomPanel(Owner) {}
  static const TClassInfo& StaticClass() {
    // Publish takes names of properties that the base class already has and adds no new ones; a
    // name that the base lacks makes it throw, as a test below shows.
    static const TClassInfo Info =
        TClassBuilder<TDesigned>("TDesigned", &TCustomPanel::StaticClass())
            .Creatable()
            .Publish({"Anchors",     "Ctl3D",      "DragCursor",     "HelpContext",
                      "ImeMode",     "ImeName",    "Locked",         "ParentColor",
                      "ParentCtl3D", "ParentFont", "ParentShowHint", "OnContextPopup",
                      "OnDockDrop",  "OnDockOver", "OnDragDrop",     "OnDragOver",
                      "OnEndDock",   "OnEndDrag",  "OnGetSiteInfo",  "OnStartDock",
                      "OnStartDrag", "OnUnDock"})
            .Build();
    return Info;
  }
  const TClassInfo& ClassType() const override { return StaticClass(); }
};

// The form whose methods the designed control's events name.
class THostForm : public TForm {
 public:
  explicit THostForm(TComponent* Owner) : TForm(Owner) {}
  static const TClassInfo& StaticClass() {
    // A stored event is just a method name, such as OnUnDock = UnDock. Reading it back looks the
    // name up among the methods registered here, so an event's method has to be listed to be bound
    // again.
    static const TClassInfo Info = TClassBuilder<THostForm>("THostForm", &TForm::StaticClass())
                                       .Method(PUBLISHED_METHOD(THostForm, ContextPopup))
                                       .Method(PUBLISHED_METHOD(THostForm, UnDock))
                                       .Method(PUBLISHED_METHOD(THostForm, DragDrop))
                                       .Build();
    return Info;
  }
  const TClassInfo& ClassType() const override { return StaticClass(); }
  // The handlers are never called, so their bodies are empty. What counts is that their parameters
  // match the event types they are bound to.
  void ContextPopup(TObject*, TPoint, bool&) {}
  void UnDock(TObject*, TControl*, TWinControl*, bool&) {}
  void DragDrop(TObject*, TObject*, int, int) {}
};

void RegisterTestClasses() {
  // The registry is shared by the tests of one program run and more than one test calls this, so
  // the class is registered only if it is not there yet. THostForm needs no entry, because the
  // tests construct it themselves and read into it.
  if (!FindClass("TDesigned")) RegisterClass(TDesigned::StaticClass());
}

TEST(InheritedProperties, HaveTheClassLibrarysDefaults) {
  TDesigned Control(nullptr);
  EXPECT_TRUE(Control.Ctl3D());
  EXPECT_TRUE(Control.ParentCtl3D());
  EXPECT_EQ(Control.DragCursor(), crDrag);
  EXPECT_EQ(Control.HelpContext(), 0);
  EXPECT_EQ(Control.ImeMode(), imDontCare);
  EXPECT_EQ(Control.ImeName(), "");
  EXPECT_FALSE(Control.Locked());
  EXPECT_EQ(Control.Anchors(), (TAnchors{akLeft, akTop}));

  // The declared defaults are checked apart from the live values above, and the two have to agree.
  // A value equal to its declared default is left out of the stored text, so if a new control
  // started with another value, reading would not bring the default back.
  const TClassInfo& Info = TDesigned::StaticClass();
  struct TDeclared {
    const char* Name;
    TValue Default;
  };
  const TDeclared Declared[] = {
      {"Ctl3D", TValue::Ident("True")},         {"ParentCtl3D", TValue::Ident("True")},
      {"DragCursor", TValue::Ident("crDrag")},  {"HelpContext", TValue::Integer(0)},
      {"ImeMode", TValue::Ident("imDontCare")}, {"ImeName", TValue::String("")},
      {"Locked", TValue::Ident("False")},       {"Anchors", TValue::Set({"akLeft", "akTop"})},
  };
  for (const TDeclared& D : Declared) {
    SCOPED_TRACE(D.Name);
    const TPropInfo* P = Info.FindProperty(D.Name);
    // A fatal assertion, because the next line dereferences the pointer.
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->DefaultValue(), D.Default);
  }
}

TEST(InheritedProperties, AreStoredOnlyWhenChangedAndReadBack) {
  RegisterTestClasses();
  THostForm Form(nullptr);
  Form.SetName("HostForm");
  auto* Control = new TDesigned(&Form);
  Control->SetName("Designed");
  Control->SetParent(&Form);

  // The control is written untouched first; none of the names may occur, neither as a property nor
  // as part of a longer name.
  const AnsiString Plain = WriteComponentRes(&Form);
  for (const char* Name : {"Ctl3D", "ParentCtl3D", "DragCursor", "HelpContext", "ImeMode",
                           "ImeName", "Locked", "Anchors", "OnContextPopup", "OnUnDock"}) {
    SCOPED_TRACE(Name);
    EXPECT_EQ(Plain.find(Name), AnsiString::npos) << Plain;
  }

  // This also switches ParentCtl3D off, which is why the text below has ParentCtl3D = False
  // although the test never sets it.
  Control->SetCtl3D(false);
  Control->SetDragCursor(crHandPoint);
  Control->SetHelpContext(42);
  Control->SetImeMode(imClose);
  Control->SetImeName("Kana");
  Control->SetLocked(true);
  Control->SetAnchors({akLeft, akRight});
  // The second argument is the method name that goes into the text. The lambda itself cannot be
  // stored; after reading, the event is bound to the method of that name in THostForm.
  Control->OnContextPopup = TContextPopupEvent([](TObject*, TPoint, bool&) {}, "ContextPopup");
  Control->OnUnDock = TUnDockEvent([](TObject*, TControl*, TWinControl*, bool&) {}, "UnDock");
  Control->OnDragDrop = TDragDropEvent([](TObject*, TObject*, int, int) {}, "DragDrop");
  const AnsiString Changed = WriteComponentRes(&Form);
  for (const char* Line :
       {"Ctl3D = False", "ParentCtl3D = False", "DragCursor = crHandPoint", "HelpContext = 42",
        "ImeMode = imClose", "ImeName = 'Kana'", "Locked = True", "Anchors = [akLeft, akRight]",
        "OnContextPopup = ContextPopup", "OnUnDock = UnDock", "OnDragDrop = DragDrop"}) {
    SCOPED_TRACE(Line);
    EXPECT_NE(Changed.find(Line), AnsiString::npos) << Changed;
  }

  // A second form that starts without the control, so what FindComponent returns below was created
  // by the reading.
  THostForm Again(nullptr);
  ReadComponentRes(Changed, &Again);
  auto* Read = dynamic_cast<TDesigned*>(Again.FindComponent("Designed"));
  ASSERT_NE(Read, nullptr);
  EXPECT_FALSE(Read->Ctl3D());
  EXPECT_FALSE(Read->ParentCtl3D());
  EXPECT_EQ(Read->DragCursor(), crHandPoint);
  EXPECT_EQ(Read->HelpContext(), 42);
  EXPECT_EQ(Read->ImeMode(), imClose);
  EXPECT_EQ(Read->ImeName(), "Kana");
  EXPECT_TRUE(Read->Locked());
  EXPECT_EQ(Read->Anchors(), (TAnchors{akLeft, akRight}));
  EXPECT_TRUE(static_cast<bool>(Read->OnContextPopup));
  EXPECT_TRUE(static_cast<bool>(Read->OnUnDock));
  // Writing the copy has to give the same text again, which also covers what is not checked singly
  // above, such as the form's name and OnDragDrop.
  EXPECT_EQ(WriteComponentRes(&Again), Changed);
}

TEST(InheritedProperties, Ctl3DFollowsTheParentAndIsNotStoredWhileItDoes) {
  RegisterTestClasses();
  TForm Form(nullptr);
  auto* Outer = new TDesigned(&Form);
  Outer->SetParent(&Form);
  auto* Inner = new TDesigned(&Form);
  Inner->SetName("Inner");
  // Outer is the parent, while the form stays the owner. Ctl3D follows the parent, not the owner.
  Inner->SetParent(Outer);

  Outer->SetCtl3D(false);
  EXPECT_FALSE(Inner->Ctl3D());
  EXPECT_TRUE(Inner->ParentCtl3D());
  // Inner's value is False, which differs from the default True, and still neither Ctl3D nor
  // ParentCtl3D is written, because the value comes from the parent.
  EXPECT_EQ(WriteComponent(Inner).find("Ctl3D"), AnsiString::npos);

  // Setting a value of its own ends the following, so ParentCtl3D turns off without being set.
  Inner->SetCtl3D(true);
  EXPECT_FALSE(Inner->ParentCtl3D());
  // Outer already has False, so it goes to True and back to make a real change that a following
  // child would take over.
  Outer->SetCtl3D(true);
  Outer->SetCtl3D(false);
  EXPECT_TRUE(Inner->Ctl3D());  // it no longer follows
  // True is Ctl3D's default; what is stored is that it no longer follows.
  EXPECT_NE(WriteComponent(Inner).find("ParentCtl3D = False"), AnsiString::npos);

  // Following again takes the parent's value at once: Inner goes from True to Outer's False.
  Inner->SetParentCtl3D(true);
  EXPECT_FALSE(Inner->Ctl3D());

  // A control put into a parent takes the parent's look at once.
  auto* Later = new TDesigned(&Form);
  Later->SetParent(Outer);
  EXPECT_FALSE(Later->Ctl3D());
}

TEST(InheritedProperties, PublishingAPropertyThatDoesNotExistFails) {
  try {
    // Left exists and Ctl3d is found although its case differs from Ctl3D, so the error names the
    // third entry, the first that matches no property.
    TClassBuilder<TDesigned>("TMisspelt", &TCustomPanel::StaticClass())
        .Publish({"Left", "Ctl3d", "OnDragDropp"});
    ADD_FAILURE() << "published a property that does not exist";
  } catch (const EPropertyError& E) {
    EXPECT_EQ(E.Message(), "Property OnDragDropp does not exist");
  }
}

// A control with properties of the platform's scroll enumerations, as the drawn scroll bar has.
class TScrolling : public TCustomControl {
 public:
  explicit TScrolling(TComponent* Owner) : TCustomControl(Owner) {}
  static const TClassInfo& StaticClass() {
    // The properties are bound straight to the data members, without getters or setters. Each
    // declared default repeats the member's initialiser below.
    static const TClassInfo Info =
        TClassBuilder<TScrolling>("TScrolling", &TCustomControl::StaticClass())
            .Property("Kind", &TScrolling::Kind, Default(sbHorizontal))
            .Property("LastCode", &TScrolling::LastCode, Default(scLineUp))
            .Build();
    return Info;
  }
  const TClassInfo& ClassType() const override { return StaticClass(); }
  // These initialisers have to stay equal to the declared defaults: a member at its default is not
  // written, and a reader then keeps what the constructor gave it.
  TScrollBarKind Kind = sbHorizontal;
  TScrollCode LastCode = scLineUp;
};

TEST(InheritedProperties, TheScrollEnumerationsAreStoredByName) {
  TScrolling Bar(nullptr);
  Bar.SetName("Bar");
  // Both values differ from their defaults; otherwise nothing would be written for them and the
  // searches below would fail.
  Bar.Kind = sbVertical;
  Bar.LastCode = scEndScroll;
  const AnsiString Text = WriteComponentRes(&Bar);
  EXPECT_NE(Text.find("Kind = sbVertical"), AnsiString::npos) << Text;
  EXPECT_NE(Text.find("LastCode = scEndScroll"), AnsiString::npos) << Text;
  // The second bar starts with sbHorizontal and scLineUp, so the values checked at the end can
  // only come from the text. It is read into directly, so its class needs no registration.
  TScrolling Read(nullptr);
  ReadComponentRes(Text, &Read);
  EXPECT_EQ(Read.Kind, sbVertical);
  EXPECT_EQ(Read.LastCode, scEndScroll);
}

// The inherited properties that the library's controls publish, by the platform class that
// they derive from (for the tree view and the combo box, the part that TWinControl holds).
TEST(InheritedProperties, EveryPropertyTheLibrarysControlsPublishExists) {
  struct TControlList {
    // A label for the failure trace; the lookup uses Base and Names.
    const char* Control;
    const TClassInfo& Base;
    std::vector<const char*> Names;
  };
  const TControlList Lists[] = {
      {"textured panel",
       TCustomPanel::StaticClass(),
       {"Left",          "Top",          "Width",          "Height",           "Color",
        "Align",         "ShowHint",     "Visible",        "Cursor",           "Enabled",
        "AutoSize",      "DragKind",     "DockSite",       "DragMode",         "OnClick",
        "OnDblClick",    "OnMouseWheel", "OnMouseWheelUp", "OnMouseWheelDown", "OnMouseDown",
        "OnMouseMove",   "OnMouseUp",    "OnStartDrag",    "OnDragOver",       "OnDragDrop",
        "OnEndDrag",     "OnStartDock",  "OnDockOver",     "OnDockDrop",       "OnEndDock",
        "OnGetSiteInfo", "PopupMenu",    "FullRepaint",    "TabStop",          "TabOrder"}},
      {"folder tree",
       TWinControl::StaticClass(),
       {"Color",       "Ctl3D",       "ParentColor", "ParentCtl3D", "DragCursor",
        "DragMode",    "DragKind",    "Align",       "Enabled",     "Font",
        "TabOrder",    "TabStop",     "Visible",     "OnClick",     "OnEnter",
        "OnExit",      "OnStartDrag", "OnDragOver",  "OnDragDrop",  "OnEndDrag",
        "OnStartDock", "OnDockOver",  "OnDockDrop",  "OnEndDock",   "OnGetSiteInfo",
        "OnMouseDown", "OnMouseMove", "OnMouseUp",   "OnDblClick",  "OnKeyDown",
        "OnKeyPress",  "OnKeyUp",     "PopupMenu",   "ParentFont",  "ParentShowHint",
        "ShowHint"}},
      {"scroll bar",
       TCustomControl::StaticClass(),
       {"Left",        "Top",        "Width",     "Height",      "ShowHint",    "Enabled",
        "Visible",     "Cursor",     "Align",     "DragCursor",  "OnClick",     "OnDblClick",
        "OnDragDrop",  "OnDragOver", "OnEndDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp",
        "OnStartDrag", "OnEnter",    "OnExit",    "TabStop",     "TabOrder"}},
      {"check box",
       TCustomControl::StaticClass(),
       {"OnDragDrop",  "OnDragOver",     "OnEndDock",   "OnEndDrag",   "OnEnter",     "OnExit",
        "OnKeyDown",   "OnKeyPress",     "OnKeyUp",     "OnMouseDown", "OnMouseMove", "OnMouseUp",
        "OnStartDock", "OnStartDrag",    "TabOrder",    "Font",        "ParentFont",  "Hint",
        "ShowHint",    "ParentShowHint", "HelpContext", "Visible",     "Align",       "Anchors"}},
      {"history combo box",
       TWinControl::StaticClass(),
       {"Left",      "Top",         "Width",       "Height",      "Align",          "ShowHint",
        "Visible",   "Cursor",      "DragCursor",  "DragMode",    "Enabled",        "Font",
        "Text",      "ParentColor", "ParentCtl3D", "ParentFont",  "ParentShowHint", "PopupMenu",
        "TabOrder",  "Tag",         "HelpContext", "ImeMode",     "ImeName",        "Color",
        "Ctl3D",     "OnClick",     "OnDblClick",  "OnStartDrag", "OnDragDrop",     "OnDragOver",
        "OnEndDrag", "OnEnter",     "OnExit",      "OnKeyDown",   "OnKeyPress",     "OnKeyUp"}},
      {"font tool bar", TCustomControl::StaticClass(), {"Enabled", "Visible"}},
      {"progress panel",
       TCustomPanel::StaticClass(),
       {"Align", "Alignment", "BevelInner", "BevelOuter", "BevelWidth", "BorderStyle",
        "BorderWidth", "Caption", "Color", "Font", "ShowHint", "Locked", "TabOrder", "TabStop",
        "Tag", "Visible"}},
  };
  for (const TControlList& L : Lists) {
    SCOPED_TRACE(L.Control);
    // The names are looked up from L.Base, a different class for different lists, while the
    // template argument stays the same throughout. Build is not called, since only the lookup in
    // Publish matters here.
    TClassBuilder<TCustomPanel> Builder("TPublisher", &L.Base);
    for (const char* Name : L.Names) {
      SCOPED_TRACE(Name);
      // Each name gets a call of its own, so a missing property is reported by name and the rest
      // of the list is still checked.
      EXPECT_NO_THROW(Builder.Publish({Name}));
    }
  }
}

}  // namespace
