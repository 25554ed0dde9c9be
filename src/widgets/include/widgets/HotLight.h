#pragma once

class QWidget;

namespace widgets {

// The flat controls (TOfficeButton, TOfficeLabel, TLookOutButton) light up
// while the mouse is over them, but only in a window that takes input. A
// window that stops taking input (a form disabled while the dialog it
// opened is shown) puts out the light of the control that was clicked, and
// none lights up in it until it takes input again.
void setHotLightSuspended(QWidget *window, bool suspended);

} // namespace widgets
