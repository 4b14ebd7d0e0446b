// The message box as the user meets it: what it blocks while it waits for an answer, how the
// application's error display words an error, and a box that the application's end closes.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/testing/TestHooks.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/WinApi.h"

namespace {

using platform_detail::ProcessEvents;

// A shown form whose edit has the focus, so that a key typed into the form lands in the edit.
struct TTypingForm {
  TForm Form{nullptr};
  TEdit* Edit = nullptr;

  // Left sets the forms apart: at 20 and 300, with a width of 200, two of them do not overlap.
  // Events are processed after Show so that the form is up before its edit is given the focus.
  explicit TTypingForm(int Left) {
    Form.SetBounds(Left, 40, 200, 120);
    Edit = new TEdit(&Form);
    Edit->SetParent(&Form);
    Edit->SetBounds(10, 10, 150, 21);
    Form.Show();
    ProcessEvents();
    Edit->SetFocus();
  }
};

// Runs Fn once inside the loop of the message box that the caller shows next, then answers it.
class TWhileShown {
 public:
  // MessageBox returns only once it is answered, so the work has to come from a timer that ticks
  // inside the box's own loop.
  explicit TWhileShown(std::function<void()> Fn) : FFn(std::move(Fn)) {
    FTimer.SetInterval(10);
    FTimer.OnTimer = [this](TObject*) {
      // A tick may come before the box is up; the timer then stays on and looks again 10 ms later.
      if (platform_detail::ShownMessageBoxes().empty()) return;
      // Off before FFn runs, so that a further tick can neither run it twice nor answer a later
      // box.
      FTimer.SetEnabled(false);
      FFn();
      platform_detail::AnswerMessageBox(IDOK);
    };
  }

 private:
  std::function<void()> FFn;
  // Its handler holds this, so the object must stay where it was built. Declared after FFn, the
  // timer is destroyed first.
  TTimer FTimer{nullptr};
};

TEST(MessageBoxWindows, TheBoxBlocksItsOwnerAloneAndWithoutAnOwnerNothing) {
  struct Case {
    const char* Name;
    bool Owned;  // by the first form
    unsigned Flags;
    // What each edit holds after 'a' is typed into the first form and 'b' into the second; an
    // empty string means that the box blocked that form.
    const char* First;
    const char* Second;
  };
  const Case Cases[] = {
      {"owned by the first form", true, MB_OK, "", "b"},
      {"owned by no window", false, MB_OK | MB_ICONEXCLAMATION, "a", "b"},
      {"task-modal", false, MB_OK | MB_TASKMODAL, "", ""},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TTypingForm First(20);
    TTypingForm Second(300);
    // Neither "" nor a letter, so a callback that never ran fails the comparison instead of
    // passing for a blocked form.
    AnsiString InFirst = "?";
    AnsiString InSecond = "?";
    // The letters are typed and the edits read while the box is still up, since FFn runs before
    // the answer is given.
    TWhileShown User([&] {
      platform_detail::TypeIntoForm(&First.Form, 'a');
      platform_detail::TypeIntoForm(&Second.Form, 'b');
      InFirst = First.Edit->Text();
      InSecond = Second.Edit->Text();
    });
    const HWND Owner = C.Owned ? First.Form.Handle() : nullptr;
    EXPECT_EQ(MessageBox(Owner, "Unable to create the output file", "Error", C.Flags), IDOK);
    EXPECT_EQ(InFirst, C.First);
    EXPECT_EQ(InSecond, C.Second);
    EXPECT_TRUE(platform_detail::ShownMessageBoxes().empty());
  }
}

TEST(MessageBoxWindows, TheApplicationsEndClosesAShownBox) {
  TTimer Ender(nullptr);
  Ender.SetInterval(10);
  Ender.OnTimer = [&](TObject*) {
    if (platform_detail::ShownMessageBoxes().empty()) return;
    Ender.SetEnabled(false);
    Application->Terminate();
  };
  // Answered as its close box would: Cancel where there is one, else the only button.
  EXPECT_EQ(MessageBox(nullptr, "Replace it?", "Save As", MB_YESNOCANCEL), IDCANCEL);
  EXPECT_TRUE(Application->Terminated());
  // The first box left the application terminated; it is started again so that the second box
  // meets a running one, and once more at the end for the tests that follow.
  platform_detail::RestartApplication();
  // The handler switched the timer off during the first box.
  Ender.SetEnabled(true);
  EXPECT_EQ(MessageBox(nullptr, "Unable to create the output file", "Error", MB_OK), IDOK);
  platform_detail::RestartApplication();
}

TEST(ErrorDisplayText, ErrorsAreShownInWordsNeverAsATypeName) {
  struct Case {
    const char* Name;
    // Keeps the error's own type, so that the rethrow below hands ErrorText the real class behind
    // a std::exception reference. The two runtime errors share a type and differ only in their
    // message.
    std::exception_ptr Error;
    const char* Shown;
  };
  const Case Cases[] = {
      {"platform error", std::make_exception_ptr(EFOpenError("Cannot open file a.txt: gone")),
       "Cannot open file a.txt: gone"},
      {"memory", std::make_exception_ptr(std::bad_alloc()), "Out of memory"},
      {"size limit", std::make_exception_ptr(std::length_error("basic_string::_M_create")),
       "Out of memory"},
      {"index", std::make_exception_ptr(std::out_of_range("vector::_M_range_check: __n (5)")),
       "An internal error occurred"},
      {"cast", std::make_exception_ptr(std::bad_cast()), "An internal error occurred"},
      {"bare runtime error", std::make_exception_ptr(std::runtime_error("bad_function_call")),
       "An internal error occurred"},
      {"worded runtime error", std::make_exception_ptr(std::runtime_error("tick failed")),
       "tick failed"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    try {
      std::rethrow_exception(C.Error);
    } catch (const std::exception& E) {
      EXPECT_EQ(TApplication::ErrorText(E), C.Shown);
    }
  }
}

TEST(ErrorDisplayText, TheDisplayShowsTheWordsInABoxThatBlocksTheProgram) {
  std::vector<AnsiString> Texts;
  std::vector<unsigned> Flags;
  // The handler stands in for the box: it records what would be shown and answers at once, so
  // nothing waits for a user.
  const TMessageBoxHandler Previous =
      SetMessageBoxHandler([&](const AnsiString& Text, const AnsiString&, unsigned F) {
        Texts.push_back(Text);
        Flags.push_back(F);
        return IDOK;
      });
  try {
    throw std::bad_alloc();
  } catch (...) {
    // Called inside the catch block, while the bad_alloc is still the current exception; the
    // argument does not carry it.
    Application->HandleException(nullptr);
  }
  // Put back before the checks, because a failed ASSERT leaves the test at once and the handler
  // refers to this test's local vectors.
  SetMessageBoxHandler(Previous);
  EXPECT_EQ(Texts, std::vector<AnsiString>{"Out of memory"});
  ASSERT_EQ(Flags.size(), 1u);
  EXPECT_EQ(Flags[0], MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

}  // namespace
