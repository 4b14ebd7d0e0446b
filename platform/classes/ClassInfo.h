#pragma once
// The class information (Classes.h) that the form reader and writer work from: the values of
// stored data, the names of enumeration values, published properties with their defaults, fields
// and methods of forms, the builder that makes a class's information, and the class registry.

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "platform/classes/Components.h"
#include "platform/classes/Objects.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/System.h"

// ---------------------------------------------------------------------------
// Values in transit between the layout text and the properties.

class TValue {
 public:
  enum TKind { vkNone, vkInteger, vkString, vkIdent, vkSet, vkBinary, vkList };

  TValue() = default;
  static TValue Integer(std::int64_t V);
  static TValue String(AnsiString S);
  static TValue Ident(AnsiString Name);  // True, False, enumeration and colour names
  static TValue Set(std::vector<AnsiString> Names);
  static TValue Binary(TBytes Data);
  static TValue List(std::vector<AnsiString> Items);  // a list of strings

  TKind Kind() const { return FKind; }
  std::int64_t AsInteger() const { return FInteger; }
  const AnsiString& AsString() const { return FText; }               // vkString and vkIdent
  const std::vector<AnsiString>& AsItems() const { return FItems; }  // vkSet and vkList
  const TBytes& AsBytes() const { return FBytes; }

  bool operator==(const TValue&) const = default;

 private:
  TKind FKind = vkNone;
  std::int64_t FInteger = 0;
  AnsiString FText;
  std::vector<AnsiString> FItems;
  TBytes FBytes;
};

// Given to DefineProperties: the reader's filer calls the read procedure of
// the property that the text names; the writer's calls the write procedure
// of each property that has data.
class TFiler {
 public:
  using TReadValueProc = std::function<void(const TValue&)>;
  using TWriteValueProc = std::function<TValue()>;
  using TReadBytesProc = std::function<void(const TBytes&)>;
  using TWriteBytesProc = std::function<TBytes()>;

  virtual ~TFiler() = default;
  virtual void DefineProperty(const AnsiString& Name, TReadValueProc ReadData,
                              TWriteValueProc WriteData, bool HasData) = 0;
  virtual void DefineBinaryProperty(const AnsiString& Name, TReadBytesProc ReadData,
                                    TWriteBytesProc WriteData, bool HasData) = 0;
};

// ---------------------------------------------------------------------------
// Names of enumeration values, used to read and write enumeration, set and
// identifier-mapped integer properties. Register a type before a layout that
// uses it is read or written, e.g. once from the StaticClass of the first
// class that publishes it:
//     static const bool Registered = (RegisterEnum<TAlign>({"alNone", ...}), true);

// An enumeration whose values are 0, 1, 2, ...: stored by name.
template <class E>
void RegisterEnum(std::initializer_list<const char*> Names);
// An integer-like enumeration (TColor, TCursor): stored as the name when one
// matches, else as a number; read from either.
template <class E>
void RegisterIdents(std::initializer_list<std::pair<const char*, std::int64_t>> Idents);

struct TEnumNames {
  bool Idents = false;
  std::vector<std::pair<AnsiString, std::int64_t>> Entries;
};

namespace platform_detail {
void RegisterEnumNames(std::type_index Type, TEnumNames Names);
const TEnumNames* FindEnumNames(std::type_index Type);
}  // namespace platform_detail

// ---------------------------------------------------------------------------
// Published properties

enum TPropKind {
  pkInteger,  // also an identifier-mapped enumeration (TColor)
  pkBoolean,
  pkString,
  pkEnumeration,  // stored as the value's name
  pkSet,
  pkObject,     // a TPersistent stored through its own properties
  pkComponent,  // a reference to a component, stored as its name
  pkEvent       // stored as the name of the form method
};

namespace platform_detail {
// A property value as the getter and setter exchange it: integers, booleans,
// enumerations and set bits as numbers, strings as text.
using TRawValue = std::variant<std::int64_t, AnsiString>;
template <class T>
class TPropBinder;
}  // namespace platform_detail

class TPropInfo {
 public:
  const AnsiString& Name() const { return FName; }
  TPropKind Kind() const;
  bool Published() const { return FPublished; }
  bool HasDefault() const { return FDefault.has_value(); }
  // The names of the values of an enumeration, set or identifier-mapped type.
  const TEnumNames* Names() const;

  // Value kinds (integer, boolean, string, enumeration, set). Raises
  // EPropertyError "Invalid property value" for a value of the wrong kind.
  TValue GetValue(TObject* Instance) const;
  void SetValue(TObject* Instance, const TValue& Value) const;
  TValue DefaultValue() const;

