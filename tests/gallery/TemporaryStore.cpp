// The gallery's tests keep the settings store in a folder of their own, so that a page that
// reads or writes the registry never touches the user's.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "platform/registry/Registry.h"

namespace {

class TTemporaryStore : public testing::Environment {
 public:
  void SetUp() override {
    AnsiString Template = testing::TempDir() + "gallery-store-XXXXXX";
    ASSERT_NE(mkdtemp(Template.data()), nullptr);
    FFolder = Template;
    SetRegistryStoreFolder(FFolder);
  }
  void TearDown() override {
    SetRegistryStoreFolder("");
    std::filesystem::remove_all(FFolder);
  }

 private:
  AnsiString FFolder;
};

// Part of the test program itself, not of a library, so the linker keeps it.
testing::Environment* const Store = testing::AddGlobalTestEnvironment(new TTemporaryStore);

}  // namespace
