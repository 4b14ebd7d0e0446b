#pragma once
// The root classes of the class library (Classes.h), TObject and TPersistent, and events.

#include <functional>
#include <utility>

#include "platform/rtl/System.h"

class TClassInfo;
class TPersistent;
class TComponent;
class TFiler;

// ---------------------------------------------------------------------------
// Objects

// The root of the class hierarchy: every object knows its class information.
class TObject {
 public:
  virtual ~TObject() = default;
  // The class information of this class: its name, its parent class and the published
  // properties (with their defaults), fields and methods that layouts read and write.
  static const TClassInfo& StaticClass();
  // The class information of the object's own class, the most derived one.
  virtual const TClassInfo& ClassType() const { return StaticClass(); }
  // The name of the object's own class ("TTexturedPanel").
  AnsiString ClassName() const;
  // Whether the object's class is Class or derives from it.
  bool InheritsFrom(const TClassInfo& Class) const;
};

class TPersistent : public TObject {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // Copies Source into this object. The default asks Source to assign itself
  // (AssignTo) and raises EConvertError "Cannot assign a %s to a %s" when
  // neither side knows the other.
  virtual void Assign(TPersistent* Source);

  // Data that is not a published property (a bitmap's pixels, a string
  // list's lines) is declared here through Filer.DefineProperty and
  // Filer.DefineBinaryProperty, for the reader and for the writer alike.
  virtual void DefineProperties(TFiler& Filer);

 protected:
  virtual void AssignTo(TPersistent* Dest);
  void AssignError(TPersistent* Source);
};

// ---------------------------------------------------------------------------
// Events: a callable and the name of the form method it is bound to (empty
// when code assigned it). Calling an empty event does nothing.

template <class... Args>
class TEvent {
 public:
  using TFunction = std::function<void(Args...)>;

  TEvent() = default;
  TEvent(std::nullptr_t) {}
  TEvent(TFunction Fn, AnsiString MethodName = {})
      : FFunction(std::move(Fn)), FMethodName(std::move(MethodName)) {}
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, TEvent> &&
           !std::is_same_v<std::remove_cvref_t<F>, TFunction> &&
           !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> &&
           std::is_invocable_v<F&, Args...>) TEvent(F&& Fn)
      : FFunction(std::forward<F>(Fn)) {}

  explicit operator bool() const { return static_cast<bool>(FFunction); }
  void operator()(Args... A) const {
    if (FFunction) FFunction(std::forward<Args>(A)...);
  }
  const AnsiString& MethodName() const { return FMethodName; }
  const TFunction& Function() const { return FFunction; }

 private:
  TFunction FFunction;
  AnsiString FMethodName;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;

using TNotifyEvent = TEvent<TObject*>;
using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int, int>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int, int>;
using TKeyEvent = TEvent<TObject*, unsigned short&, TShiftState>;
using TKeyPressEvent = TEvent<TObject*, char&>;
