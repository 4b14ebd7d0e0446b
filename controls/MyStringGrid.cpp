/*
 * Registers a string grid class that takes its published properties from TStringGrid through the
 * parent class information and hands its owner to the base constructor.
 */
#include "controls/MyStringGrid.h"

const TClassInfo& TMyStringGrid::StaticClass() {
  // The string grid's published properties, unchanged.
  static const TClassInfo Info =
      TClassBuilder<TMyStringGrid>("TMyStringGrid", &TStringGrid::StaticClass())
          .Creatable()
          .Build();
  return Info;
}

TMyStringGrid::TMyStringGrid(TComponent* AOwner) : TStringGrid(AOwner) {}

namespace Mystringgrid {
void Register() { RegisterComponents("Additional", {&TMyStringGrid::StaticClass()}); }
}  // namespace Mystringgrid
