/*
 * Shows a registered dialog once per user id, with two guards: a process-wide set of ids in
 * progress and a stored preference for later runs. Scheduling claims the id and defers the check
 * to a frame callback; the check gives the id back on every exit. The set and the builder are
 * statics without a lock, so all calls belong on one thread.
 */
#include "account/pages/first_use_manifesto_schedule.h"

#include "account/preference_reads.h"
#include "app/dialogs/show_app_dialog.h"
#include "app/preferences/app_preferences.h"
#include "app/shared_views/first_use_manifesto.h"
#include "platform/async/frame_scheduler.h"
#include "platform/async/unawaited.h"

#include <set>

namespace account::pages {

namespace {

FirstUseManifestoDialogBuilder& manifestoDialog() {
    static FirstUseManifestoDialogBuilder builder;
    return builder;
}

std::set<QString>& scheduledIds() {
    static std::set<QString> ids;
    return ids;
}

}  // namespace

void registerFirstUseManifestoDialog(FirstUseManifestoDialogBuilder builder) {
    manifestoDialog() = std::move(builder);
}

bool hasFirstUseManifestoDialog() { return static_cast<bool>(manifestoDialog()); }

bool firstUseManifestoPending(const QString& id) {
    return scheduledIds().contains(id);
}

void scheduleFirstUseManifesto(QWidget* context, const protocol::models::User& user) {
    if (!user.authorId() || !user.id()) return;
    const QString id = user.id()->toString();
    // The id is claimed here, before the callback runs, so a second call in the same frame finds
    // it and returns.
    if (id.isEmpty() || !scheduledIds().insert(id).second) return;
    QPointer<QWidget> guarded(context);
    platform::async::addPostFrameCallback([guarded, id] {
        platform::async::startDetached(showFirstUseManifestoOnce(guarded, id),
                                       QStringLiteral("showFirstUseManifestoOnce"));
    });
}

QCoro::Task<> showFirstUseManifestoOnce(QPointer<QWidget> context, QString id) {
    // Runs on each return and on an exception. It stands before the first check, so the id is
    // released even when the widget is gone or no builder is registered.
    struct Finish {
        QString id;
        ~Finish() {
            if (app::shared_views::firstUseManifestoVisible()) app::shared_views::setFirstUseManifestoVisible(false);
            scheduledIds().erase(id);
        }
    } finish{id};
    if (!context) co_return;
    const auto builder = manifestoDialog();
    if (!builder) co_return;
    // Raised before the first wait, so the flag also covers the loading of the preferences. If the
    // manifesto was shown before, Finish lowers it again.
    app::shared_views::setFirstUseManifestoVisible(true);
    auto* preferences = co_await app::preferences::appPreferences();
    // The widget may have been destroyed during the wait; the QPointer is then null.
    if (!context) co_return;
    const QString key = QString::fromLatin1(kManifestoShownKeyPrefix) + id;
    if (boolOrNone(*preferences, key).value_or(false)) co_return;
    co_await app::dialogs::showAppDialog(builder, context, false);
    app::shared_views::setFirstUseManifestoVisible(false);
    // Written only after the dialog has closed, so a run that ends while it is open shows it again
    // next time.
    co_await preferences->setBool(key, true);
}

}  // namespace account::pages
