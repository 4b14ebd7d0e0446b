// A second program that writes to the settings store, for the tests:
//
//   registry_store_writer FOLDER GO ini KEY SECTION PREFIX COUNT
//     writes COUNT values "PREFIX<i>" = "PREFIX<i> text" into the section
//     of a TRegIniFile on KEY
//   registry_store_writer FOLDER GO rewrite KEY COUNT
//     overwrites the values V0 to V<COUNT-1> of KEY with their new texts
//
// FOLDER is the store's folder. The writer starts when the file GO exists,
// so that several writers start together.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "RegistryWriter.h"
#include "platform/registry/Registry.h"

namespace {

void WaitFor(const char* Go) {
  while (access(Go, F_OK) != 0) usleep(1000);
}

void WriteIni(const AnsiString& Key, const AnsiString& Section, const AnsiString& Prefix,
              int Count) {
  TRegIniFile Ini(Key);
  for (int I = 0; I < Count; ++I) {
    const AnsiString Name = Prefix + IntToStr(I);
    Ini.WriteString(Section, Name, Name + " text");
  }
}

void Rewrite(const AnsiString& Key, int Count) {
  TRegistry Reg;
  if (!Reg.OpenKey(Key, true)) throw ERegistryException("Cannot open " + Key);
  for (int I = 0; I < Count; ++I)
    Reg.WriteString("V" + IntToStr(I), registry_test::WriterText('n', I));
}

}  // namespace

int main(int Argc, char** Argv) {
  if (Argc < 4) {
    std::fprintf(stderr, "usage: %s FOLDER GO ini|rewrite ...\n", Argv[0]);
    return 2;
  }
  SetRegistryStoreFolder(Argv[1]);
  WaitFor(Argv[2]);
  const AnsiString Mode = Argv[3];
  try {
    if (Mode == "ini" && Argc == 8)
      WriteIni(Argv[4], Argv[5], Argv[6], std::atoi(Argv[7]));
    else if (Mode == "rewrite" && Argc == 6)
      Rewrite(Argv[4], std::atoi(Argv[5]));
    else
      return 2;
  } catch (const Exception& E) {
    std::fprintf(stderr, "%s\n", E.what());
    return 1;
  }
  return 0;
}
