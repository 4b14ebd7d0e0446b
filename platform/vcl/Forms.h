#pragma once
// Forms, the application object and the screen.
//
// A form is a top-level window. A program's form class derives from TForm and reads its stored
// layout in its constructor:
//
//   TMainForm1::TMainForm1(TComponent* Owner) : TForm(Owner) {
//     InitLayout();
//     SetCaption(ProgramTitle);
//   }
//
// The form class publishes a field for each component of its layout, which the layout reader
// sets, and the methods that the layout's events name:
//
//   const TClassInfo& TMainForm1::StaticClass() {
//     static const TClassInfo Info =
//         TClassBuilder<TMainForm1>("TMainForm1", &TForm::StaticClass())
//             .Field(PUBLISHED_FIELD(TMainForm1, ConvertButton))
//             .Method(PUBLISHED_METHOD(TMainForm1, ConvertButtonClick))
//             .Build();
//     return Info;
//   }
//
// The program creates its forms through the application object, the first becoming the main
// form, and runs the message loop until the main form closes:
//
//   Application->Initialize();
//   Application->CreateForm(MainForm1);
//   Application->Run();

#include "platform/vcl/Forms/Application.h"
#include "platform/vcl/Forms/Form.h"
#include "platform/vcl/Forms/Screen.h"

// Registers TForm for the layout reader; RegisterPlatformClasses calls it.
void RegisterFormsClasses();
