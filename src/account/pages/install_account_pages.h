#pragma once

namespace account::pages {

// Registers the account pages with the shell, once at start-up: the screens
// of "/pick-user-type", "/settings" and "/report", the accent palette of the
// root view's theme, and the help-topic dialog and video section that the
// shell's help tips open.
void installAccountPages();

}  // namespace account::pages
