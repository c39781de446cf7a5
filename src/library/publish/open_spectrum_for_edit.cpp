#include "library/publish/open_spectrum_for_edit.h"

#include "app/dialogs/page_context.h"
#include "app/router/route_extras.h"
#include "app/state/client_provider.h"
#include "platform/async/unawaited.h"
#include "platform/router/page_host.h"
#include "platform/router/router.h"
#include "platform/state/container.h"
#include "protocol/uuid.h"
#include "spectrum_editor/session/helpers/lock_errors.h"
#include "spectrum_editor/session/server/session_calls.h"

#include <QPointer>

#include <set>

namespace library::publish {

namespace {

std::set<std::int64_t>& opens() {
    static std::set<std::int64_t> running;
    return running;
}

QCoro::Task<> openAttempt(QPointer<QWidget> context, platform::state::Container& container, std::int64_t spectrumId) {
    auto* router = platform::router::PageHost::routerOf(context);
    auto& client = *container.read(app::state::clientProvider);
    const QString editorSessionId = protocol::Uuid::v4().toString();
    std::exception_ptr failure;
    try {
        static_cast<void>(co_await editor::calls::touchEditSpectrumLock(client, spectrumId, editorSessionId));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!context) co_return;
    app::dialogs::WidgetPageContext page(context);
    if (!failure) {
        if (router == nullptr) co_return;
        app::router::MindmapEditRouteExtra extra;
        extra.editorSessionId = editorSessionId;
        extra.mode = app::router::MindmapEditorMode::editable;
        router->push(mindmapRoutePath(spectrumId), extra);
        co_return;
    }
    switch (editor::classifyLockError(failure)) {
    case editor::LockErrorKind::conflict:
        platform::async::startDetached(page.showNotice(QString::fromUtf8(kLockConflictTitle),
                                                       QString::fromUtf8(kLockConflictText)),
                                       QStringLiteral("lock dialog"));
        break;
    case editor::LockErrorKind::network:
        page.toast(QStringLiteral("网络异常，无法检查编辑锁状态"));
        break;
    default:
        page.toast(QStringLiteral("无法检查编辑锁状态"));
        break;
    }
}

QCoro::Task<> runOnce(QPointer<QWidget> context, platform::state::Container& container, std::int64_t spectrumId) {
    try {
        co_await openAttempt(context, container, spectrumId);
    } catch (...) {
        if (context) app::dialogs::WidgetPageContext(context).toast(QStringLiteral("检查编辑锁失败"));
    }
    opens().erase(spectrumId);
}

}  // namespace

QString mindmapRoutePath(std::int64_t spectrumId) { return QStringLiteral("/mindmap/") + QString::number(spectrumId); }

void navigateToMindmapEditGuarded(QWidget* context, platform::state::Container& container, std::int64_t spectrumId) {
    if (!opens().insert(spectrumId).second) return;
    platform::async::startDetached(runOnce(QPointer<QWidget>(context), container, spectrumId),
                                   QStringLiteral("open spectrum"));
}

int opensInFlight() { return int(opens().size()); }

}  // namespace library::publish
