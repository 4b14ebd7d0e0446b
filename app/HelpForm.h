#pragma once
// The help window: the five steps of making a word list. It starts beside the main window's
// left edge; the main window's help button shows and hides it.

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class THelpForm1 : public TForm {
 public:
  static const TClassInfo& StaticClass();
  const TClassInfo& ClassType() const override { return StaticClass(); }

  TMemo* Memo1 = nullptr;
  TTimer* Timer1 = nullptr;

  void Timer1Timer(TObject* Sender);

  explicit THelpForm1(TComponent* Owner);
};

extern THelpForm1* HelpForm1;
