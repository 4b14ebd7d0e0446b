// Dropped files as a window's handler reads them: the names and the point of a drop, the sizes
// that DragQueryFile answers with and how it cuts a name to the buffer, and the addresses of a
// drag read as the paths of local files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/shell/ShellApi.h"

namespace {

TEST(DropRecords, DragQueryFileGivesTheCountTheLengthsAndTheNamesCutToTheBuffer) {
  const HDROP Drop =
      platform_detail::NewDrop({"/tmp/a.txt", "/home/caf\xE9.gz"}, Point(5, 7), true);
  EXPECT_EQ(DragQueryFile(Drop, DRAGQUERY_COUNT, nullptr, 0), 2u);

  struct Case {
    UINT File;
    bool WithBuffer;
    UINT Size;
    UINT Answer;
    std::string Buffer;  // what the buffer holds afterwards, up to its zero
  };
  const std::string Untouched(15, '#');
  const Case Cases[] = {
      {0, false, 0, 10, Untouched},  // the length of the name, without its zero
      {0, true, 11, 10, "/tmp/a.txt"},
      {0, true, 15, 10, "/tmp/a.txt"},
      {0, true, 10, 9, "/tmp/a.tx"},  // cut: the zero takes the last place
      {0, true, 1, 0, ""},
      {0, true, 0, 0, Untouched},  // no room at all: nothing written
      {1, false, 0, 13, Untouched},
      {1, true, 14, 13, "/home/caf\xE9.gz"},  // the name's bytes as they are
      {2, true, 15, 0, Untouched},            // beyond the last file
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE("file " + std::to_string(C.File) + ", size " + std::to_string(C.Size));
    std::string Buffer = Untouched;
    const UINT Answer = DragQueryFile(Drop, C.File, C.WithBuffer ? Buffer.data() : nullptr, C.Size);
    EXPECT_EQ(Answer, C.Answer);
    EXPECT_EQ(std::string(Buffer.c_str()), C.Buffer);
  }

  TPoint At{-1, -1};
  EXPECT_TRUE(DragQueryPoint(Drop, &At));
  EXPECT_EQ(At, Point(5, 7));
  DragFinish(Drop);
}

TEST(DropRecords, APointOutsideTheClientAreaIsToldAndAFinishedDropHoldsNothing) {
  const HDROP Drop = platform_detail::NewDrop({"/x"}, Point(-3, 40), false);
  TPoint At;
  EXPECT_FALSE(DragQueryPoint(Drop, &At));
  EXPECT_EQ(At, Point(-3, 40));

  DragFinish(Drop);
  char Buffer[8] = "#######";
  EXPECT_EQ(DragQueryFile(Drop, DRAGQUERY_COUNT, nullptr, 0), 0u);
  EXPECT_EQ(DragQueryFile(Drop, 0, Buffer, sizeof Buffer), 0u);
  EXPECT_STREQ(Buffer, "#######");
  EXPECT_FALSE(DragQueryPoint(Drop, &At));
  EXPECT_EQ(At, Point(0, 0));
  DragFinish(Drop);  // a second release does nothing
  EXPECT_EQ(DragQueryFile(nullptr, DRAGQUERY_COUNT, nullptr, 0), 0u);
}

TEST(DropRecords, TheAddressesOfADragGiveThePathsOfLocalFilesWithTheirBytes) {
  char Host[HOST_NAME_MAX + 1] = {};
  ASSERT_EQ(gethostname(Host, sizeof Host - 1), 0);
  struct Case {
    std::string UriList;
    std::vector<AnsiString> Files;
  };
  const Case Cases[] = {
      {"file:///tmp/a%20b.txt\r\n", {"/tmp/a b.txt"}},
      {"file:///tmp/one\r\nfile:///tmp/two", {"/tmp/one", "/tmp/two"}},
      {"file://localhost/etc/x\n", {"/etc/x"}},
      {"file://LocalHost/etc/x\n", {"/etc/x"}},
      {"file://" + std::string(Host) + "/home/h\n", {"/home/h"}},
      {"FILE:///Upper\n", {"/Upper"}},
      {"file:/single/slash\n", {"/single/slash"}},
      {"file:///caf%C3%A9/caf%E9%ff\n", {"/caf\xC3\xA9/caf\xE9\xFF"}},
      {"file:///with%23hash?query#fragment\n", {"/with#hash"}},
      {"# a comment\r\nhttp://example.com/b\r\nfile:///c\r\n\r\n", {"/c"}},
      {"file://elsewhere.example/share/x\n", {}},
      {"smb://server/share/x\nhttps://example.com/x.gz\n", {}},
      {"file:///bad%zz\nfile:///short%4\nfile:///end%\nfile:///zero%00byte\n", {}},
      {"file:relative/path\n", {}},
      {"", {}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.UriList);
    EXPECT_EQ(platform_detail::LocalFilesOfUriList(C.UriList), C.Files);
  }
}

}  // namespace
