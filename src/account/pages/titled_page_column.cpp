/*
 * Puts a header and a scrolling column into the given page and returns the empty column for the
 * caller to fill. The layout belongs to the content widget inside the scroll area, so the caller
 * must not delete it.
 */
#include "account/pages/titled_page_column.h"

#include "app/shared_views/small_shared_views.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/pull_to_refresh.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace account::pages {

QVBoxLayout* titledPageColumn(platform::ui::PageScaffold& page, const QString& title,
                              std::function<QCoro::Task<>()> refresh) {
    auto* header = new platform::ui::PageHeader(title);
    header->addLeading(new app::shared_views::AppBackButton);
    page.setHeader(header);

    auto* scroll = new QScrollArea;
    scroll->setFocusPolicy(Qt::NoFocus);
    // The content widget is still empty when it is set; resizing it with the viewport is what
    // gives the column its width.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    // An empty function counts as false, so a page without a refresh gets the bare scroll area.
    if (refresh)
        page.setContent(new platform::ui::PullToRefresh(scroll, std::move(refresh)));
    else
        page.setContent(scroll);
    return column;
}

}  // namespace account::pages