  TPersistent* GetObject(TObject* Instance) const;    // pkObject
  TComponent* GetComponent(TObject* Instance) const;  // pkComponent
  // False when the component is not of the property's class.
  bool SetComponent(TObject* Instance, TComponent* Value) const;
  AnsiString GetMethodName(TObject* Instance) const;  // pkEvent
  // Event holds a TEvent of some signature; false when it is not the
  // property's.
  bool SetEvent(TObject* Instance, const std::any& Event) const;

  // Whether the writer stores the property: its stored condition holds and
  // the value differs from the declared default (or there is none). An empty
  // event and a nil reference are never stored.
  bool IsStored(TObject* Instance) const;

 private:
  template <class T>
  friend class platform_detail::TPropBinder;
  template <class T>
  friend class TClassBuilder;

  AnsiString FName;
  TPropKind FKind = pkInteger;
  bool FPublished = true;
  std::optional<std::type_index> FEnumType;
  std::optional<platform_detail::TRawValue> FDefault;
  std::function<platform_detail::TRawValue(TObject*)> FGetRaw;
  std::function<void(TObject*, const platform_detail::TRawValue&)> FSetRaw;
  std::function<TPersistent*(TObject*)> FGetObject;
  std::function<TComponent*(TObject*)> FGetComponent;
  std::function<bool(TObject*, TComponent*)> FSetComponent;
  std::function<AnsiString(TObject*)> FGetMethodName;
  std::function<bool(TObject*, const std::any&)> FSetEvent;
  std::function<bool(TObject*)> FStored;
};

// A form's field that the reader sets to the component of the same name.
class TFieldInfo {
 public:
  const AnsiString& Name() const { return FName; }
  // The class the field is declared with; the reader creates components of that class by name
  // without the class registry.
  const TClassInfo& FieldClass() const { return *FClass; }
  TComponent* Get(TObject* Instance) const { return FGet(Instance); }
  // False when the component is not of the field's class.
  bool Set(TObject* Instance, TComponent* Value) const { return FSet(Instance, Value); }

 private:
  template <class T>
  friend class TClassBuilder;
  AnsiString FName;
  const TClassInfo* FClass = nullptr;
  std::function<TComponent*(TObject*)> FGet;
  std::function<bool(TObject*, TComponent*)> FSet;
};

// A form's method that event properties of a layout name. Bind gives a
// TEvent of the method's signature, bound to Instance, in a std::any.
class TMethodInfo {
 public:
  const AnsiString& Name() const { return FName; }
  std::any Bind(TObject* Instance) const { return FBind(Instance, FName); }

 private:
  template <class T>
  friend class TClassBuilder;
  AnsiString FName;
  std::function<std::any(TObject*, const AnsiString&)> FBind;
};

class TClassInfo {
 public:
  const AnsiString& Name() const { return FName; }
  const TClassInfo* Parent() const { return FParent; }
  bool InheritsFrom(const TClassInfo& Class) const;

  bool Creatable() const { return static_cast<bool>(FFactory); }
  // Raises EInvalidOperation for a class that cannot be created by name.
  TComponent* Create(TComponent* Owner) const;

  // Published properties in their order: the parent's, then this class's.
  const std::vector<std::shared_ptr<const TPropInfo>>& Properties() const { return FPublished; }
  const TPropInfo* FindProperty(const AnsiString& Name) const;  // published, ignoring case
  // Published or not, this class's or an ancestor's.
  const TPropInfo* FindAnyProperty(const AnsiString& Name) const;
  const TFieldInfo* FindField(const AnsiString& Name) const;  // here or in an ancestor
  // This class's own fields, in their order (an ancestor's are in its class information).
  const std::vector<std::shared_ptr<const TFieldInfo>>& Fields() const { return FFields; }
  // The class of that name that a field of this class or of an ancestor is declared with.
  const TClassInfo* FindFieldClass(const AnsiString& ClassName) const;
  const TMethodInfo* FindMethod(const AnsiString& Name) const;  // here or in an ancestor

 private:
  template <class T>
  friend class TClassBuilder;
  AnsiString FName;
  const TClassInfo* FParent = nullptr;
  std::function<TComponent*(TComponent*)> FFactory;
  std::vector<std::shared_ptr<const TPropInfo>> FAll;
  std::vector<std::shared_ptr<const TPropInfo>> FPublished;
  std::vector<std::shared_ptr<const TFieldInfo>> FFields;
  std::vector<std::shared_ptr<const TMethodInfo>> FMethods;
};

