#pragma once
// The standard controls: labels, buttons, check boxes and combo boxes (the edits are in
// Edits.h, included at the end).
//
// Each keeps its state in the object, so that it can be set up and read without a window;
// its window mirrors that state and can be made again (RecreateWnd) without losing any of it.

#include "platform/vcl/StdCtrls/Button.h"
#include "platform/vcl/StdCtrls/CheckBox.h"
#include "platform/vcl/StdCtrls/ComboBox.h"
#include "platform/vcl/StdCtrls/Label.h"

// Registers the classes of the standard controls (labels, buttons, check boxes, combo boxes)
// and their enumerations for the layout reader; may be called any number of times.
void RegisterStdCtrlsClasses();

// The edit controls belong to the standard controls too.
#include "platform/vcl/Edits.h"
