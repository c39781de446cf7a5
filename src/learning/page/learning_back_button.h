#pragma once

class QWidget;

namespace learning::page {

// The learning page's back arrow: it goes back to the page it was opened
// from, and home when there is none (the page was the program's start
// location), so that the arrow never does nothing.
[[nodiscard]] QWidget* makeLearningBackButton();

}  // namespace learning::page
