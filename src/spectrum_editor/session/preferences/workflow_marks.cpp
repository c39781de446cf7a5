/*
 * Keeps flags and remarks on a spectrum's nodes in the local preference store and shows them
 * through two providers keyed by spectrum id. A change goes from the free functions at the end to
 * a notifier, then to a storage class that reads, changes and rewrites the whole stored value as
 * one queued task. The notifier then reads the store again and publishes what it finds. Storage
 * failures are logged and swallowed here, so they reach neither the notifiers nor their callers.
 */
#include "spectrum_editor/session/preferences/workflow_marks.h"

#include "app/preferences/app_preferences.h"
#include "platform/async/serial_queue.h"
#include "platform/core/failure.h"
#include "platform/state/container.h"
#include "platform/state/make_family.h"

#include <QDebug>

namespace editor {

namespace {

// Made at the first call and shared by both storage classes. Tasks are told apart by the
// preference key they are enqueued under, so a new access to these values must go through this
// same queue with the same key.
platform::async::SerialQueue<QString>& preferenceQueue() {
    static platform::async::SerialQueue<QString> queue;
    return queue;
}

// Does no queueing of its own: both callers run it inside a task already enqueued under the key.
QCoro::Task<std::optional<QString>> storedText(QString key) {
    auto* preferences = co_await app::preferences::appPreferences();
    co_return preferences->getString(key);
}

// Call it only from inside a catch block, since it describes the exception being handled at that
// moment.
void logFailure(const char* method) {
    qDebug().noquote() << QString::fromLatin1(method) + QStringLiteral(": ") +
                              platform::describeException(std::current_exception());
}

}  // namespace

const platform::state::Family<std::int64_t, platform::state::AsyncNotifierProvider<WorkflowFlagsNotifier>>
    workflowFlagsProvider =
        platform::state::asyncNotifierFamily<WorkflowFlagsNotifier>(QStringLiteral("workflowFlagsProvider"),
                                                                    platform::state::kAutoDispose);
const platform::state::Family<std::int64_t, platform::state::AsyncNotifierProvider<WorkflowRemarksNotifier>>
    workflowRemarksProvider =
        platform::state::asyncNotifierFamily<WorkflowRemarksNotifier>(QStringLiteral("workflowRemarksProvider"),
                                                                      platform::state::kAutoDispose);

QCoro::Task<FlaggedNodeIds> WorkflowFlagStorage::getFlaggedNodeIds(std::int64_t spectrumId) {
    const QString key = workflowFlagsKey(spectrumId);
    co_return co_await preferenceQueue().enqueue(key, [key]() -> QCoro::Task<FlaggedNodeIds> {
        try {
            // Runs in the key's queue, so a read started after a toggle sees that toggle's result.
            // A failed read or parse gives the empty set, which a caller cannot tell from a
            // spectrum without flags.
            co_return parseFlaggedNodeIds(co_await storedText(key));
        } catch (...) {
            logFailure("WorkflowFlagStorage.getFlaggedNodeIds");
            co_return FlaggedNodeIds{};
        }
    });
}

QCoro::Task<> WorkflowFlagStorage::toggleFlag(std::int64_t spectrumId, QString nodeId) {
    const QString key = workflowFlagsKey(spectrumId);
    co_await preferenceQueue().enqueue(key, [key, nodeId]() -> QCoro::Task<> {
        try {
            auto* preferences = co_await app::preferences::appPreferences();
            // The stored value is read inside the task, not before it. With nothing stored and a
            // and b toggled together, the second task reads {a} and writes {a, b}; had both read
            // first, the later write would lose a.
            const auto flags = toggledFlag(parseFlaggedNodeIds(preferences->getString(key)), nodeId);
            co_await preferences->setString(key, encodeFlaggedNodeIds(flags));
        } catch (...) {
            logFailure("WorkflowFlagStorage.toggleFlag");
        }
    });
}

QCoro::Task<WorkflowRemarks> WorkflowRemarkStorage::getRemarks(std::int64_t spectrumId) {
    const QString key = workflowRemarksKey(spectrumId);
    co_return co_await preferenceQueue().enqueue(key, [key]() -> QCoro::Task<WorkflowRemarks> {
        try {
            co_return parseWorkflowRemarks(co_await storedText(key));
        } catch (...) {
            logFailure("WorkflowRemarkStorage.getRemarks");
            co_return WorkflowRemarks{};
        }
    });
}

QCoro::Task<> WorkflowRemarkStorage::setRemark(std::int64_t spectrumId, QString nodeId, std::optional<QString> text) {
    const QString key = workflowRemarksKey(spectrumId);
    co_await preferenceQueue().enqueue(key, [key, nodeId, text]() -> QCoro::Task<> {
        try {
            auto* preferences = co_await app::preferences::appPreferences();
            // The remarks of one spectrum share one stored value, so a change for one node
            // rewrites those of the others too. That is why the read must happen inside the queued
            // task.
            const auto remarks = withRemark(parseWorkflowRemarks(preferences->getString(key)), nodeId, text);
            co_await preferences->setString(key, encodeWorkflowRemarks(remarks));
        } catch (...) {
            logFailure("WorkflowRemarkStorage.setRemark");
        }
    });
}

QCoro::Task<FlaggedNodeIds> WorkflowFlagsNotifier::build() { co_return co_await WorkflowFlagStorage::getFlaggedNodeIds(key()); }

QCoro::Task<> WorkflowFlagsNotifier::toggle(QString nodeId) {
    auto self = selfGuard();
    co_await WorkflowFlagStorage::toggleFlag(key(), nodeId);
    // Read back instead of worked out here: toggleFlag hides its failures, so the store alone
    // tells whether the flag really changed.
    auto flags = co_await WorkflowFlagStorage::getFlaggedNodeIds(key());
    // The notifier may have been disposed during the two awaits; the stored change stands, and
    // only the publishing is skipped.
    if (isMounted()) setData(std::move(flags));
}

QCoro::Task<WorkflowRemarks> WorkflowRemarksNotifier::build() { co_return co_await WorkflowRemarkStorage::getRemarks(key()); }

QCoro::Task<> WorkflowRemarksNotifier::setRemark(QString nodeId, std::optional<QString> text) {
    auto self = selfGuard();
    // None counts as empty, and empty as none.
    if (text && text->isEmpty()) text.reset();
    co_await WorkflowRemarkStorage::setRemark(key(), nodeId, text);
    // As with the flags, the published remarks are those the store holds after the write, whether
    // or not it succeeded.
    auto remarks = co_await WorkflowRemarkStorage::getRemarks(key());
    if (isMounted()) setData(std::move(remarks));
}

QCoro::Task<> toggleWorkflowFlagFromMenu(platform::state::Container& container, std::int64_t spectrumId,
                                         QString nodeId) {
    co_await container.read(workflowFlagsProvider(spectrumId).notifier())->toggle(std::move(nodeId));
}

QCoro::Task<> setWorkflowRemarkFromDialog(platform::state::Container& container, std::int64_t spectrumId,
                                          QString nodeId, QString text) {
    // The text is a plain string here, so a cleared field arrives as "" and becomes no remark
    // inside setRemark.
    co_await container.read(workflowRemarksProvider(spectrumId).notifier())->setRemark(std::move(nodeId), std::move(text));
}

}  // namespace editor
