#pragma once
// The registration of the platform's streamable classes and the names of its enumerations, so
// that the layout reader creates the platform's controls by class name and reads their
// enumeration values.
//
// A program calls it once at start-up, before it reads a layout (a control library's own
// registration function calls it too):
//
//   int main() {
//     RegisterPlatformClasses();
//     Application->Initialize();
//     ...
//   }
//
// Each unit of the platform that adds streamable classes registers them in its own
// Register<Unit>Classes(); this function calls them all. Calling it again does nothing more.

void RegisterPlatformClasses();
