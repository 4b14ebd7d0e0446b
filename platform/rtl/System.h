// Basic types of the class library: byte strings, the exception hierarchy,
// printf-style formatting and small sets of enumeration values.
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

// Text as counted bytes in the user's code page; any byte may occur.
using AnsiString = std::string;
using TBytes = std::vector<std::uint8_t>;

// The root of every error the platform raises. Message() is the text that the
// application's error display shows.
class Exception : public std::exception {
 public:
  explicit Exception(AnsiString Msg);
  const AnsiString& Message() const { return FMessage; }
  void SetMessage(AnsiString Msg);
  const char* what() const noexcept override { return FMessage.c_str(); }

 private:
  AnsiString FMessage;
};

#define GLEANER_DECLARE_EXCEPTION(Name, Base) \
  class Name : public Base {                  \
   public:                                    \
    using Base::Base;                         \
  }

GLEANER_DECLARE_EXCEPTION(EListError, Exception);
GLEANER_DECLARE_EXCEPTION(EStringListError, Exception);
GLEANER_DECLARE_EXCEPTION(EConvertError, Exception);
GLEANER_DECLARE_EXCEPTION(EStreamError, Exception);
GLEANER_DECLARE_EXCEPTION(EFOpenError, EStreamError);
GLEANER_DECLARE_EXCEPTION(EFCreateError, EStreamError);
GLEANER_DECLARE_EXCEPTION(EFilerError, EStreamError);
GLEANER_DECLARE_EXCEPTION(EReadError, EFilerError);
GLEANER_DECLARE_EXCEPTION(EWriteError, EFilerError);
GLEANER_DECLARE_EXCEPTION(EClassNotFound, EFilerError);
GLEANER_DECLARE_EXCEPTION(EInvalidOperation, Exception);
GLEANER_DECLARE_EXCEPTION(EComponentError, Exception);
GLEANER_DECLARE_EXCEPTION(EPropertyError, Exception);
GLEANER_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
GLEANER_DECLARE_EXCEPTION(EOutOfResources, Exception);
GLEANER_DECLARE_EXCEPTION(EOSError, Exception);

#undef GLEANER_DECLARE_EXCEPTION

// printf-style formatting into an AnsiString; pass strings as c_str().
AnsiString Format(const char* Fmt, ...) __attribute__((format(printf, 1, 2)));

// A set of values of an enumeration whose values lie in 0..63.
template <class E>
class TSet {
  static_assert(std::is_enum_v<E>, "TSet holds enumeration values");

 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> Values) {
    for (E V : Values) FBits |= Bit(V);
  }

  constexpr bool Contains(E V) const { return (FBits & Bit(V)) != 0; }
  constexpr TSet& operator<<(E V) {
    FBits |= Bit(V);
    return *this;
  }
  constexpr TSet& operator>>(E V) {
    FBits &= ~Bit(V);
    return *this;
  }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr bool operator==(const TSet&) const = default;
  constexpr TSet operator|(TSet Other) const { return FromBits(FBits | Other.FBits); }
  constexpr TSet operator&(TSet Other) const { return FromBits(FBits & Other.FBits); }
  constexpr TSet operator-(TSet Other) const { return FromBits(FBits & ~Other.FBits); }

  constexpr std::uint64_t Bits() const { return FBits; }
  static constexpr TSet FromBits(std::uint64_t Bits) {
    TSet S;
    S.FBits = Bits;
    return S;
  }

 private:
  static constexpr std::uint64_t Bit(E V) { return std::uint64_t{1} << static_cast<unsigned>(V); }
  std::uint64_t FBits = 0;
};
