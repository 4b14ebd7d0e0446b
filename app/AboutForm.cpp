#include "app/AboutForm.h"

#include <cctype>
#include <initializer_list>

#include "app/MainForm.h"

TAboutForm1* AboutForm1 = nullptr;

namespace {

// The links are graphic controls, which Tab never reaches: each is given the access key of the
// first letter or digit of its caption that no link before it has taken.
void GiveAccessKeys(std::initializer_list<TLabel*> Links) {
  AnsiString Taken;
  for (TLabel* Link : Links) {
    AnsiString Caption = Link->Caption();
    if (const char Key = GetHotkey(Caption)) {
      Taken += Key;
      continue;
    }
    // A '&' that marks no key stands for itself.
    for (size_t I = Caption.find('&'); I != AnsiString::npos; I = Caption.find('&', I + 2))
      Caption.insert(I, 1, '&');
    for (size_t I = 0; I < Caption.size(); ++I) {
      const auto C = static_cast<unsigned char>(Caption[I]);
      const char Key = static_cast<char>(std::toupper(C));
      if (!std::isalnum(C) || Taken.find(Key) != AnsiString::npos) continue;
      Caption.insert(I, 1, '&');
      Taken += Key;
      Link->SetCaption(Caption);
      break;
    }
  }
}

}  // namespace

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
  InitLayout();
  NameLabel->SetCaption(ProgramTitle);
  MainPanel->SetBitmap(MainForm1->MainPanel->Bitmap());
  GiveAccessKeys({HyperLabel1, HyperLabel2});
}
