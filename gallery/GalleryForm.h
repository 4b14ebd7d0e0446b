// The gallery's window: a page for each control of the library, chosen by its tab. Each page
// holds the control, owner controls for its properties and a log of its events; it is filled
// by the page's own unit (<Control>Page), listed in GalleryForm.cpp.
#pragma once

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"

namespace gallery {

class TGalleryForm : public TForm {
 public:
  explicit TGalleryForm(TComponent* AOwner);

  TPageControl* Pages = nullptr;
};

extern TGalleryForm* GalleryForm;

}  // namespace gallery
