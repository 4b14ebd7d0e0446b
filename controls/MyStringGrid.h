// TMyStringGrid: the platform's string grid under a name of its own, so that forms and
// designers can tell the library's grid from the platform's. It adds no field, property or
// behaviour: it publishes exactly what TStringGrid publishes, with the same defaults, and an
// owner uses it as a TStringGrid.
//
//   auto* Grid = new TMyStringGrid(Form);
//   Grid->SetParent(Form);
//   Grid->SetBounds(8, 8, 400, 200);
//   Grid->SetCells(1, 0, "Word");
//   Grid->SetOptions(Grid->Options() << goEditing);
#pragma once

#include "platform/classes/Classes.h"
#include "platform/vcl/Grids.h"

class TMyStringGrid : public TStringGrid {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  // A string grid with the platform grid's defaults, owned by AOwner.
  explicit TMyStringGrid(TComponent* AOwner);
};

namespace Mystringgrid {
// Puts TMyStringGrid on the designer's palette page "Additional".
void Register();
}  // namespace Mystringgrid
