// The libFuzzer start of the targets that make controls: the classes of the platform and of the
// control library registered, and the application initialised on Qt's offscreen platform.
#include <stdlib.h>

#include "controls/ControlLibrary.h"
#include "platform/vcl/Forms.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  RegisterControlLibrary();
  Application->Initialize();
  return 0;
}
