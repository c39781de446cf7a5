/*
 * Shows a page's description together with a topic's videos in a dialog that follows the topic's
 * provider. The constructor sets the fixed parts and starts the watcher; refresh() then reads the
 * provider and replaces the whole body. showHelpTopicDialog() supplies the container from the
 * context widget.
 */
#include "account/pages/help_topic_dialog.h"

#include "account/pages/enabled_help_topic.h"
#include "app/dialogs/provider_scope.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/shared_views/help_topic_body.h"
#include "platform/state/provider_watcher.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace account::pages {

HelpTopicDialog::HelpTopicDialog(const QString& title, const QString& description, const QString& topicKey,
                                 platform::state::Container& container, QWidget* parent)
    : Dialog(title, QString(), parent), description_(description), key_(topicKey.trimmed()), container_(container) {
    // Shows the passed title literally, even if it contains markup.
    titleLabel()->setTextFormat(Qt::PlainText);
    setMaxWidth(640);
    addCloseAction(QStringLiteral("我知道了"), platform::ui::ButtonVariant::primary);
    watcher_ = new platform::state::ProviderWatcher(this, container_, [this] { refresh(); });
    watcher_->refresh();
}

void HelpTopicDialog::refresh() {
    // A blank key asks the server nothing and shows no videos.
    app::shared_views::HelpTopicResult topic = app::shared_views::HelpTopicResult::data(std::nullopt);
    // The key was trimmed in the constructor, so "  " counts as blank here and nothing is watched.
    if (!key_.isEmpty()) topic = watcher_->watch(enabledHelpTopicProvider(key_));
    // A new label each time, because each refresh builds a new body around it.
    auto* text = new platform::ui::Label(description_, platform::ui::TextRole::bodySmall);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    setBody(new app::shared_views::HelpTopicDialogBody(text, key_, topic, container_));
}

// The strings are taken by value: the coroutine's frame keeps its own copies, whatever the caller
// does with its strings.
QCoro::Task<> showHelpTopicDialog(QWidget* context, QString title, QString description, QString topicKey) {
    auto* container = app::dialogs::ProviderScope::containerOf(context);
    // Outside a provider scope there is no container, and the call ends without opening anything.
    if (!container) co_return;
    co_await app::dialogs::showAppDialog(
        [container, title, description, topicKey] {
            return new HelpTopicDialog(title, description, topicKey, *container);
        },
        context);
}

}  // namespace account::pages
