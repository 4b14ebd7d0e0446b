#pragma once
// The registration of the control library: a program that reads layouts placing the library's
// controls calls it once at start-up, before the first layout is read.
//
//   int main() {
//     RegisterControlLibrary();
//     Application->Initialize();
//     Application->CreateForm(MainForm1);
//     Application->Run();
//   }
//
// It registers every control of the library with the class registry, so that the layout
// reader creates them by class name, and the platform's classes with them
// (RegisterPlatformClasses). It puts nothing on a designer's palette: that is each unit's
// Register. Calling it again does nothing more.

// Registers the library's controls and the platform's classes with the class registry.
void RegisterControlLibrary();
