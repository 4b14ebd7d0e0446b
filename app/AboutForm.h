#pragma once
// The about box: the program's title, the copyright, a disclaimer and two web links, on the
// main window's tile.

#include "controls/HyperLbl.h"
#include "controls/TexturedPanel.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Images.h"
#include "platform/vcl/StdCtrls.h"

class TAboutForm1 : public TForm {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  TTexturedPanel* MainPanel = nullptr;
  TImage* Image = nullptr;
  TLabel* NameLabel = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* DisclaimerLabel = nullptr;
  THyperLabel* HyperLabel1 = nullptr;
  TButton* OKButton = nullptr;
  THyperLabel* HyperLabel2 = nullptr;
  TLabel* Label1 = nullptr;

  // Reads the main window's title and tile: the main window must exist.
  explicit TAboutForm1(TComponent* Owner);
};

extern TAboutForm1* AboutForm1;
