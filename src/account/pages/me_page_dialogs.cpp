/*
 * Builds the dialogs of the account menu, each as a coroutine that resumes its caller once the
 * dialog has closed. Texts that must be loaded go through one helper that opens the dialog with a
 * waiting text and fills it in later; the mission and legal texts are ready when their dialogs are
 * built. Heights are shares of the window's height, measured once as the dialog opens. Button
 * handlers use the dialog as their connection context, so they end with it.
 */
#include "account/pages/me_page_dialogs.h"

#include "account/agreement_text.h"
#include "app/dialogs/page_context.h"
#include "account/pages/legal_statement.h"
#include "account/pages/privacy_policy_browser.h"
#include "account/pages/sign_out_from_me_page.h"
#include "account/privacy_policy_url.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/shared_views/brand_mark.h"
#include "platform/async/unawaited.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"

#include <QDate>
#include <QPointer>
#include "platform/ui/scroll_area.h"

namespace account::pages {

namespace {

// A null context or one without a window counts as 800 high, so six tenths of it, in whole
// numbers, gives 480.
int windowHeight(QWidget* context) {
    return context && context->window() ? context->window()->height() : 800;
}

// A plain text that scrolls once it passes `maxHeight`.
platform::ui::ScrollArea* scrollingText(platform::ui::Label* label, int maxHeight) {
    // Plain text keeps loaded content from being read as markup, and word wrap is needed because
    // the horizontal scroll bar is switched off.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* scroll = new platform::ui::ScrollArea;
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(label);
    scroll->setMaximumHeight(maxHeight);
    // The minimum is capped by the maximum: a limit of 480 gives 160, while a limit of 100 gives
    // 100, so the two bounds cannot cross.
    scroll->setMinimumHeight(std::min(maxHeight, 160));
    return scroll;
}

// A text dialog with "知道了" whose text arrives later; until then (and while
// it is empty) `waiting` shows.
QCoro::Task<> showLoadingTextDialog(QWidget* context, QString title, QString waiting, QCoro::Task<QString> text,
                                    std::function<void(platform::ui::Dialog*, QPointer<platform::ui::Label>)> extra) {
    // The builder below writes to this variable by reference, which works because the coroutine's
    // frame lives until the dialog has been awaited at the end.
    QPointer<platform::ui::Label> body;
    const int maxHeight = windowHeight(context) * 6 / 10;
    // The dialog is started here but awaited last, so it is already open with the waiting text
    // while the content loads.
    auto shown = app::dialogs::showAppDialog(
        [&body, title, waiting, maxHeight, extra] {
            auto* dialog = new platform::ui::Dialog(title);
            auto* label = new platform::ui::Label(waiting, platform::ui::TextRole::bodySmall);
            body = label;
            dialog->setBody(scrollingText(label, maxHeight));
            dialog->setActionsAxis(Qt::Horizontal);
            // Runs before the dismiss action is added, so an extra button comes ahead of "知道了".
            if (extra) extra(dialog, body);
            dialog->addDismissAction();
            return dialog;
        },
        context);
    const QString loaded = co_await std::move(text);
    // The reader may have closed the dialog during the load, which empties the pointer. A text of
    // blanks only leaves the waiting text in place.
    if (body && !loaded.trimmed().isEmpty()) body->setText(loaded);
    co_await std::move(shown);
}

}  // namespace

QCoro::Task<> showAboutUsDialog(QWidget* context) {
    const int windowWidth = context && context->window() ? context->window()->width() : 800;
    // A window 601 wide allows 720 and one 600 wide allows 600; this is an upper limit, not a
    // fixed width.
    const int maxWidth = windowWidth > 600 ? 720 : 600;
    const int maxHeight = windowHeight(context) * 7 / 10;
    co_await app::dialogs::showAppDialog(
        [maxWidth, maxHeight] {
            auto* dialog = new platform::ui::Dialog(QStringLiteral("关于我们"));
            auto* scroll = new platform::ui::ScrollArea;
            scroll->setWidget(new app::shared_views::AboutMissionText);
            scroll->setMaximumHeight(maxHeight);
            dialog->setBody(scroll);
            dialog->setMaxWidth(maxWidth);
            dialog->addCloseAction(QStringLiteral("关闭"), platform::ui::ButtonVariant::primary);
            return dialog;
        },
        context);
}

QCoro::Task<> showChildrenPrivacySectionDialog(QWidget* context, app::config::AppConfig config) {
    // The load is started as the argument is made, and the empty function means that no extra
    // button is added.
    co_await showLoadingTextDialog(context, QStringLiteral("儿童个人信息保护专章"), QStringLiteral("正在加载专章内容..."),
                                   loadChildrenPrivacySectionText(config), {});
}

QCoro::Task<> showMeAgreementDialog(QWidget* context, app::config::AppConfig config, std::shared_ptr<app::dialogs::PageContext> page) {
    // Whether to offer the browser is decided as the dialog opens.
    const bool offerBrowser = resolvePrivacyPolicyUrl(config).has_value();
    co_await showLoadingTextDialog(
        context, QStringLiteral("用户协议与隐私政策"), QStringLiteral("正在加载协议内容..."), loadAgreementText(config),
        [offerBrowser, config, page](platform::ui::Dialog* dialog, QPointer<platform::ui::Label>) {
            if (!offerBrowser) return;
            auto* open = new platform::ui::Button(QStringLiteral("在浏览器打开隐私政策独立页"),
                                                  platform::ui::ButtonVariant::secondary);
            open->setObjectName(QStringLiteral("privacy-policy-browser"));
            // The configuration and the page context are captured by value, because the click can
            // come long after this builder has returned.
            QObject::connect(open, &QAbstractButton::clicked, dialog, [dialog, config, page] {
                const bool opened = openPrivacyPolicyInBrowser(config);
                // Success closes the dialog. On failure it stays open, and the message goes to the
                // page beneath only if that page is still shown.
                if (opened) {
                    platform::ui::closeModalOf(dialog);
                } else if (page->isShown()) {
                    page->toast(QStringLiteral("无法打开链接"));
                }
            });
            dialog->addAction(open);
        });
}

QCoro::Task<> showLegalStatementDialog(QWidget* context) {
    const int maxHeight = windowHeight(context) * 6 / 10;
    // The text is made before the dialog opens and needs no waiting text, since the values come
    // from a bundled resource. The year is taken anew at each opening.
    const QString text = legalStatementText(bundledLegalStatement(), QDate::currentDate().year());
    co_await app::dialogs::showAppDialog(
        [text, maxHeight] {
            auto* dialog = new platform::ui::Dialog(QStringLiteral("特别声明"));
            dialog->setBody(scrollingText(new platform::ui::Label(text, platform::ui::TextRole::bodySmall), maxHeight));
            dialog->addDismissAction();
            return dialog;
        },
        context);
}

// Asks before signing out. The container is captured by reference, so it must outlive both the
// dialog and the detached sign-out task.
QCoro::Task<> showSignOutDialog(QWidget* context, platform::state::Container& container) {
    co_await app::dialogs::showAppDialog(
        [&container] {
            auto* dialog = new platform::ui::Dialog(QStringLiteral("退出登录"), QStringLiteral("确定要退出当前账号吗？"));
            dialog->setActionsAxis(Qt::Horizontal);
            dialog->addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::secondary);
            auto* confirm = new platform::ui::Button(QStringLiteral("退出登录"), platform::ui::ButtonVariant::destructive);
            confirm->setObjectName(QStringLiteral("sign-out-confirm"));
            confirm->setLeadingIcon(QStringLiteral("logout"));
            // Unlike the cancel button, this handler does not close the dialog itself. It starts
            // the sign-out detached, since a click handler cannot await, and gives it a context
            // made from the dialog.
            QObject::connect(confirm, &QAbstractButton::clicked, dialog, [&container, dialog] {
                platform::async::startDetached(
                    signOutFromMePage(container, std::make_shared<app::dialogs::WidgetPageContext>(dialog)),
                    QStringLiteral("signOutFromMePage"));
            });
            dialog->addAction(confirm);
            return dialog;
        },
        context);
}

}  // namespace account::pages
