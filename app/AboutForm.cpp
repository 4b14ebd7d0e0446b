/*
 * Describes the about form's class and its control fields to the form framework, and on
 * construction lays out the controls before giving them the program's title and the main window's
 * tile.
 */
#include "app/AboutForm.h"

#include "app/MainForm.h"

TAboutForm1* AboutForm1 = nullptr;

const TClassInfo& TAboutForm1::StaticClass() {
  // Built on the first call only; later calls return the same object.
  static const TClassInfo Info = TClassBuilder<TAboutForm1>("TAboutForm1", &TForm::StaticClass())
                                     .Field(PUBLISHED_FIELD(TAboutForm1, MainPanel))
                                     .Field(PUBLISHED_FIELD(TAboutForm1, Image))
                                     .Field(PUBLISHED_FIELD(TAboutForm1, NameLabel))
                                     .Field(PUBLISHED_FIELD(TAboutForm1, Label2))
                                     .Field(PUBLISHED_FIELD(TAboutForm1, DisclaimerLabel))
                                     .Field(PUBLISHED_FIELD(TAboutForm1, HyperLabel1))
                                     .Field(PUBLISHED_FIELD(TAboutForm1, OKButton))
                                     .Field(PUBLISHED_FIELD(TAboutForm1, HyperLabel2))
                                     .Field(PUBLISHED_FIELD(TAboutForm1, Label1))
                                     .Build();
  return Info;
}

TAboutForm1::TAboutForm1(TComponent* Owner) : TForm(Owner) {
  // Must come first: the control fields' null initializers run after the TForm constructor, so the
  // pointers used below are still null here.
  InitLayout();
  NameLabel->SetCaption(ProgramTitle);
  MainPanel->SetBitmap(MainForm1->MainPanel->Bitmap());
}