// Options of TClassBuilder::Property and Publish.
template <class V>
struct TDefault {
  V Value;
};
template <class V>
constexpr TDefault<V> Default(V Value) {
  return {Value};
}
inline TDefault<AnsiString> Default(const char* Value) { return {AnsiString(Value)}; }
struct TNoDefault {};
inline constexpr TNoDefault NoDefault{};
struct TUnpublished {};
inline constexpr TUnpublished Unpublished{};
template <class P>
struct TStored {
  P Predicate;  // a member function bool() const of the class
};
template <class P>
constexpr TStored<P> Stored(P Predicate) {
  return {Predicate};
}

namespace platform_detail {

template <class V>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<TEvent<A...>> : std::true_type {};
template <class V>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {
  using Element = E;
};
template <class O>
struct IsOption : std::false_type {};
template <class V>
struct IsOption<TDefault<V>> : std::true_type {};
template <>
struct IsOption<TNoDefault> : std::true_type {};
template <>
struct IsOption<TUnpublished> : std::true_type {};
template <class P>
struct IsOption<TStored<P>> : std::true_type {};
template <class O>
struct IsDefaultOption : std::false_type {};
template <class V>
struct IsDefaultOption<TDefault<V>> : std::true_type {};
template <class O>
struct IsStoredOption : std::false_type {};
template <class P>
struct IsStoredOption<TStored<P>> : std::true_type {};

template <class V>
TRawValue ToRaw(const V& Value) {
  if constexpr (std::is_same_v<V, bool>) {
    return std::int64_t{Value ? 1 : 0};
  } else if constexpr (std::is_enum_v<V>) {
    return static_cast<std::int64_t>(static_cast<std::underlying_type_t<V>>(Value));
  } else if constexpr (std::is_integral_v<V>) {
    return static_cast<std::int64_t>(Value);
  } else if constexpr (IsSet<V>::value) {
    return static_cast<std::int64_t>(Value.Bits());
  } else if constexpr (std::is_convertible_v<V, AnsiString>) {
    return AnsiString(Value);
  } else {
    static_assert(sizeof(V) == 0, "no stored form for this property type");
  }
}

// A number that the type cannot hold is an invalid value, never wrapped into one it can.
template <class I>
I Narrowed(std::int64_t Value) {
  if (!std::in_range<I>(Value)) throw EPropertyError("Invalid property value");
  return static_cast<I>(Value);
}

template <class V>
V FromRaw(const TRawValue& Raw) {
  if constexpr (std::is_same_v<V, AnsiString>) {
    return std::get<AnsiString>(Raw);
  } else if constexpr (std::is_same_v<V, bool>) {
    return std::get<std::int64_t>(Raw) != 0;
  } else if constexpr (std::is_enum_v<V>) {
    return static_cast<V>(Narrowed<std::underlying_type_t<V>>(std::get<std::int64_t>(Raw)));
  } else if constexpr (std::is_integral_v<V>) {
    return Narrowed<V>(std::get<std::int64_t>(Raw));
  } else if constexpr (IsSet<V>::value) {
    return V::FromBits(static_cast<std::uint64_t>(std::get<std::int64_t>(Raw)));
  } else {
    static_assert(sizeof(V) == 0, "no stored form for this property type");
  }
}

// Calls a setter given as a member function, or assigns through a data
// member pointer.
template <class T, class S, class V>
void Assign(T& Object, S Setter, V&& Value) {
  if constexpr (std::is_member_object_pointer_v<S>) {
    Object.*Setter = std::forward<V>(Value);
  } else {
    std::invoke(Setter, Object, std::forward<V>(Value));
  }
}

}  // namespace platform_detail

// Builds the class information of T, deducing each property's kind from its
// getter's type:
//   integral → integer; bool → boolean; AnsiString → string;
//   an enumeration → by name (RegisterEnum) or identifier-mapped integer
//   (RegisterIdents); TSet<E> → set; TEvent<...> → event;
//   a pointer to a TComponent → component reference;
//   a pointer to another TPersistent → object, stored nested (Font.Name = ...).
// Getters and setters are member functions of T or of an ancestor; a data
// member may serve as both (Property("OnClick", &TControl::OnClick)).
//
//   const TClassInfo& TTexturedPanel::StaticClass() {
//     static const TClassInfo Info =
//         TClassBuilder<TTexturedPanel>("TTexturedPanel", &TCustomPanel::StaticClass())
//             .Creatable()
//             .Publish({"Left", "Top", "Width", "Height", "Color", "Align"})
//             .Property("EdgeFlags", &TTexturedPanel::EdgeFlags,
//                       &TTexturedPanel::SetEdgeFlags, Default(0))
//             .Property("Bitmap", &TTexturedPanel::Bitmap, &TTexturedPanel::SetBitmap)
//             .Build();
//     return Info;
//   }
// The name and the member of a form's field or method, for TClassBuilder::Field and Method.
#define PUBLISHED_FIELD(Class, Member) #Member, &Class::Member
#define PUBLISHED_METHOD(Class, Member) #Member, &Class::Member

