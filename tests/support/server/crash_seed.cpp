// The crash desk's seeded uploads: what three earlier upload rounds of the
// crash reporter left behind, fed through the same ingest as a live upload.
#include "support/server/crash_model.h"

#include "platform/async/clock.h"
#include "protocol/models/reports_crashes.h"

#include <QStringList>

namespace testing_support {

namespace {

namespace models = protocol::models;

// One crash to upload repeatedly: the raw message and a stack with one frame per line, the two
// inputs fingerprintOf() takes.
struct SeedCrash {
    QString message;
    QString stack;
};

// Frames from #3 on stay outside the fingerprint, so they can be edited without moving these logs
// to another issue; a change in #0 to #2 moves them.
const SeedCrash kSegfault{
    QStringLiteral("SIGSEGV: 访问无效内存 in MindmapCanvas::paintEdge (addr 0x0000000000000018)"),
    QStringLiteral("#0 spectrum_editor::MindmapCanvas::paintEdge(QPainter&, EdgeItem const&)\n"
                   "#1 spectrum_editor::MindmapCanvas::paintEvent(QPaintEvent*)\n"
                   "#2 QWidget::event(QEvent*)\n"
                   "#3 QApplicationPrivate::notify_helper(QObject*, QEvent*)\n"
                   "#4 <redacted>/lorvan")};
const SeedCrash kSyncClosed{
    QStringLiteral("StateError: 同步队列已关闭（spectrumId=1001）"),
    QStringLiteral("#0 spectrum_editor::MindmapSyncCoordinator::enqueue(SyncJob)\n"
                   "#1 spectrum_editor::EditSession::save()\n"
                   "#2 spectrum_editor::SaveAction::trigger()\n"
                   "#3 QAction::activate(QAction::ActionEvent)")};
// The one message that holds 412, the number crashLog() swaps for a variant.
const SeedCrash kBadJson{
    QStringLiteral("FormatException: Unexpected character (at offset 412)"),
    QStringLiteral("#0 platform::json::parse(QByteArrayView)\n"
                   "#1 content::RichTextDocument::fromDelta(QString const&)\n"
                   "#2 content::RichTextView::setDelta(QString const&)\n"
                   "#3 learning::ReaderContent::showNode(Node const&)")};
// Uploaded in the second and third rounds. seedIfEmpty() edits the other three issues afterwards
// and leaves this one as ingest() made it.
const SeedCrash kUploadTimeout{
    QStringLiteral("TimeoutException: 上传图片超时（45000 ms）"),
    QStringLiteral("#0 content::media::ImageUploader::awaitUpload()\n"
                   "#1 content::media::PendingMediaQueue::drain()\n"
                   "#2 platform::async::Task::resume()")};

// Variant 0 keeps the message as it is; variant 1 turns offset 412 into 97, and variant 2 would
// give 194. A message without 412 comes out the same for any variant.
models::Ptr<models::CrashLog> crashLog(const SeedCrash& crash, const QString& version, const QString& os,
                                       const QString& device, std::int64_t atMs, int variant) {
    // A copy, because the shared constant must keep its text: issueOf() later computes the
    // fingerprint from it.
    QString message = crash.message;
    // The digits differ from one sample to the next; the fingerprint masks them.
    if (variant > 0) message.replace(QStringLiteral("412"), QString::number(97 * variant));
    // One instant serves as both occurrence and creation, so no seeded log shows an upload delay.
    const auto at = protocol::Timestamp::fromMillisecondsSinceEpoch(atMs);
    return models::CrashLog::create({.appVersion = version,
                                     .osVersion = os,
                                     .deviceModel = device,
                                     .errorMessage = message,
                                     .stackTrace = crash.stack,
                                     .occurredAt = at,
                                     .createdAt = at});
}

}  // namespace

// Works in two steps: three ingest() rounds create the logs and their issues, then single issues
// are found by fingerprint and given their state directly. The rounds must come first, as there is
// nothing to find before them. They hold twelve logs: five segfaults, three closed queues, two bad
// JSON and two upload timeouts.
void CrashModel::seedIfEmpty(const std::vector<QString>& userIds, const QString& operatorUserId) {
    // An empty user list has to stop here, since user() takes a remainder by its size and a
    // remainder by zero is undefined.
    if (!issues_.empty() || userIds.empty()) return;
    // Wraps round when there are fewer than three users: with two, the third round goes to the
    // first again (2 % 2 = 0); with one, all rounds do.
    const auto user = [&](std::size_t n) { return userIds[n % userIds.size()]; };
    // Read once, so every age below counts from the same instant.
    const std::int64_t now = platform::async::clock().currentDateTime().toMSecsSinceEpoch();
    constexpr std::int64_t kHour = 3600LL * 1000;
    const QString win11 = QStringLiteral("Windows 11 23H2");
    const QString ubuntu = QStringLiteral("Ubuntu 24.04");
    const QString mac = QStringLiteral("macOS 14.5");
    const QString v1 = QStringLiteral("1.4.2");
    const QString v2 = QStringLiteral("1.5.0");

    // Six days ago, from the first user.
    ingest(user(0), {crashLog(kSegfault, v1, win11, QStringLiteral("ThinkPad X1 Carbon"), now - 144 * kHour, 0),
                     crashLog(kBadJson, v1, win11, QStringLiteral("ThinkPad X1 Carbon"), now - 143 * kHour, 0),
                     crashLog(kSyncClosed, v1, win11, QStringLiteral("ThinkPad X1 Carbon"), now - 140 * kHour, 0),
                     crashLog(kBadJson, v1, win11, QStringLiteral("ThinkPad X1 Carbon"), now - 139 * kHour, 1)});
    // Three days ago, from the second.
    ingest(user(1), {crashLog(kSegfault, v1, ubuntu, QStringLiteral("Dell XPS 13"), now - 75 * kHour, 0),
                     crashLog(kSyncClosed, v2, ubuntu, QStringLiteral("Dell XPS 13"), now - 73 * kHour, 0),
                     crashLog(kUploadTimeout, v2, ubuntu, QStringLiteral("Dell XPS 13"), now - 72 * kHour, 0),
                     crashLog(kSegfault, v2, ubuntu, QStringLiteral("Dell XPS 13"), now - 70 * kHour, 0)});
    // Yesterday, from the third.
    ingest(user(2), {crashLog(kSegfault, v2, mac, QStringLiteral("MacBook Air M2"), now - 26 * kHour, 0),
                     crashLog(kUploadTimeout, v2, mac, QStringLiteral("MacBook Air M2"), now - 25 * kHour, 0),
                     crashLog(kSyncClosed, v2, mac, QStringLiteral("MacBook Air M2"), now - 24 * kHour, 0),
                     crashLog(kSegfault, v2, mac, QStringLiteral("MacBook Air M2"), now - 22 * kHour, 0)});

    // Computes the fingerprint from the unchanged constant, as ingest() groups by the same
    // function's result. The pointer is tested before each use.
    const auto issueOf = [&](const SeedCrash& crash) -> Issue* {
        return find([&] {
            const QString fingerprint = fingerprintOf(crash.message, crash.stack);
            for (const auto& issue : issues_)
                if (issue.fingerprint == fingerprint) return issue.id;
            return QString();
        }());
    };
    // The newest segfault upload is 22 hours old, so notes dated 20 and 2 hours back read as
    // written after it.
    if (auto* segfault = issueOf(kSegfault)) {
        segfault->status = QStringLiteral("triaging");
        segfault->notes.push_back({.id = nextNoteId_++, .authorId = operatorUserId,
                                   .content = QStringLiteral("三台设备都在拖动连线时崩溃，疑似边被删除后仍在绘制。"),
                                   .createdAtMs = now - 20 * kHour});
        segfault->notes.push_back({.id = nextNoteId_++, .authorId = operatorUserId,
                                   .content = QStringLiteral("1.5.0 仍可复现，先不归档。"),
                                   .createdAtMs = now - 2 * kHour});
    }
    // Status and time are set by hand rather than through report(), which allows the report to be
    // dated 20 hours back, after this crash's last upload at 24 hours.
    if (auto* sync = issueOf(kSyncClosed)) {
        sync->linkedFeedbackCaseId =
            openBridgedCase(*sync, operatorUserId, {QStringLiteral("bug")}, QStringLiteral("保存时偶发，需排查队列关闭时机"));
        sync->status = QStringLiteral("reported");
        sync->lastReportedAtMs = now - 20 * kHour;
    }
    if (auto* badJson = issueOf(kBadJson)) badJson->status = QStringLiteral("archived");
    // The edits above went straight into the issues in memory; this write puts them in the file.
    save();
}

}  // namespace testing_support
