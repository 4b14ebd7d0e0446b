#pragma once
// The common controls: the rich edit, the up-down, the progress bar, the tool bar with its
// buttons, and the page control with its sheets.
//
// Each keeps its state in the object, so that it can be set up and read without a window;
// its window mirrors that state and can be made again (RecreateWnd) without losing any of it.

#include "platform/vcl/ComCtrls/PageControl.h"
#include "platform/vcl/ComCtrls/ProgressBar.h"
#include "platform/vcl/ComCtrls/RichEdit.h"
#include "platform/vcl/ComCtrls/ToolBar.h"
#include "platform/vcl/ComCtrls/UpDown.h"

// Registers the classes of the common controls and their enumerations for the layout reader;
// may be called any number of times.
void RegisterComCtrlsClasses();
