// Fuzz target: the folder tree's paths, on a made-up namespace. The input's lines up to the
// first empty one are folders, made below the file system's root ("/", a disk under the
// computer); the lines after it are given to SetDirectory one after the other. Whatever the
// paths, the folder selected is selected again by the path GetDirectory gives for it; a path of a
// folder that was made (written plainly, not below the desktop's folder) selects it; and once the
// tree is gone every shell object and id list has been given back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "controls/DirectoryTreeView.h"
#include "platform/shell/ShellNamespace.h"
#include "platform/testing/TestShell.h"
#include "platform/vcl/Forms.h"

namespace {

using platform_detail::TTestShell;
using platform_detail::TTestShellItem;

constexpr SFGAOF FsFolder =
    SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER;

[[noreturn]] void Differs(const std::string& What) {
  std::fprintf(stderr, "differs: %s\n", What.c_str());
  std::abort();
}

std::vector<std::string_view> Lines(std::string_view Text) {
  std::vector<std::string_view> Result;
  while (!Text.empty()) {
    const size_t End = Text.find_first_of(std::string_view("\n\0", 2));
    Result.push_back(Text.substr(0, End));
    Text = End == std::string_view::npos ? std::string_view() : Text.substr(End + 1);
  }
  return Result;
}

// Makes the folders of Path below Disk, and gives its plain spelling, "/a/b"; "." and ".." are
// no names of folders, and are left out.
AnsiString MakeFolders(TTestShellItem* Disk, std::string_view Path) {
  AnsiString Plain;
  TTestShellItem* Folder = Disk;
  while (!Path.empty()) {
    const size_t Slash = Path.find('/');
    const AnsiString Name(Path.substr(0, Slash));
    Path = Slash == std::string_view::npos ? std::string_view() : Path.substr(Slash + 1);
    if (Name.empty() || Name == "." || Name == "..") continue;
    TTestShellItem* Child = nullptr;
    for (const auto& C : Folder->Children)
      if (C->Name == Name) Child = C.get();
    Folder = Child ? Child : Folder->Add(Name, FsFolder);
    Plain += "/" + Name;
  }
  return Plain;
}

bool BelowDesktop(const AnsiString& Path, const AnsiString& Desktop) {
  return Path.starts_with(Desktop) &&
         (Path.size() == Desktop.size() || Path[Desktop.size()] == '/');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::vector<std::string_view> Input =
      Lines(std::string_view(reinterpret_cast<const char*>(Data), Size));
  TTestShell Shell;
  TTestShellItem* Computer =
      Shell.Desktop()->Add("Computer", SFGAO_FOLDER | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER);
  Computer->ParsingName = "::Computer";
  TTestShellItem* Disk = Computer->Add("Disk", FsFolder);
  Disk->ParsingName = "/";
  std::set<AnsiString> Made;
  size_t Line = 0;
  for (; Line < Input.size() && !Input[Line].empty() && Made.size() < 64; ++Line) {
    const AnsiString Plain = MakeFolders(Disk, Input[Line]);
    if (!Plain.empty()) Made.insert(Plain);
  }
  const int Blocks = platform_detail::ShellAllocatorBlocks();
  {
    platform_detail::TTestShellScope InPlace(Shell);
    TForm Form(nullptr);
    auto* Tree = new TDirectoryTreeView(&Form);
    Tree->SetParent(&Form);
    Tree->SetBounds(0, 0, 300, 400);
    Tree->HandleNeeded();
    for (size_t Given = 0; ++Line < Input.size() && Given < 32; ++Given) {
      const AnsiString Path(Input[Line]);
      Tree->SetDirectory(Path);
      const AnsiString Selected = Tree->GetDirectory();
      if (Made.count(Path) && !BelowDesktop(Path, Shell.DesktopDirectory) && Selected != Path)
        Differs("'" + Path + "' selects '" + Selected + "'");
      if (Selected.empty()) continue;
      Tree->SetDirectory(Selected);
      if (Tree->GetDirectory() != Selected)
        Differs("'" + Selected + "' selects '" + Tree->GetDirectory() + "'");
    }
  }
  if (Shell.LiveObjects() != 0) Differs("shell objects not given back");
  if (platform_detail::ShellAllocatorBlocks() != Blocks) Differs("id lists not given back");
  return 0;
}
