/*
 * Stacks a header, a tab bar and two pages in a column, with a button floating above them outside
 * the layout. showTab brings the tab bar and the page stack to the same index, so tab and page
 * numbers must stay equal. The notifications page is built at once, while the contacts page starts
 * as an empty widget that showTab swaps for the real one. The button starts a detached coroutine
 * that opens the sheet.
 */
#include "community/social_page.h"

#include "community/add_contact_page.h"
#include "community/notifications_page.h"
#include "community/social_contacts_tab.h"
#include "learning/views/account_menu_button.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/page_scaffold.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/tooltip.h"
#include "spectrum_editor/session/views/named_bottom_sheet.h"

#include <QPointer>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace community {

namespace {
constexpr int kAddButtonMargin = 20;
}

SocialPage::SocialPage(platform::state::Container& container, QWidget* parent)
    : Themed(parent), container_(container) {
    setObjectName(QStringLiteral("social-page"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new platform::ui::PageHeader;
    header->addTrailing(new learning::views::AccountMenuButton(container));
    column->addWidget(header);
    tabs_ = new platform::ui::TabBar({{QStringLiteral("消息"), {}, {}}, {QStringLiteral("联系人"), {}, {}}},
                                     platform::ui::TabBarForm::top);
    column->addWidget(tabs_);
    pages_ = new QStackedWidget;
    pages_->addWidget(new NotificationsPage(container));
    pages_->addWidget(new QWidget);  // the contacts, built when first shown
    column->addWidget(pages_, 1);
    connect(tabs_, &platform::ui::TabBar::tabActivated, this, &SocialPage::showTab);

    add_ = platform::ui::Button::iconButton(QStringLiteral("person_add"), platform::ui::ButtonVariant::primary, this);
    add_->setObjectName(QStringLiteral("social-add-contact-button"));
    add_->setSize(platform::ui::ButtonSize::large);
    new platform::ui::Tooltip(add_, QStringLiteral("新增好友"));
    connect(add_, &QAbstractButton::clicked, this, &SocialPage::openAddContact);
    add_->raise();
    // Comes last because showTab uses tabs_, pages_ and add_, which must all be set by then.
    showTab(0);
}

int SocialPage::currentTab() const { return pages_->currentIndex(); }

void SocialPage::showTab(int index) {
    tabs_->setCurrentIndex(index);
    // The class name tells the empty placeholder from the real page, so the swap happens once. The
    // new page goes in at 1 again, which keeps page and tab indexes equal.
    if (index == 1 && !pages_->widget(1)->inherits("community::SocialContactsTab")) {
        auto* placeholder = pages_->widget(1);
        pages_->removeWidget(placeholder);
        placeholder->deleteLater();
        pages_->insertWidget(1, new SocialContactsTab(container_));
    }
    pages_->setCurrentIndex(index);
    add_->raise();
}

void SocialPage::resizeEvent(QResizeEvent* event) {
    Themed::resizeEvent(event);
    // No layout places the button, so each resize must: on an 800 by 600 page with a 56 by 56 hint
    // it lands at x = 800 - 56 - 20 = 724 and y = 524.
    const QSize size = add_->sizeHint();
    add_->setGeometry(width() - size.width() - kAddButtonMargin, height() - size.height() - kAddButtonMargin,
                      size.width(), size.height());
}

void SocialPage::openAddContact() {
    auto& container = container_;
    // The lambda captures nothing: page and container are parameters, which live in the coroutine
    // frame, while captures would die with the lambda object. The container is held by reference
    // and must outlive the sheet.
    platform::async::startDetached(
        [](QPointer<SocialPage> self, platform::state::Container& in) -> QCoro::Task<> {
            if (!self) co_return;
            (void)co_await editor::showNamedBottomSheet([&in] { return new AddContactPage(in); }, self,
                                                        editor::SheetSide::bottomToTop, QStringLiteral("addContact"));
        }(this, container),
        QStringLiteral("SocialPage.addContact"));
}

}  // namespace community
