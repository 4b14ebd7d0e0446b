#pragma once
// The forms' parts that their sources share, for the platform's own sources only.

#include <vector>

#include "platform/vcl/Forms.h"

namespace platform_detail {

// The forms that run a modal loop, innermost last.
extern std::vector<TCustomForm*> GModalForms;

}  // namespace platform_detail
