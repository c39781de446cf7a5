/*
 * Turns a picked image or video into an upload record, an index entry and a placeholder embed in
 * the rich text, all carrying one fresh UUID. Problem fields send the upload to the pending media
 * provider and the entry to the index target, while flow fields keep both in the context's media
 * state. Both paths wait for the pick first, then check that the field can still be written before
 * they create any record.
 */
#include "node_editor/actions/media_insert.h"

#include "app/dialogs/page_context.h"
#include "content/format/media_rewrites.h"
#include "content/media/media_upload_errors.h"
#include "content/media/pending_media_notifier.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/ref.h"

#include <QtDebug>

#include <algorithm>

namespace node_editor::actions {

namespace {

using content::media::PendingMediaKind;
using content::media::PendingMediaStatus;
using Outcome = MediaInsertOutcome;

protocol::models::DeltaType deltaTypeOf(MediaDeltaTarget target) {
    switch (target) {
    case MediaDeltaTarget::content: return protocol::models::DeltaType::problemContent;
    case MediaDeltaTarget::answer: return protocol::models::DeltaType::problemAnswer;
    default: return protocol::models::DeltaType::introBody;
    }
}

void toast(const std::shared_ptr<app::dialogs::PageContext>& page, const QString& title, const QString& description = {}) {
    // Toasts may come after a wait, when the page can already be hidden; the message is then
    // dropped.
    if (page && page->isShown()) page->toast(title, description);
}

}  // namespace

ViewGetter viewOf(const std::shared_ptr<app::dialogs::PageContext>& page) {
    // The getter holds the page weakly, so a pick still in progress does not keep a closed page
    // alive. It looks the page up on every call and gives null once the page is gone or hidden.
    return [weak = std::weak_ptr(page)]() -> QWidget* {
        const auto alive = weak.lock();
        return alive && alive->isShown() ? alive->view() : nullptr;
    };
}

MediaInsertRecords makeMediaInsertRecords(const PreparedMediaFile& file, const ProblemMediaIndexTarget::Place& place,
                                          protocol::models::DeltaType deltaType) {
    content::media::PendingMediaUpload upload;
    // This UUID is the only link between the upload, the index entry and the embed, so it is made
    // once here and callers reuse it for the embed.
    upload.embedUuid = protocol::Uuid::v4().toString();
    upload.nodeId = place.nodeId;
    upload.spectrumId = place.spectrumId;
    upload.problemContentTempId = place.problemContentTempId;
    upload.problemContentId = place.problemContentId;
    upload.deltaType = deltaType;
    upload.kind = file.kind;
    upload.contentType = file.mimeType;
    upload.fileName = file.fileName;
    upload.bytes = file.bytes;
    if (!file.localPath.isEmpty()) upload.localPath = file.localPath;
    // The upload starts out waiting: nothing is sent at insertion time.
    upload.status = PendingMediaStatus::awaitingSync;
    auto entry = protocol::models::CosIndex::create({.stringUuidKey = upload.embedUuid, .contentType = file.mimeType});
    return {std::move(upload), std::move(entry)};
}

void insertPendingMediaEmbed(platform::richtext::RichTextController& controller, const QString& embedUuid,
                             PendingMediaKind kind) {
    // A rich text document ends with "\n", and last is the offset just before it, so the embed
    // never lands behind that newline. With length 6, last is 5, and a selection from 2 to 6 gives
    // start 2 and length 3: the newline at 5 survives. A length of 0 or 1 gives last 0.
    const qint64 last = std::max<qint64>(controller.length() - 1, 0);
    const auto selection = controller.selection();
    const bool none = selection.base < 0 || selection.extent < 0;
    const qint64 start = std::clamp<qint64>(none ? last : selection.start(), 0, last);
    const qint64 length = none ? 0 : std::clamp<qint64>(selection.end() - selection.start(), 0, last - start);
    platform::richtext::Delta embed;
    embed.insertEmbed(content::format::pendingMediaEmbedValue(embedUuid, content::media::pendingMediaKindName(kind)));
    // An embed counts as one character in a Delta, so start + 1 is the position right behind it.
    controller.replace(start, length, embed, platform::richtext::Selection::collapsed(start + 1));
}

// The target is held by reference across the wait, so it must outlive this coroutine; the
// controller and page are kept alive by their shared pointers.
QCoro::Task<bool> insertPickedMedia(platform::state::Ref ref, ProblemMediaIndexTarget& target,
                                    std::shared_ptr<platform::richtext::RichTextController> controller,
                                    std::shared_ptr<app::dialogs::PageContext> page, bool isVideo,
                                    MediaDeltaTarget deltaTarget) {
    // The place is copied before the wait, so the upload belongs to the node that was being edited
    // when the pick began, even if the target moves on meanwhile.
    const auto place = target.place();
    const auto outcome = co_await prepareMediaInsert(viewOf(page), isVideo);
    if (outcome.kind == Outcome::Kind::failed) {
        toast(page, QStringLiteral("媒体选择出错"), content::media::storedUploadErrorText(outcome.error));
        co_return false;
    }
    if (outcome.kind == Outcome::Kind::unsupported) {
        toast(page, QStringLiteral("当前运行环境不支持媒体选择"));
        co_return false;
    }
    // The outcomes left over end without a message. The container's ref and the controller are
    // checked here because either may have gone away while the picker was open.
    if (outcome.kind != Outcome::Kind::ready || !ref.isMounted() || controller->isDisposed()) co_return false;
    auto records = makeMediaInsertRecords(*outcome.file, place, deltaTypeOf(deltaTarget));
    // The three records together, with no wait between them.
    const QString embedUuid = records.upload.embedUuid;
    ref.read(content::media::pendingMediaProvider.notifier())->addUpload(std::move(records.upload));
    addMediaIndex(target, std::move(records.indexEntry));
    insertPendingMediaEmbed(*controller, embedUuid, outcome.file->kind);
    co_return true;
}

QCoro::Task<> insertMediaIntoProblemField(platform::state::Ref ref, ProblemMediaIndexTarget& target,
                                          std::shared_ptr<platform::richtext::RichTextController> controller,
                                          std::shared_ptr<app::dialogs::PageContext> page, bool isVideo,
                                          MediaDeltaTarget deltaTarget) {
    try {
        // False means that nothing was inserted and any message was already shown, so the success
        // toast is skipped.
        if (!co_await insertPickedMedia(ref, target, controller, page, isVideo, deltaTarget)) co_return;
        toast(page, isVideo ? QStringLiteral("视频已插入") : QStringLiteral("图片已插入"),
              isVideo ? QStringLiteral("已插入视频，待同步后上传") : QStringLiteral("已插入图片，待同步后上传"));
    } catch (...) {
        // Exceptions from the pick or from writing the records end here as a toast, and do not
        // reach whoever awaits the task.
        const QString text = content::media::storedUploadErrorText(std::current_exception());
        qDebug().noquote() << QStringLiteral("未知错误: ") + text;
        toast(page, QStringLiteral("未知错误"), text);
    }
}

RichTextFieldContext RichTextFieldContext::forProblemContent(protocol::Uuid nodeId,
                                                             std::optional<protocol::Uuid> problemContentId,
                                                             std::optional<QString> problemContentTempId,
                                                             std::int64_t spectrumId) {
    // Copies of the context share this one state through the shared pointer, so media added
    // through a copy are visible to the holder of the original.
    return {.media = std::make_shared<EditorMediaState>(),
            .nodeId = nodeId,
            .spectrumId = spectrumId,
            .deltaType = protocol::models::DeltaType::problemContent,
            .problemContentTempId = std::move(problemContentTempId),
            .problemContentId = std::move(problemContentId)};
}

RichTextFieldContext RichTextFieldContext::forSectionBody(protocol::Uuid nodeId, std::int64_t spectrumId) {
    // The problem content ids stay empty, so uploads made from this context carry only the node
    // and spectrum ids.
    return {.media = std::make_shared<EditorMediaState>(),
            .nodeId = nodeId,
            .spectrumId = spectrumId,
            .deltaType = protocol::models::DeltaType::introBody};
}

// The context is taken by value, so its ids and media state last through the wait whatever the
// caller does with its own copy.
QCoro::Task<bool> insertMediaIntoFlowField(RichTextFieldContext context,
                                           std::shared_ptr<platform::richtext::RichTextController> controller,
                                           std::shared_ptr<app::dialogs::PageContext> page,
                                           std::function<bool()> mayInsert, bool isVideo) {
    const auto outcome = co_await prepareMediaInsert(viewOf(page), isVideo);
    if (outcome.kind != Outcome::Kind::ready || controller->isDisposed()) co_return false;
    // Asked after the pick and right before writing, so the answer reflects the editor's state at
    // that moment. An empty function counts as consent.
    if (mayInsert && !mayInsert()) co_return false;
    auto records = makeMediaInsertRecords(
        *outcome.file, {context.nodeId, context.spectrumId, context.problemContentTempId, context.problemContentId},
        context.deltaType);
    // Copied out first, because the upload is moved into the media state before the embed needs
    // the id.
    const QString embedUuid = records.upload.embedUuid;
    if (context.media) context.media->add(std::move(records.upload), std::move(records.indexEntry));
    insertPendingMediaEmbed(*controller, embedUuid, outcome.file->kind);
    co_return true;
}

}  // namespace node_editor::actions
