#pragma once

#include "admin/help_topics/admin_help_topic_video_notifier.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Label;
}

namespace admin {

class HelpTopicAdminHeader;
class HelpTopicLoadErrorBanner;

// "帮助视频链接": the help topics with their links; enabling, deleting and
// restoring them, and the editor for a new or an existing one. Its state is
// the kept-alive notifier's, so a visit shows what the last one left.
class AdminHelpTopicVideoPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AdminHelpTopicVideoPage(platform::state::Container& container, QWidget* parent = nullptr);

    QCoro::Task<> openEditor(HelpTopicPtr topic);
    QCoro::Task<> confirmRestore(HelpTopicPtr topic);
    QCoro::Task<> confirmDelete(HelpTopicPtr topic);
    // A restore or delete is between its first press and its end.
    [[nodiscard]] bool isConfirming() const { return confirming_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void update();
    void rebuildList(const AdminHelpTopicVideoState& state);
    [[nodiscard]] std::shared_ptr<AdminHelpTopicVideoNotifier> notifier() const;
    // Asks the question; true on the confirming button only.
    QCoro::Task<bool> confirm(QString title, QString body, QString confirmLabel);

    platform::state::Container& container_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    HelpTopicAdminHeader* header_;
    HelpTopicLoadErrorBanner* banner_;
    QWidget* listHost_;
    QVBoxLayout* listLayout_;
    std::optional<AdminHelpTopicVideoState> shown_;
    // From a press of "恢复" or "删除" until its dialog and action end.
    bool confirming_ = false;
};

}  // namespace admin
