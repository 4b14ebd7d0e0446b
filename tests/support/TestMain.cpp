#include <gtest/gtest.h>

#include <cstdlib>

#include "controls/ControlLibrary.h"
#include "platform/vcl/Forms.h"

// Under the leak sanitizer: the font configuration library keeps its caches until the process
// ends, which is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  RegisterControlLibrary();
  Application->Initialize();
  return RUN_ALL_TESTS();
}
