// Runs an open dialog and a save dialog for real, as a user picks a file in each, then ends;
// a test runs it with a private home folder and looks at what it left there.
//   dialog-state-probe FOLDER    (FOLDER holds the file "chosen.txt")

#include <cstdio>
#include <string>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/FileDialogs.h"
#include "platform/vcl/Forms.h"

namespace {

bool PickIn(TOpenDialog& Dialog, const std::string& Folder) {
  Dialog.SetInitialDir(Folder);
  TTimer User(nullptr);
  User.SetInterval(10);
  User.OnTimer = [&](TObject*) {
    if (platform_detail::ShownFileDialog().Shown)
      platform_detail::EnterFileDialogName("chosen.txt");
  };
  return Dialog.Execute() && Dialog.FileName() == Folder + "/chosen.txt";
}

}  // namespace

int main(int Argc, char** Argv) {
  if (Argc != 2) return 2;
  Application->Initialize();
  TOpenDialog Open(nullptr);
  Open.SetOptions({ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing});
  TSaveDialog Save(nullptr);
  Save.SetOptions({ofHideReadOnly, ofPathMustExist, ofEnableSizing});
  const bool Picked = PickIn(Open, Argv[1]) && PickIn(Save, Argv[1]);
  if (!Picked) std::fprintf(stderr, "a dialog did not take the name\n");
  return Picked ? 0 : 1;
}
