#pragma once

#include "protocol/models/admin_console.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace app::server {
class ServerClient;
}
namespace platform::state {
class Container;
}

namespace admin {

// What the export and lock page shows: whether an action runs (every check
// box and button is off meanwhile), the last outcome line, the four export
// options and the last lock status read.
struct AdminExportLockState {
    bool busy = false;
    QString message;
    bool includeProblemContents = true;
    bool includeProductInfo = true;
    bool includeAuthorInfo = true;
    bool includeModeration = true;
    protocol::models::Ptr<protocol::models::AdminSpectrumLockStatus> lockStatus;
};

// The page's actions: the single and batch export through the save dialog,
// the lock query and forced release, the node table's list. One action at
// a time under `busy` (a second is dropped); every outcome replaces the
// message. It lives as long as its page: an answer that comes after the
// page closed is dropped (a file already being written is still finished).
class AdminExportLockController : public QObject {
    Q_OBJECT

public:
    // `dialogParent` is the page the save dialog opens over, and its owner.
    AdminExportLockController(platform::state::Container& container, QWidget* dialogParent);

    [[nodiscard]] const AdminExportLockState& state() const { return state_; }

    // None (a check box's third state) counts as ticked.
    void setIncludeProblemContents(std::optional<bool> value);
    void setIncludeProductInfo(std::optional<bool> value);
    void setIncludeAuthorInfo(std::optional<bool> value);
    void setIncludeModeration(std::optional<bool> value);
    void setMessage(const QString& message);
    void clearLockStatus();

    [[nodiscard]] protocol::models::Ptr<protocol::models::AdminSpectrumExportOptions> buildExportOptions(
        std::optional<protocol::Uuid> rootNodeId) const;

    QCoro::Task<> exportSingle(QString rootText, QString idText);
    QCoro::Task<> exportBatch(QString rootText, QString listText);
    QCoro::Task<> queryLockStatus(QString idText);
    QCoro::Task<> forceUnlock(QString reasonText, QString idText);
    QCoro::Task<std::optional<std::vector<protocol::models::Ptr<protocol::models::AdminSpectrumNodeSummary>>>>
    loadNodeSummaries(QString idText);

    // Runs `action` under `busy`: none at once while another runs; on a
    // failure calls `onError`, shows describeActionError with `fallback` and
    // gives false. True when the action ran to its end.
    QCoro::Task<bool> runGuarded(std::function<QCoro::Task<>()> action, QString fallback,
                                 std::function<void()> onError = {});

signals:
    void stateChanged();

private:
    void change(const std::function<void(AdminExportLockState&)>& edit);
    // The subtree root field: false (and the message said) when it is no UUID.
    bool readSubtreeRoot(const QString& rootText, std::optional<protocol::Uuid>& root);
    [[nodiscard]] app::server::ServerClient& client() const;

    platform::state::Container& container_;
    QPointer<QWidget> dialogParent_;
    AdminExportLockState state_;
};

}  // namespace admin
