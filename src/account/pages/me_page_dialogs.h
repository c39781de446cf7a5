#pragma once

#include "app/config/app_config.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

namespace platform::state {
class Container;
}

namespace app::dialogs {
class PageContext;
}

namespace account::pages {

// The dialogs the "me" page opens over its sheet; each ends when it closes.
QCoro::Task<> showAboutUsDialog(QWidget* context);
QCoro::Task<> showChildrenPrivacySectionDialog(QWidget* context, app::config::AppConfig config);
// With a privacy policy address, "在浏览器打开隐私政策独立页" first: opened,
// the dialog closes; not opened, the page says "无法打开链接".
QCoro::Task<> showMeAgreementDialog(QWidget* context, app::config::AppConfig config, std::shared_ptr<app::dialogs::PageContext> page);
QCoro::Task<> showLegalStatementDialog(QWidget* context);
QCoro::Task<> showSignOutDialog(QWidget* context, platform::state::Container& container);

}  // namespace account::pages
