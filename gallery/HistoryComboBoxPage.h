// The gallery's page of THistoryComboBox.
#pragma once

#include "platform/vcl/Controls.h"

namespace gallery {

// The registry key under which the page keeps its history, below HKEY_CURRENT_USER.
extern const char* const HistoryPageKey;

// Fills Sheet with a history combo box whose Enter adds the typed text, buttons that save it
// to the registry and load it back (so that it outlives the gallery), a view of the values
// stored under the page's key, owner controls for its properties and a log of its events.
void AddHistoryComboBoxPage(TWinControl* Sheet);

}  // namespace gallery
