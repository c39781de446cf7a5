/*
 * Asks the author to confirm, has the server put a demo draft back to its standard content, then
 * invalidates both lists so that they load again. The page is held through a QPointer and looked
 * at after each suspension, because it can be destroyed while the dialog or the request is open.
 * Refusals and exceptions both end as a plain toast.
 */
#include "library/products/draft_demo_restore.h"

#include "app/errors/to_app_error.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "library/products/published_spectrum_actions.h"
#include "library/publish/publish_toasts.h"
#include "library/state/spectrum_list_state.h"
#include "platform/state/container.h"
#include "protocol/models/admin_demo_credit.h"

#include <QPointer>
#include <QWidget>

namespace library::products {

QCoro::Task<> restoreStandardDemoDraft(QWidget* page, platform::state::Container& container, std::int64_t spectrumId) {
    QPointer<QWidget> mounted(page);
    const bool confirmed =
        co_await confirmRestoreStandardDemo(page, QStringLiteral("会用该标识对应的标准示例覆盖当前改动，题谱入口不变。"));
    if (!confirmed || !mounted) co_return;
    try {
        auto& client = *container.read(app::state::clientProvider);
        const auto result = co_await client.spectrum().restoreStandardDemoDraft(spectrumId);
        if (!mounted) co_return;
        if (!result->success()) {
            publish::showPlainToast(mounted, result->message().value_or(QStringLiteral("恢复标准示例失败")));
            co_return;
        }
        // Reached only after a successful answer; a refusal has returned above and leaves both
        // cached lists as they were.
        container.invalidate(state::authorSpectrumIndexProvider);
        container.invalidate(state::spectrumListProvider);
        publish::showPlainToast(mounted, result->message().value_or(QStringLiteral("已恢复标准示例")));
    } catch (...) {
        if (mounted) publish::showPlainToast(mounted, app::errors::toAppError(std::current_exception())->userMessage());
    }
}

}  // namespace library::products
