// The object model of the class library: TObject, TPersistent, TComponent
// (ownership, names, state, free notification), events, and the class
// information that the form reader and writer work from: published
// properties with their defaults, fields and methods of forms, and the class
// registry.
//
// A streamable class declares in its body
//     static const TClassInfo& StaticClass();
//     const TClassInfo& ClassType() const override { return StaticClass(); }
// and defines StaticClass with a TClassBuilder (see there).
#pragma once

#include "platform/classes/ClassInfo.h"
#include "platform/classes/Components.h"
#include "platform/classes/Objects.h"
