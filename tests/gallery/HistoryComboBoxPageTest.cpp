// The history page as a user drives it: Enter adds the typed text, SaveState keeps it under the
// page's key, and a gallery started afresh loads it back.

#include <gtest/gtest.h>

#include <vector>

#include "controls/HistoryComboBox.h"
#include "gallery/GalleryForm.h"
#include "gallery/HistoryComboBoxPage.h"
#include "platform/registry/Registry.h"
#include "platform/testing/TestHooks.h"

namespace {

using TTexts = std::vector<AnsiString>;

// The first control of class T under Parent, at any depth, that Matches.
template <class T, class P>
T* FindControl(TWinControl* Parent, const P& Matches) {
  // The search goes depth first: a control is tested before its own children, and a branch without
  // a match yields null, so the loop moves on to the next sibling.
  for (int I = 0; I < Parent->ControlCount(); ++I) {
    TControl* C = Parent->Controls(I);
    if (auto* Found = dynamic_cast<T*>(C); Found && Matches(Found)) return Found;
    if (auto* Win = dynamic_cast<TWinControl*>(C))
      if (T* Found = FindControl<T>(Win, Matches)) return Found;
  }
  return nullptr;
}

TTexts Lines(const TStrings* S) {
  TTexts Result;
  for (int I = 0; I < S->Count(); ++I) Result.push_back(S->Strings(I));
  return Result;
}

// A gallery window shown at the history page.
struct TGalleryAtHistory {
  // Sheet, Combo and View stay null when their control is not found, and a missing sheet ends the
  // setup early, so a test asserts on what it needs before using it.
  TGalleryAtHistory() {
    Form.Show();
    for (int I = 0; I < Form.Pages->PageCount(); ++I)
      if (Form.Pages->Pages(I)->Caption() == "THistoryComboBox") Sheet = Form.Pages->Pages(I);
    if (!Sheet) return;
    Form.Pages->SetActivePage(Sheet);
    platform_detail::ProcessEvents();
    Combo = FindControl<THistoryComboBox>(Sheet, [](THistoryComboBox*) { return true; });
    View = FindControl<TMemo>(Sheet, [](TMemo* M) {
      return M->Lines()->Count() > 0 && M->Lines()->Strings(0).rfind("HKEY_CURRENT_USER", 0) == 0;
    });
  }

  // A missing button fails the test and leaves Press before the null pointer is used, but the
  // calling test goes on.
  void Press(const AnsiString& Caption) {
    TButton* Button =
        FindControl<TButton>(Sheet, [&Caption](TButton* B) { return B->Caption() == Caption; });
    ASSERT_NE(Button, nullptr) << Caption;
    Button->Click();
  }

  // The key press names no target, so the combo box must have the focus before Enter is sent.
  void Type(const AnsiString& Text) {
    Combo->SetFocus();
    platform_detail::ProcessEvents();
    Combo->SetText(Text);
    platform_detail::SendKey(VK_RETURN, {}, '\r');
    platform_detail::ProcessEvents();
  }

  // The pointers below refer to controls inside Form and own nothing; they are good only while
  // Form lives.
  gallery::TGalleryForm Form{nullptr};
  TTabSheet* Sheet = nullptr;
  THistoryComboBox* Combo = nullptr;
  TMemo* View = nullptr;
};

class HistoryPage : public testing::Test {
 protected:
  // Entries left by an earlier run would break the expected "(no values)" and the numbering of the
  // saved texts.
  void SetUp() override {
    TRegistry Reg;
    Reg.DeleteKey(gallery::HistoryPageKey);
  }
};

TEST_F(HistoryPage, EnterAddsTheTextAndTheHistoryOutlivesTheGallery) {
  {
    // The block destroys this gallery before the second is made, so the second can get the history
    // only from the store.
    TGalleryAtHistory Gallery;
    ASSERT_NE(Gallery.Combo, nullptr);
    ASSERT_NE(Gallery.View, nullptr);
    EXPECT_EQ(Lines(Gallery.View->Lines()),
              (TTexts{"HKEY_CURRENT_USER\\Software\\Gleaner\\Gallery\\History\\Find",
                      "    (no values)"}));
    Gallery.Type("  report.txt  ");
    Gallery.Type("notes.txt");
    EXPECT_EQ(Gallery.Combo->ItemIndex(), 0);
    // Typed, the text selects its entry; Enter then adds nothing.
    Gallery.Type("REPORT.TXT");
    // The newest text stands first and the blanks around "report.txt" are gone; "REPORT.TXT"
    // matched entry 1 regardless of case.
    EXPECT_EQ(Lines(Gallery.Combo->Items()), (TTexts{"notes.txt", "report.txt"}));
    EXPECT_EQ(Gallery.Combo->ItemIndex(), 1);
    Gallery.Press("SaveState");
    // The value names count from 1 but the stored index from 0, so index 1 means 'Text 2'.
    EXPECT_EQ(Lines(Gallery.View->Lines()),
              (TTexts{"HKEY_CURRENT_USER\\Software\\Gleaner\\Gallery\\History\\Find",
                      "    'Text 1' = 'notes.txt'", "    'Text 2' = 'report.txt'",
                      "    'Text Index' = '1'"}));
  }
  TGalleryAtHistory Again;
  ASSERT_NE(Again.Combo, nullptr);
  // Four lines are the key's path and its three values; the combo box itself stays empty until
  // LoadState is pressed.
  EXPECT_EQ(Again.View->Lines()->Count(), 4) << "the view shows what is stored at once";
  EXPECT_EQ(Again.Combo->Items()->Count(), 0);
  Again.Press("LoadState");
  EXPECT_EQ(Lines(Again.Combo->Items()), (TTexts{"notes.txt", "report.txt"}));
  EXPECT_EQ(Again.Combo->ItemIndex(), 1);
  EXPECT_EQ(Again.Combo->Text(), "report.txt");
}

}  // namespace
