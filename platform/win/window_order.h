#pragma once
// The order a person reads a window's controls in (not for modules).

#include <vector>

#include "win/winuser.h"

namespace platform::win {

// A window's children in the order they were made (a dialog's: its
// template's, the tab order), not their z-order.
std::vector<HWND> childrenInCreationOrder(HWND hwnd);

}  // namespace platform::win
