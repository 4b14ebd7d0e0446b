// A form reading its stored layout in its constructor: the layout's components and the form
// class's published fields match one to one, or the construction fails with a clear error.

#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/Streaming.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// A panel class that no registry knows: the form finds it through its field.
class TUnlistedPanel : public TPanel {
 public:
  explicit TUnlistedPanel(TComponent* Owner) : TPanel(Owner) {}
  static const TClassInfo& StaticClass() {
    // The parent's class info is the base, which is why the layouts below can set Caption on this
    // panel although it is not declared here.
    static const TClassInfo Info =
        TClassBuilder<TUnlistedPanel>("TUnlistedPanel", &TPanel::StaticClass()).Creatable().Build();
    return Info;
  }
  const TClassInfo& ClassType() const override { return StaticClass(); }
};

class TFieldForm : public TForm {
 public:
  // InitLayout has to be called in the body of the form class's own constructor. By then ClassType
  // answers TFieldForm, and the null initialisers of Body and OkButton have run; called from
  // TForm's constructor, it would see TForm's class, and the initialisers would later wipe out the
  // bound pointers.
  explicit TFieldForm(TComponent* Owner) : TForm(Owner) { InitLayout(); }
  static const TClassInfo& StaticClass() {
    // The registered field names are what the component names in a layout are matched with. Each
    // field added here needs a component in every layout that is meant to load.
    static const TClassInfo Info = TClassBuilder<TFieldForm>("TFieldForm", &TForm::StaticClass())
                                       .Field(PUBLISHED_FIELD(TFieldForm, Body))
                                       .Field(PUBLISHED_FIELD(TFieldForm, OkButton))
                                       .Build();
    return Info;
  }
  const TClassInfo& ClassType() const override { return StaticClass(); }

  TUnlistedPanel* Body = nullptr;
  TButton* OkButton = nullptr;
};

TEST(FormLayout, BindsEveryFieldAndFindsClassesThroughTheFields) {
  // The precondition of the test: looking the class up by name finds nothing, so the panel can
  // only be created by way of the type of the field Body.
  ASSERT_EQ(FindClass("TUnlistedPanel"), nullptr);
  RegisterLayout("TFieldForm", R"(object FieldForm: TFieldForm
  object Body: TUnlistedPanel
    Caption = 'Body'
    object OkButton: TButton
      Caption = 'OK'
    end
    object TLabel
      Caption = 'A component without a name needs no field'
    end
  end
end
)");
  TFieldForm Form(nullptr);
  ASSERT_NE(Form.Body, nullptr);
  EXPECT_EQ(Form.Body->Caption(), "Body");
  ASSERT_NE(Form.OkButton, nullptr);
  EXPECT_EQ(Form.OkButton->Parent(), Form.Body);
  // The two are OkButton and the label without a name, which is created although no field refers
  // to it.
  EXPECT_EQ(Form.Body->ControlCount(), 2);
}

TEST(FormLayout, LayoutAndFieldsThatDisagreeFailTheConstruction) {
  struct TCase {
    const char* Name;
    const char* Layout;
    const char* Message;
  };
  const TCase Cases[] = {
      {"a component without a field", R"(object FieldForm: TFieldForm
  object Body: TUnlistedPanel
    object OkButton: TButton
    end
    object Extra: TButton
    end
  end
end
)",
       "Error reading Extra: TFieldForm has no field Extra for it (line 5)"},
      {"a field without a component", R"(object FieldForm: TFieldForm
  object Body: TUnlistedPanel
  end
end
)",
       "Error reading FieldForm: the layout has no component OkButton for the field "
       "TFieldForm.OkButton (line 1)"},
      {"a component of another class than its field", R"(object FieldForm: TFieldForm
  object Body: TPanel
    object OkButton: TButton
    end
  end
end
)",
       "Error reading Body: Field Body is not of class TPanel (line 2)"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // A layout registered again under the same class name takes the place of the earlier one, so
    // each case reads its own text.
    RegisterLayout("TFieldForm", C.Layout);
    try {
      TFieldForm Form(nullptr);
      // Reached only if the constructor returns, which would mean that the mismatch went
      // unnoticed.
      ADD_FAILURE() << "the form was constructed";
    } catch (const EReadError& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
  }
}

TEST(FormLayout, AFormWithoutAStoredLayoutNamesItsClass) {
  class TNoLayoutForm : public TForm {
   public:
    // No layout is registered for this class, so InitLayout has to throw; the class name in the
    // message comes from ClassType.
    explicit TNoLayoutForm(TComponent* Owner) : TForm(Owner) { InitLayout(); }
    static const TClassInfo& StaticClass() {
      static const TClassInfo Info =
          TClassBuilder<TNoLayoutForm>("TNoLayoutForm", &TForm::StaticClass()).Build();
      return Info;
    }
    const TClassInfo& ClassType() const override { return StaticClass(); }
  };
  try {
    TNoLayoutForm Form(nullptr);
    ADD_FAILURE() << "the form was constructed";
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message(), "No stored layout for TNoLayoutForm");
  }
}

}  // namespace
