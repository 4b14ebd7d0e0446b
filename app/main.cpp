// Gleaner: makes the sorted list of the distinct words of a text file.

#include <clocale>

#include "app/AboutForm.h"
#include "app/HelpForm.h"
#include "app/MainForm.h"
#include "app/ProgramSettings.h"
#include "controls/ControlLibrary.h"
#include "platform/vcl/Forms.h"

int main() {
  // The word list is sorted as the user's language sorts.
  std::setlocale(LC_COLLATE, "");
  try {
    RegisterControlLibrary();
    Application->SetProgramInfo("Gleaner", ProgramSettings::Version, "Copperkettle Software",
                                ProgramSettings::AppId);
    Application->Initialize();
    Application->SetTitle("Gleaner");
    Application->CreateForm(MainForm1);
    Application->CreateForm(HelpForm1);
    Application->CreateForm(AboutForm1);
    Application->Run();
  } catch (...) {
    // Any error, the standard library's too, goes to the error display in words.
    Application->HandleException(Application);
  }
  return 0;
}
