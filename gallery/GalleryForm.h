// The gallery's window: a section for each control of the library, each with
// the control itself and owner controls beside it that set its properties.
// A new control adds a section of its own (an Add...Section method called
// from the constructor) below the others.
#pragma once

#include <functional>
#include <vector>

#include "controls/HyperLbl.h"
#include "controls/TexturedPanel.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace gallery {

class TGalleryForm : public TForm {
 public:
  explicit TGalleryForm(TComponent* AOwner);

  TTexturedPanel* Background = nullptr;
  TTexturedPanel* SamplePanel = nullptr;
  THyperLabel* SampleLink = nullptr;
  TEdit* URLEdit = nullptr;

 private:
  // One value an owner control offers: its name on the button and how it is
  // applied.
  struct TChoice {
    AnsiString Name;
    std::function<void()> Apply;
  };

  void AddTexturedPanelSection(int Top);
  void AddHyperLabelSection(int Top);

  TLabel* AddLabel(int Left, int Top, const AnsiString& Caption);
  TLabel* AddHeading(int Top, const AnsiString& Caption);
  TLabel* AddNote(int Left, int Top, int Width, int Height, const AnsiString& Caption);
  // A button that shows "Property: choice" and moves to the next choice,
  // applying it, on every click. The first choice is applied at once.
  TButton* AddChoiceButton(int Left, int Top, const AnsiString& Property,
                           std::vector<TChoice> Choices);
};

extern TGalleryForm* GalleryForm;

}  // namespace gallery
