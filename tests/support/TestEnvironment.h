#pragma once
// What tests that touch the process's surroundings share: an environment variable kept for a
// scope, a folder of the test's own under the temporary folder, a home folder made of one, and
// files reached as a user whom their permissions bind. Each puts back on destruction what it
// changed, also when the test fails half-way.
//
//   TTemporaryHome Home("gleaner-tree");           // HOME and XDG_CONFIG_HOME point into it
//   TTemporaryFolder Store("history-store");       // Store.Path() is an empty folder
//   TScopedEnvironmentVariable Lang("LANG", "C");  // the old value comes back at the end
//   TFilesAsNobody AsNobody;                       // a mode-000 folder cannot be read here

#include <stdlib.h>
#include <sys/fsuid.h>
#include <sys/types.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace test_support {

// Keeps an environment variable for the life of the object and puts it back as it was then,
// or unsets it when it was unset. The second form sets it as well; the test may change it
// meanwhile.
class TScopedEnvironmentVariable {
 public:
  explicit TScopedEnvironmentVariable(std::string Name) : FName(std::move(Name)) {
    if (const char* Old = std::getenv(FName.c_str())) FOld = Old;
  }
  TScopedEnvironmentVariable(std::string Name, const std::string& Value)
      : TScopedEnvironmentVariable(std::move(Name)) {
    setenv(FName.c_str(), Value.c_str(), 1);
  }
  ~TScopedEnvironmentVariable() {
    if (FOld)
      setenv(FName.c_str(), FOld->c_str(), 1);
    else
      unsetenv(FName.c_str());
  }
  TScopedEnvironmentVariable(const TScopedEnvironmentVariable&) = delete;
  TScopedEnvironmentVariable& operator=(const TScopedEnvironmentVariable&) = delete;

 private:
  std::string FName;
  std::optional<std::string> FOld;
};

// A new, empty folder in the system's temporary folder, named Prefix, a dash and six random
// characters; it goes with all it holds on destruction. Raises std::system_error when it
// cannot be made.
class TTemporaryFolder {
 public:
  explicit TTemporaryFolder(const std::string& Prefix) {
    std::string Template = (std::filesystem::temp_directory_path() / (Prefix + "-XXXXXX")).string();
    if (!mkdtemp(Template.data()))
      throw std::system_error(errno, std::generic_category(), "cannot make " + Template);
    FPath = std::move(Template);
  }
  ~TTemporaryFolder() {
    std::error_code Ignored;
    std::filesystem::remove_all(FPath, Ignored);
  }
  TTemporaryFolder(const TTemporaryFolder&) = delete;
  TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;

  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

// A home folder of the test's own: a temporary folder that HOME names, with XDG_CONFIG_HOME at
// its .config (which is not made). Both variables are put back before the folder goes.
class TTemporaryHome {
 public:
  explicit TTemporaryHome(const std::string& Prefix)
      : FFolder(Prefix),
        FHome("HOME", FFolder.Path()),
        FConfigHome("XDG_CONFIG_HOME", FFolder.Path() + "/.config") {}

  const std::string& Path() const { return FFolder.Path(); }

 private:
  TTemporaryFolder FFolder;
  TScopedEnvironmentVariable FHome;
  TScopedEnvironmentVariable FConfigHome;
};

// For its lifetime the calling thread reaches files as the user and group "nobody": the
// permission bits bind it also when the tests run as root, whose file-system identity is what
// lets it pass over them. Other threads, and everything but file access, keep their identity.
// A process that may not change its identity stays as it is: Bound tells whether the bits bind.
class TFilesAsNobody {
 public:
  static constexpr uid_t Nobody = 65534;
  static constexpr gid_t NoGroup = 65534;

  TFilesAsNobody()
      : FOldGroup(static_cast<gid_t>(setfsgid(NoGroup))),
        FOldUser(static_cast<uid_t>(setfsuid(Nobody))) {}
  ~TFilesAsNobody() {
    setfsuid(FOldUser);
    setfsgid(FOldGroup);
  }
  TFilesAsNobody(const TFilesAsNobody&) = delete;
  TFilesAsNobody& operator=(const TFilesAsNobody&) = delete;

  // Asking for an identity that cannot be had changes nothing and gives the current one.
  static bool Bound() { return setfsuid(static_cast<uid_t>(-1)) != 0; }

 private:
  gid_t FOldGroup;
  uid_t FOldUser;
};

}  // namespace test_support
