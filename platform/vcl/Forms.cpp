// The program's application and screen objects, made in this order, and the registration of the
// forms' classes; the classes have their files in Forms/.

#include "platform/vcl/Forms.h"

// Made during static initialisation, before Initialize can have created the QApplication. That is
// why the TScreen methods look for an application instance before they ask Qt anything.
TApplication* Application = new TApplication(nullptr);
TScreen* Screen = new TScreen(nullptr);

void RegisterFormsClasses() { RegisterClasses({&TForm::StaticClass()}); }
