#pragma once

#include "platform/ui/dialog.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace account::pages {

// A help topic: the page's own description and, for a key, the topic's
// videos as the server publishes them; "我知道了" closes it.
class HelpTopicDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    HelpTopicDialog(const QString& title, const QString& description, const QString& topicKey,
                    platform::state::Container& container, QWidget* parent = nullptr);

private:
    void refresh();

    QString description_;
    QString key_;
    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
};

// Opens the dialog over `context`; ends when it closes.
QCoro::Task<> showHelpTopicDialog(QWidget* context, QString title, QString description, QString topicKey);

}  // namespace account::pages
