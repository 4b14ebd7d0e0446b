// A program that links the control library statically, as the installed package's users do:
// nothing is registered until the program asks, and after RegisterControlLibrary a layout that
// places the library's controls reads without any form field naming their classes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "controls/ControlLibrary.h"
#include "controls/HyperLbl.h"
#include "controls/TexturedPanel.h"
#include "platform/classes/Streaming.h"
#include "platform/vcl/Forms.h"

namespace {

constexpr const char* Layout = R"(object Background: TTexturedPanel
  Width = 200
  Height = 80
  EdgeFlags = 10
  object Link: THyperLabel
    Left = 8
    Top = 8
    Caption = 'Example'
    URL = 'https://example.org/'
  end
  object Plain: TPanel
    Left = 8
    Top = 40
  end
end
)";

TEST(StaticRegistration, NothingIsRegisteredUntilTheProgramAsks) {
  for (const char* Name : {"TTexturedPanel", "THyperLabel", "TPanel", "TForm", "TSpeedButton"})
    EXPECT_EQ(FindClass(Name), nullptr) << Name;
  EXPECT_THROW(ReadComponent(Layout, nullptr, nullptr), EClassNotFound);

  RegisterControlLibrary();
  RegisterControlLibrary();  // a second call changes nothing

  std::unique_ptr<TComponent> Read(ReadComponent(Layout, nullptr, nullptr));
  auto* Background = dynamic_cast<TTexturedPanel*>(Read.get());
  ASSERT_NE(Background, nullptr);
  EXPECT_EQ(Background->EdgeFlags(), 10);
  ASSERT_EQ(Background->ControlCount(), 2);
  auto* Link = dynamic_cast<THyperLabel*>(Background->Controls(0));
  ASSERT_NE(Link, nullptr);
  EXPECT_EQ(Link->URL(), "https://example.org/");
  EXPECT_EQ(Background->Controls(1)->ClassName(), "TPanel");
}

// Every class that a layout may name is found once the program has asked, in a program that
// names none of them itself.
TEST(StaticRegistration, EveryStreamableClassIsFoundAfterTheRegistration) {
  RegisterControlLibrary();
  for (const char* Name :
       {"TForm",        "TPanel",       "TLabel",       "TButton",     "TCheckBox",
        "TComboBox",    "TEdit",        "TMemo",        "TRichEdit",   "TSpeedButton",
        "TImage",       "TImageList",   "TTimer",       "TPopupMenu",  "TOpenDialog",
        "TSaveDialog",  "TUpDown",      "TProgressBar", "TToolBar",    "TToolButton",
        "TPageControl", "TTabSheet",    "TDrawGrid",    "TStringGrid", "TTexturedPanel",
        "THyperLabel",  "TNewScrollBar"})
    EXPECT_NE(FindClass(Name), nullptr) << Name;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  Application->Initialize();
  return RUN_ALL_TESTS();
}
