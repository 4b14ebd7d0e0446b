// gleaner-gallery: every control of the library in one window, to see and try.
#include <exception>

#include "controls/ControlLibrary.h"
#include "gallery/GalleryForm.h"
#include "platform/vcl/Forms.h"

int main() {
  try {
    RegisterControlLibrary();
    Application->Initialize();
    Application->SetTitle("Gleaner control gallery");
    Application->CreateForm(gallery::GalleryForm);
    Application->Run();
  } catch (const std::exception& E) {
    Application->ShowException(E);
  }
  return 0;
}