template <class T>
class TClassBuilder {
 public:
  TClassBuilder(const char* Name, const TClassInfo* Parent);

  // The reader may create the class by name: new T(Owner).
  TClassBuilder& Creatable();

  // Publishes inherited properties, in this order, with their defaults.
  TClassBuilder& Publish(std::initializer_list<const char*> Names);
  // Publishes an inherited property with a default of this class.
  template <class V>
  TClassBuilder& Publish(const char* Name, TDefault<V> NewDefault);
  TClassBuilder& Publish(const char* Name, TNoDefault);

  // Options: Default(v), NoDefault, Unpublished, Stored(&T::IsXStored).
  // A setter may be nullptr for an object property, which the reader fills
  // in place.
  template <class G, class S, class... Options>
  requires(!platform_detail::IsOption<S>::value) TClassBuilder& Property(const char* Name, G Getter,
                                                                         S Setter, Options... Opts);
  template <class M, class C, class... Options>
  TClassBuilder& Property(const char* Name, M C::*Member,
                          Options... Opts) requires(std::is_member_object_pointer_v<M C::*> &&
                                                    (platform_detail::IsOption<Options>::value &&
                                                     ...)) {
    return Property(Name, Member, Member, Opts...);
  }

  // A form's field, which the reader binds to the component of the same name, and a form's
  // method, which event properties of a layout name. PUBLISHED_FIELD and PUBLISHED_METHOD give
  // the member under its own name, so that it is spelt once:
  //     .Field(PUBLISHED_FIELD(TMainForm1, ConvertButton))
  //     .Method(PUBLISHED_METHOD(TMainForm1, ConvertButtonClick))
  template <class C, class F>
  TClassBuilder& Field(const char* Name, F* C::*Member);
  template <class C, class... Args>
  TClassBuilder& Method(const char* Name, void (C::*Handler)(Args...));

  TClassInfo Build();

 private:
  void Add(std::shared_ptr<TPropInfo> Prop);
  std::shared_ptr<TPropInfo> CopyOfInherited(const char* Name);
  TClassInfo FInfo;
};

// ---------------------------------------------------------------------------
// The class registry and the designer's palette.

void RegisterClass(const TClassInfo& Class);
void RegisterClasses(std::initializer_list<const TClassInfo*> Classes);
const TClassInfo* FindClass(const AnsiString& ClassName);  // nullptr when unknown, ignoring case

struct TPaletteEntry {
  AnsiString Page;
  AnsiString ClassName;
  bool operator==(const TPaletteEntry&) const = default;
};
// Registers the classes and puts them on the palette page.
void RegisterComponents(const AnsiString& Page, std::initializer_list<const TClassInfo*> Classes);
std::vector<TPaletteEntry> Palette();  // in the order of registration

// ---------------------------------------------------------------------------
// Templates

template <class E>
void RegisterEnum(std::initializer_list<const char*> Names) {
  static_assert(std::is_enum_v<E>, "RegisterEnum takes an enumeration");
  TEnumNames N;
  std::int64_t V = 0;
  for (const char* Name : Names) N.Entries.emplace_back(Name, V++);
  platform_detail::RegisterEnumNames(std::type_index(typeid(E)), std::move(N));
}

template <class E>
void RegisterIdents(std::initializer_list<std::pair<const char*, std::int64_t>> Idents) {
  static_assert(std::is_enum_v<E>, "RegisterIdents takes an enumeration");
  using U = std::underlying_type_t<E>;
  TEnumNames N;
  N.Idents = true;
  // Normalised through the underlying type, so that 0x8000000F names the
  // same value as a signed 32-bit colour.
  for (const auto& [Name, Value] : Idents)
    N.Entries.emplace_back(Name, static_cast<std::int64_t>(static_cast<U>(Value)));
  platform_detail::RegisterEnumNames(std::type_index(typeid(E)), std::move(N));
}

