// The stored layouts of forms: reading them into components and writing
// components back as layout text.
//
// A layout is a tree of blocks
//
//   object MainForm1: TMainForm1
//     Left = 192
//     Caption = 'x'
//     Font.Name = 'MS Sans Serif'
//     BorderIcons = [biSystemMenu, biMinimize]
//     object MainPanel: TTexturedPanel
//       Align = alClient
//       Bitmap.Data = {
//         424D...}
//     end
//   end
//
// with values that are integers, strings in quotes ('' for a quote; bytes
// below 32 and above 126 as #nn outside the quotes; pieces joined by '+'),
// identifiers (True, False, enumeration, colour and component names, method
// names of events), sets in [ ], binary data as hexadecimal in { } and lists
// of strings in ( ).
#pragma once

#include "platform/classes/Classes.h"
#include "platform/rtl/System.h"

// How strictly the components of a layout must match the published fields of
// the root's class.
enum class TFieldCheck {
  // A component without a field of its name is read all the same; a field
  // without a component stays as it was.
  Lenient,
  // Every named component needs a field of its name, and every field a
  // component: a form whose layout and class disagree fails as it is read.
  Strict,
};

// Reads a layout into Root, the form itself: the outer block's properties go
// to Root and its name becomes Root's name; each inner block creates a
// component owned by Root, whose parent component is the enclosing block's
// component, set before its properties. A block's class is the class of a
// field of Root's class that has that class name, else the registered class
// of that name. While a component is read it holds csLoading and csReading.
// Root's fields are bound to the components of their names, events to Root's
// methods, and component references are resolved once the whole text is
// read; then Loaded runs on every component read, children before their
// parents, Root last.
//
// Errors: EClassNotFound "Class %s not found"; EReadError "Error reading
// %s.%s: Property %s does not exist", "Error reading %s.%s: Invalid property
// value", the mismatches of TFieldCheck::Strict and syntax errors; each
// message ends with the line number.
void ReadComponentRes(const AnsiString& LayoutText, TComponent* Root,
                      TFieldCheck Check = TFieldCheck::Lenient);
// As above; a null layout (FindLayout found none) raises EReadError.
void ReadComponentRes(const char* LayoutText, TComponent* Root,
                      TFieldCheck Check = TFieldCheck::Lenient);

// Writes Root and the children it gives (GetChildren), nested, indented by
// two spaces. A property is stored only when it differs from its declared
// default, or when it has none.
AnsiString WriteComponentRes(TComponent* Root);

// One block: creates the component of the block's class, owned by Owner,
// with Parent as its parent component; events and fields bind to Owner.
TComponent* ReadComponent(const AnsiString& Text, TComponent* Owner, TComponent* Parent);
// One component's block, with the children it gives for its owner.
AnsiString WriteComponent(TComponent* Instance);

// The layouts embedded in the program, by form class name.
void RegisterLayout(const AnsiString& ClassName, const char* LayoutText);
const char* FindLayout(const AnsiString& ClassName);  // nullptr when none
