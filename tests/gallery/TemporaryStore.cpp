// The gallery's tests keep the settings store in a folder of their own, so that a page that
// reads or writes the registry never touches the user's.

#include <gtest/gtest.h>

#include <optional>

#include "platform/registry/Registry.h"
#include "tests/support/TestEnvironment.h"

namespace {

class TTemporaryStore : public testing::Environment {
 public:
  void SetUp() override {
    FFolder.emplace("gallery-store");
    SetRegistryStoreFolder(FFolder->Path());
  }
  void TearDown() override {
    SetRegistryStoreFolder("");
    FFolder.reset();
  }

 private:
  // Made in SetUp: the environment itself lives as long as the process.
  std::optional<test_support::TTemporaryFolder> FFolder;
};

// Part of the test program itself, not of a library, so the linker keeps it.
testing::Environment* const Store = testing::AddGlobalTestEnvironment(new TTemporaryStore);

}  // namespace
