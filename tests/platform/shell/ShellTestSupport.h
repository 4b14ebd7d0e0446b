#pragma once
// Small helpers for driving shell folders in tests: enumerating, naming, binding.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/shell/ShellNamespace.h"
#include "platform/shell/ShlObj.h"

namespace shell_test {

// One reference, released at the end of the scope.
template <class I>
struct TRef {
  I* P = nullptr;
  TRef() = default;
  explicit TRef(I* Value) : P(Value) {}
  ~TRef() {
    if (P) P->Release();
  }
  TRef(const TRef&) = delete;
  TRef& operator=(const TRef&) = delete;
  I* operator->() const { return P; }
  void** Out() { return reinterpret_cast<void**>(&P); }
};

// An id list freed with the shell allocator at the end of the scope.
struct TList {
  LPITEMIDLIST P = nullptr;
  TList() = default;
  explicit TList(LPITEMIDLIST Value) : P(Value) {}
  ~TList() { platform_detail::ShellMalloc().Free(P); }
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;
  TList(TList&& Other) noexcept : P(Other.P) { Other.P = nullptr; }
  TList& operator=(TList&& Other) noexcept {
    std::swap(P, Other.P);
    return *this;
  }
};

inline std::u16string Wide(const std::string& Text) {
  const int Units = MultiByteToWideChar(CP_ACP, 0, Text.c_str(), -1, nullptr, 0);
  std::u16string W(static_cast<size_t>(Units), u'\0');
  MultiByteToWideChar(CP_ACP, 0, Text.c_str(), -1, W.data(), Units);
  return W;
}

inline std::string NameOf(IShellFolder* Folder, LPCITEMIDLIST Id, DWORD Flags) {
  std::string Name;
  if (!platform_detail::DisplayNameOf(Folder, Id, Flags, Name)) return "<failed>";
  return Name;
}

// The ids of the folder's objects, in the folder's order.
inline std::vector<TList> Ids(IShellFolder* Folder, DWORD Flags) {
  std::vector<TList> Result;
  TRef<IEnumIDList> Enum;
  if (FAILED(Folder->EnumObjects(nullptr, Flags, &Enum.P)) || !Enum.P) return Result;
  LPITEMIDLIST Id = nullptr;
  while (Enum->Next(1, &Id, nullptr) == S_OK) Result.emplace_back(Id);
  std::sort(Result.begin(), Result.end(), [Folder](const TList& A, const TList& B) {
    return static_cast<short>(Folder->CompareIDs(0, A.P, B.P) & 0xFFFF) < 0;
  });
  return Result;
}

inline std::vector<std::string> Names(IShellFolder* Folder, DWORD Flags) {
  std::vector<std::string> Result;
  for (const TList& Id : Ids(Folder, Flags)) Result.push_back(NameOf(Folder, Id.P, SHGDN_INFOLDER));
  return Result;
}

constexpr DWORD Everything = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN;

// The id of the object named Name in Folder (empty when there is none).
inline TList Find(IShellFolder* Folder, const std::string& Name) {
  for (TList& Id : Ids(Folder, Everything))
    if (NameOf(Folder, Id.P, SHGDN_INFOLDER) == Name) return std::move(Id);
  return TList();
}

inline ULONG AttributesOf(IShellFolder* Folder, LPCITEMIDLIST Id) {
  ULONG Mask = 0xFFFFFFFF;
  Folder->GetAttributesOf(1, &Id, &Mask);
  return Mask;
}

// The object named Name opened as a folder, or nullptr.
inline IShellFolder* Bind(IShellFolder* Folder, const std::string& Name) {
  TList Id = Find(Folder, Name);
  IShellFolder* Child = nullptr;
  if (!Id.P || FAILED(Folder->BindToObject(Id.P, nullptr, IID_IShellFolder,
                                           reinterpret_cast<void**>(&Child))))
    return nullptr;
  return Child;
}

}  // namespace shell_test
