/*
 * Builds the settings page once, in the constructor, as one column of headings and sections that
 * all receive the same container.
 */
#include "account/pages/settings_page.h"

#include "account/pages/account_settings_section.h"
#include "account/pages/appearance_section.h"
#include "account/pages/section_title.h"
#include "account/pages/titled_page_column.h"
#include "account/pages/update_check_tile.h"
#include "app/shared_views/small_shared_views.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace account::pages {

SettingsPage::SettingsPage(platform::state::Container& container, QWidget* parent) : PageScaffold(parent) {
    auto* column = titledPageColumn(*this, QStringLiteral("设置中心"));
    column->addWidget(new SectionTitle(QStringLiteral("账户")));
    // Created without a parent: adding a section to the column's layout gives it one, so the
    // page's widget tree owns it.
    account_ = new AccountSettingsSection(container);
    column->addWidget(account_);
    column->addSpacing(12);
    column->addWidget(new SectionTitle(QStringLiteral("外观")));
    appearance_ = new AppearanceSection(container);
    column->addWidget(appearance_);
    column->addSpacing(12);
    update_ = new UpdateCheckTile(container);
    column->addWidget(update_);
    // The stretch takes the leftover height, which keeps the sections at the top of a tall window.
    column->addStretch();
}

}  // namespace account::pages
