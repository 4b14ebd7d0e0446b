// The root classes: TObject, and TPersistent with its assignment.

#include "platform/classes/Classes.h"

// ---------------------------------------------------------------------------
// TObject, TPersistent

const TClassInfo& TObject::StaticClass() {
  // The static is built on the first call, so a class that passes the address of its parent's
  // information while building its own finds the parent ready, whatever the start-up order.
  static const TClassInfo Info = TClassBuilder<TObject>("TObject", nullptr).Build();
  return Info;
}

AnsiString TObject::ClassName() const { return ClassType().Name(); }

bool TObject::InheritsFrom(const TClassInfo& Class) const {
  return ClassType().InheritsFrom(Class);
}

const TClassInfo& TPersistent::StaticClass() {
  static const TClassInfo Info =
      TClassBuilder<TPersistent>("TPersistent", &TObject::StaticClass()).Build();
  return Info;
}

void TPersistent::Assign(TPersistent* Source) {
  if (Source)
    Source->AssignTo(this);
  else
    AssignError(nullptr);
}

// Reached when the source class does not override this. The error is raised on Dest, so that the
// message names the source first and then the target.
void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  const AnsiString SourceName = Source ? Source->ClassName() : AnsiString("nil");
  throw EConvertError(
      Format("Cannot assign a %s to a %s", SourceName.c_str(), ClassName().c_str()));
}

void TPersistent::DefineProperties(TFiler&) {}
