#include "app/AboutForm.h"

#include "app/MainForm.h"

TAboutForm1* AboutForm1 = nullptr;

const TClassInfo& TAboutForm1::StaticClass() {
  static const TClassInfo Info = TClassBuilder<TAboutForm1>("TAboutForm1", &TForm::StaticClass())
                                     .Field("MainPanel", &TAboutForm1::MainPanel)
                                     .Field("Image", &TAboutForm1::Image)
                                     .Field("NameLabel", &TAboutForm1::NameLabel)
                                     .Field("Label2", &TAboutForm1::Label2)
                                     .Field("DisclaimerLabel", &TAboutForm1::DisclaimerLabel)
                                     .Field("HyperLabel1", &TAboutForm1::HyperLabel1)
                                     .Field("OKButton", &TAboutForm1::OKButton)
                                     .Field("HyperLabel2", &TAboutForm1::HyperLabel2)
                                     .Field("Label1", &TAboutForm1::Label1)
                                     .Build();
  return Info;
}

TAboutForm1::TAboutForm1(TComponent* Owner) : TForm(Owner) {
  InitLayout("TAboutForm1");
  NameLabel->SetCaption(ProgramTitle);
  MainPanel->SetBitmap(MainForm1->MainPanel->Bitmap());
}