namespace platform_detail {

template <class T>
class TPropBinder {
 public:
  template <class G, class S>
  static void Bind(TPropInfo& P, G Getter, S Setter) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, T&>>;
    auto Self = [](TObject* O) -> T& { return *static_cast<T*>(O); };
    if constexpr (std::is_pointer_v<V>) {
      using Pointee = std::remove_cv_t<std::remove_pointer_t<V>>;
      if constexpr (std::is_base_of_v<TComponent, Pointee>) {
        P.FKind = pkComponent;
        P.FGetComponent = [Getter, Self](TObject* O) -> TComponent* {
          return std::invoke(Getter, Self(O));
        };
        if constexpr (!std::is_null_pointer_v<S>) {
          P.FSetComponent = [Setter, Self](TObject* O, TComponent* C) {
            Pointee* Typed = nullptr;
            if (C) {
              Typed = dynamic_cast<Pointee*>(C);
              if (!Typed) return false;
            }
            platform_detail::Assign(Self(O), Setter, Typed);
            return true;
          };
        }
      } else if constexpr (std::is_base_of_v<TPersistent, Pointee>) {
        P.FKind = pkObject;
        P.FGetObject = [Getter, Self](TObject* O) -> TPersistent* {
          return std::invoke(Getter, Self(O));
        };
      } else {
        static_assert(sizeof(V) == 0, "a pointer property points to a TPersistent");
      }
    } else if constexpr (IsEvent<V>::value) {
      P.FKind = pkEvent;
      P.FGetMethodName = [Getter, Self](TObject* O) -> AnsiString {
        const V& E = std::invoke(Getter, Self(O));
        return E ? E.MethodName() : AnsiString();
      };
      if constexpr (!std::is_null_pointer_v<S>) {
        P.FSetEvent = [Setter, Self](TObject* O, const std::any& A) {
          const V* E = std::any_cast<V>(&A);
          if (!E) return false;
          platform_detail::Assign(Self(O), Setter, *E);
          return true;
        };
      }
    } else {
      if constexpr (std::is_same_v<V, bool>) {
        P.FKind = pkBoolean;
      } else if constexpr (std::is_enum_v<V>) {
        P.FKind = pkEnumeration;
        P.FEnumType = std::type_index(typeid(V));
      } else if constexpr (IsSet<V>::value) {
        P.FKind = pkSet;
        P.FEnumType = std::type_index(typeid(typename IsSet<V>::Element));
      } else if constexpr (std::is_integral_v<V>) {
        P.FKind = pkInteger;
      } else if constexpr (std::is_same_v<V, AnsiString>) {
        P.FKind = pkString;
      } else {
        static_assert(sizeof(V) == 0, "unsupported property type");
      }
      P.FGetRaw = [Getter, Self](TObject* O) -> TRawValue {
        return ToRaw<V>(std::invoke(Getter, Self(O)));
      };
      if constexpr (!std::is_null_pointer_v<S>) {
        P.FSetRaw = [Setter, Self](TObject* O, const TRawValue& R) {
          platform_detail::Assign(Self(O), Setter, FromRaw<V>(R));
        };
      }
    }
  }
};

}  // namespace platform_detail

template <class T>
TClassBuilder<T>::TClassBuilder(const char* Name, const TClassInfo* Parent) {
  FInfo.FName = Name;
  FInfo.FParent = Parent;
  if (Parent) {
    FInfo.FAll = Parent->FAll;
    FInfo.FPublished = Parent->FPublished;
  }
}

template <class T>
TClassBuilder<T>& TClassBuilder<T>::Creatable() {
  static_assert(std::is_base_of_v<TComponent, T>, "only components are created by name");
  FInfo.FFactory = [](TComponent* Owner) -> TComponent* { return new T(Owner); };
  return *this;
}

template <class T>
TClassBuilder<T>& TClassBuilder<T>::Publish(std::initializer_list<const char*> Names) {
  for (const char* Name : Names) {
    auto P = CopyOfInherited(Name);
    P->FPublished = true;
    Add(std::move(P));
  }
  return *this;
}

template <class T>
template <class V>
TClassBuilder<T>& TClassBuilder<T>::Publish(const char* Name, TDefault<V> NewDefault) {
  auto P = CopyOfInherited(Name);
  P->FPublished = true;
  P->FDefault = platform_detail::ToRaw<V>(NewDefault.Value);
  Add(std::move(P));
  return *this;
}

