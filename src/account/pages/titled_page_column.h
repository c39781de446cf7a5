#pragma once

class QVBoxLayout;
class QString;

namespace platform::ui {
class PageScaffold;
}

namespace account::pages {

// The frame of the account's routed pages: a header with the back button
// and the title, over a scrolling column (padding 16) that the page fills.
[[nodiscard]] QVBoxLayout* titledPageColumn(platform::ui::PageScaffold& page, const QString& title);

}  // namespace account::pages
