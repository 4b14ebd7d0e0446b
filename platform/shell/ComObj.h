// COM-style objects: result codes, interface identifiers, reference-counted interfaces, the
// start-up and shutdown of the object library, and the conversion between 8-bit and wide text.
//
// An interface is an abstract class whose objects live as long as someone holds a reference:
// a call that hands out an interface pointer has added one reference, which the receiver gives
// back with Release. Objects are never deleted through an interface pointer.
//
// The "ANSI code page" of this platform is UTF-8 and wide text is UTF-16. Bytes that are not
// UTF-8 travel through wide text as the code points U+DC80 to U+DCFF (one for each byte) and
// come back as the same bytes, so that any name survives a round trip.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/Windows.h"

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using USHORT = std::uint16_t;
using BYTE = std::uint8_t;
using SIZE_T = std::size_t;
using WCHAR = char16_t;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPSTR = char*;
using LPCSTR = const char*;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
// The system error "The system cannot find the file specified" as a result.
constexpr HRESULT E_FILE_NOT_FOUND = static_cast<HRESULT>(0x80070002u);

// A result counts as success when it is not negative.
constexpr bool SUCCEEDED(HRESULT Result) { return Result >= 0; }
constexpr bool FAILED(HRESULT Result) { return Result < 0; }
constexpr unsigned SEVERITY_SUCCESS = 0;
constexpr unsigned SEVERITY_ERROR = 1;
constexpr HRESULT MAKE_HRESULT(unsigned Severity, unsigned Facility, unsigned Code) {
  return static_cast<HRESULT>((Severity << 31) | ((Facility & 0x7FFFu) << 16) | (Code & 0xFFFFu));
}

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
  friend constexpr bool operator==(const GUID& A, const GUID& B) {
    if (A.Data1 != B.Data1 || A.Data2 != B.Data2 || A.Data3 != B.Data3) return false;
    for (int I = 0; I < 8; ++I)
      if (A.Data4[I] != B.Data4[I]) return false;
    return true;
  }
};
using IID = GUID;
using REFIID = const IID&;

constexpr bool IsEqualIID(REFIID A, REFIID B) { return A == B; }

inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct IUnknown {
  // Gives, in Object, the object's interface Iid with one reference added, or E_NOINTERFACE.
  virtual HRESULT QueryInterface(REFIID Iid, void** Object) = 0;
  // Both give the new count of references; the object is destroyed when it reaches 0.
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

// The usual implementation of one interface I (whose identifier is Iid): an object that starts
// with one reference, for whoever created it, and deletes itself at the last Release.
template <class I, const IID& Iid>
class TComObject : public I {
 public:
  TComObject(const TComObject&) = delete;
  TComObject& operator=(const TComObject&) = delete;

  HRESULT QueryInterface(REFIID Wanted, void** Object) override {
    if (!Object) return E_POINTER;
    if (IsEqualIID(Wanted, Iid) || IsEqualIID(Wanted, IID_IUnknown)) {
      AddRef();
      *Object = static_cast<I*>(this);
      return S_OK;
    }
    *Object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++FRefCount; }
  ULONG Release() override {
    const ULONG Left = --FRefCount;
    if (Left == 0) delete this;
    return Left;
  }

 protected:
  TComObject() = default;
  virtual ~TComObject() = default;

 private:
  ULONG FRefCount = 1;
};

// The object library: every CoInitialize is matched by a CoUninitialize. The first gives
// S_OK, the others S_FALSE (already initialised).
HRESULT CoInitialize(void* Reserved);
void CoUninitialize();

// Text conversion. CP_ACP and CP_UTF8 are both UTF-8 here. A count of -1 takes the text up to
// and including its terminator. A zero output size asks for the size needed. The result is
// the number of units written (or needed), 0 on failure: an output buffer that is too small,
// or, with MB_ERR_INVALID_CHARS, input that is not UTF-8.
constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;
constexpr DWORD MB_PRECOMPOSED = 0x00000001;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;

int MultiByteToWideChar(UINT CodePage, DWORD Flags, LPCSTR MultiByte, int MultiByteCount,
                        LPWSTR Wide, int WideCount);
// A wide character that has no 8-bit form (a lone surrogate outside U+DC80 to U+DCFF) becomes
// DefaultChar's first byte, '?' when it is nullptr, and sets *UsedDefaultChar.
int WideCharToMultiByte(UINT CodePage, DWORD Flags, LPCWSTR Wide, int WideCount, LPSTR MultiByte,
                        int MultiByteCount, LPCSTR DefaultChar, BOOL* UsedDefaultChar);
