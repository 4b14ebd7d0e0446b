// The press that the drawn buttons share: which mouse events start, follow and end it, and
// which of them change the face.

#include <gtest/gtest.h>

#include "platform/vcl/ButtonPress.h"

namespace {

// Move returns true only when the face has to change: a press is held and the pointer has crossed
// the edge. Repeating the same position returns false, and Held stays true outside while
// HeldInside does not.
TEST(ButtonPress, APressDraggedOffAndBackShowsPressedOnlyWhileInside) {
  TButtonPress Press;
  EXPECT_FALSE(Press.Move(false)) << "no press: nothing to change";
  ASSERT_TRUE(Press.Press(mbLeft, true));
  EXPECT_TRUE(Press.HeldInside());
  EXPECT_FALSE(Press.Move(true));
  EXPECT_TRUE(Press.Move(false));
  EXPECT_TRUE(Press.Held());
  EXPECT_FALSE(Press.HeldInside());
  EXPECT_FALSE(Press.Move(false));
  EXPECT_TRUE(Press.Move(true));
  EXPECT_TRUE(Press.HeldInside());
}

TEST(ButtonPress, OnlyALeftPressThatMayStartOneStartsIt) {
  struct TCase {
    const char* What;
    TMouseButton Button;
    bool CanStart;
    bool Starts;
  };
  // Only the first row has both the left button and leave to start; each other row breaks one of
  // the two conditions.
  const TCase Cases[] = {
      {"the left button", mbLeft, true, true},
      {"the right button", mbRight, true, false},
      {"the middle button", mbMiddle, true, false},
      {"the left button on a button that may not start one", mbLeft, false, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TButtonPress Press;
    EXPECT_EQ(Press.Press(C.Button, C.CanStart), C.Starts);
    EXPECT_EQ(Press.Held(), C.Starts);
    EXPECT_EQ(Press.HeldInside(), C.Starts);
  }
}

TEST(ButtonPress, TheLeftReleaseOrACancelEndsAHeldPressOnce) {
  TButtonPress Press;
  Press.Press(mbLeft, true);
  // Another button's release is refused and leaves the press held.
  EXPECT_FALSE(Press.Release(mbRight));
  EXPECT_TRUE(Press.Held());
  EXPECT_TRUE(Press.Release(mbLeft));
  EXPECT_FALSE(Press.Held());
  EXPECT_FALSE(Press.HeldInside());
  // The second release finds nothing held, so a caller that clicks on true clicks once.
  EXPECT_FALSE(Press.Release(mbLeft));
  EXPECT_FALSE(Press.Move(true)) << "an ended press follows the pointer no more";

  Press.Press(mbLeft, true);
  // Cancel uses up the press just as a release does, so the later cancel and release both return
  // false.
  EXPECT_TRUE(Press.Cancel());
  EXPECT_FALSE(Press.Held());
  EXPECT_FALSE(Press.Cancel());
  EXPECT_FALSE(Press.Release(mbLeft));
}

}  // namespace
