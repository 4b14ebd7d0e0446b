// TTexturedPanel: a container whose face is a bitmap repeated in tiles from
// its top-left corner, with an optional system-style edge drawn over it.
//
// An owner typically aligns one to a window's whole client area and places
// the window's other controls on it:
//
//   auto* Background = new TTexturedPanel(Form);
//   Background->SetParent(Form);
//   Background->SetAlign(alClient);
//   Background->SetBitmap(Tile);        // the panel keeps its own copy
//   Background->SetEdgeFlags(EDGE_SUNKEN);
//
// Without a bitmap the face is a flat Color; a panel whose Color is clNone
// and that has no bitmap paints nothing at all at run time, so that what lies
// behind it shows. The panel never erases its background before painting and
// draws no caption and no bevel.
#pragma once

#include <memory>

#include "platform/classes/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"

class TTexturedPanel : public TCustomPanel {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  void Dispatch(TMessage& Message) override;
  ~TTexturedPanel() override;
  // A panel with no bitmap and no edge, owned by AOwner.
  explicit TTexturedPanel(TComponent* AOwner);

  // The edge type given to DrawEdge (EDGE_RAISED, EDGE_SUNKEN, EDGE_ETCHED,
  // EDGE_BUMP or a combination of BDR_ values); 0 draws no edge. Default: 0.
  int EdgeFlags() const { return FEdgeFlags; }
  // Repaints even when the value is unchanged.
  void SetEdgeFlags(int Value);

  // The tile. The panel owns this bitmap for its whole life; SetBitmap copies
  // the given picture into it (nullptr empties it). Stored (as Bitmap.Data)
  // when it holds a picture.
  TBitmap* Bitmap() const { return FBitmap.get(); }
  void SetBitmap(TBitmap* Value);

 protected:
  void Paint() override;

  // Answers the erase message so that the system leaves the face alone.
  void OnEraseBkgnd(TMessage& Message);

 private:
  // The published default, which a new panel has.
  static constexpr int DefaultEdgeFlags = 0;

  int FEdgeFlags = DefaultEdgeFlags;
  std::unique_ptr<TBitmap> FBitmap;
};

namespace Texturedpanel {
// Puts TTexturedPanel on the designer's palette page "Additional".
void Register();
}  // namespace Texturedpanel
