#pragma once
// Guards that undo a step when a scope ends, whether it returns or throws:
//
//   TScopeExit EndPaint([&] { EndPaintCanvas(Canvas); });  // runs the action as it goes
//   TRestore Moving(FAnchorMoving, true);                  // true for the scope, then as it was
//
// The action of a TScopeExit must not throw.

#include <utility>

template <class F>
class [[nodiscard]] TScopeExit {
 public:
  explicit TScopeExit(F Action) : FAction(std::move(Action)) {}
  TScopeExit(const TScopeExit&) = delete;
  TScopeExit& operator=(const TScopeExit&) = delete;
  ~TScopeExit() {
    if (FArmed) FAction();
  }

  // The step went through: the action is not run.
  void Dismiss() { FArmed = false; }

 private:
  F FAction;
  bool FArmed = true;
};

template <class T>
class [[nodiscard]] TRestore {
 public:
  // Gives Variable back the value it has now when the scope ends.
  explicit TRestore(T& Variable) : FVariable(Variable), FOld(Variable) {}
  // Sets Variable to Value for the scope.
  TRestore(T& Variable, T Value)
      : FVariable(Variable), FOld(std::exchange(Variable, std::move(Value))) {}
  TRestore(const TRestore&) = delete;
  TRestore& operator=(const TRestore&) = delete;
  ~TRestore() { FVariable = std::move(FOld); }

 private:
  T& FVariable;
  T FOld;
};
