#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

class QVBoxLayout;
class QString;

namespace platform::ui {
class PageScaffold;
}

namespace account::pages {

// The frame of the account's routed pages: a header with the back button
// and the title, over a scrolling column (padding 16) that the page fills;
// with `refresh`, pulling the column down (or F5, Ctrl+R) runs it.
[[nodiscard]] QVBoxLayout* titledPageColumn(platform::ui::PageScaffold& page, const QString& title,
                                            std::function<QCoro::Task<>()> refresh = {});

}  // namespace account::pages