template <class T>
TClassBuilder<T>& TClassBuilder<T>::Publish(const char* Name, TNoDefault) {
  auto P = CopyOfInherited(Name);
  P->FPublished = true;
  P->FDefault.reset();
  Add(std::move(P));
  return *this;
}

template <class T>
template <class G, class S, class... Options>
requires(!platform_detail::IsOption<S>::value) TClassBuilder<T>
&TClassBuilder<T>::Property(const char* Name, G Getter, S Setter, Options... Opts) {
  static_assert((platform_detail::IsOption<Options>::value && ...), "unknown property option");
  auto P = std::make_shared<TPropInfo>();
  P->FName = Name;
  platform_detail::TPropBinder<T>::Bind(*P, Getter, Setter);
  [[maybe_unused]] auto Apply = [&P](auto Opt) {
    using O = decltype(Opt);
    if constexpr (std::is_same_v<O, TUnpublished>) {
      P->FPublished = false;
    } else if constexpr (std::is_same_v<O, TNoDefault>) {
      P->FDefault.reset();
    } else if constexpr (platform_detail::IsStoredOption<O>::value) {
      auto Pred = Opt.Predicate;
      P->FStored = [Pred](TObject* Obj) -> bool {
        return std::invoke(Pred, *static_cast<T*>(Obj));
      };
    } else if constexpr (platform_detail::IsDefaultOption<O>::value) {
      P->FDefault = platform_detail::ToRaw(Opt.Value);
    }
  };
  (Apply(Opts), ...);
  Add(std::move(P));
  return *this;
}

template <class T>
template <class C, class F>
TClassBuilder<T>& TClassBuilder<T>::Field(const char* Name, F* C::*Member) {
  static_assert(std::is_base_of_v<C, T>, "the field belongs to the class or an ancestor");
  static_assert(std::is_base_of_v<TComponent, F>, "a field refers to a component");
  auto Info = std::make_shared<TFieldInfo>();
  Info->FName = Name;
  Info->FClass = &F::StaticClass();
  Info->FGet = [Member](TObject* O) -> TComponent* { return static_cast<T*>(O)->*Member; };
  Info->FSet = [Member](TObject* O, TComponent* Value) {
    F* Typed = nullptr;
    if (Value) {
      Typed = dynamic_cast<F*>(Value);
      if (!Typed) return false;
    }
    static_cast<T*>(O)->*Member = Typed;
    return true;
  };
  FInfo.FFields.push_back(std::move(Info));
  return *this;
}

template <class T>
template <class C, class... Args>
TClassBuilder<T>& TClassBuilder<T>::Method(const char* Name, void (C::*Handler)(Args...)) {
  static_assert(std::is_base_of_v<C, T>, "the method belongs to the class or an ancestor");
  auto Info = std::make_shared<TMethodInfo>();
  Info->FName = Name;
  Info->FBind = [Handler](TObject* O, const AnsiString& MethodName) -> std::any {
    T* Target = static_cast<T*>(O);
    return TEvent<Args...>(
        [Target, Handler](Args... A) { (Target->*Handler)(std::forward<Args>(A)...); }, MethodName);
  };
  FInfo.FMethods.push_back(std::move(Info));
  return *this;
}

template <class T>
TClassInfo TClassBuilder<T>::Build() {
  return std::move(FInfo);
}

template <class T>
std::shared_ptr<TPropInfo> TClassBuilder<T>::CopyOfInherited(const char* Name) {
  const TPropInfo* Found = FInfo.FindAnyProperty(Name);
  if (!Found) throw EPropertyError(Format("Property %s does not exist", Name));
  return std::make_shared<TPropInfo>(*Found);
}

template <class T>
void TClassBuilder<T>::Add(std::shared_ptr<TPropInfo> Prop) {
  auto Replace = [&Prop](std::vector<std::shared_ptr<const TPropInfo>>& List) {
    for (auto& Entry : List) {
      if (SameText(Entry->Name(), Prop->Name())) {
        Entry = Prop;
        return true;
      }
    }
    return false;
  };
  if (!Replace(FInfo.FAll)) FInfo.FAll.push_back(Prop);
  bool WasPublished = false;
  for (auto It = FInfo.FPublished.begin(); It != FInfo.FPublished.end(); ++It) {
    if (SameText((*It)->Name(), Prop->Name())) {
      WasPublished = true;
      if (Prop->Published())
        *It = Prop;
      else
        FInfo.FPublished.erase(It);
      break;
    }
  }
  if (!WasPublished && Prop->Published()) FInfo.FPublished.push_back(Prop);
}
