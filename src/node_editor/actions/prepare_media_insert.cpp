/*
 * Decides whether a picked file may go into the content, asking the user where size or cost calls
 * for it. prepareMediaInsert picks a file and passes the result to mediaPickOutcome, which checks
 * the size limit, offers image compression, checks the limit again and then confirms the fee. That
 * order matters because compression can change the size on which the fee depends. The dialogs come
 * from a shared prompts slot, and a step that needs an answer ends cancelled when the prompts or
 * the view are missing.
 */
#include "node_editor/actions/prepare_media_insert.h"

#include "content/media/media_fees.h"
#include "content/media/pending_media_cache_store.h"

namespace node_editor::actions {

namespace {

using Outcome = MediaInsertOutcome;

std::shared_ptr<MediaInsertPrompts>& promptsSlot() {
    static std::shared_ptr<MediaInsertPrompts> prompts;
    return prompts;
}

Outcome cancelled() { return {}; }

}  // namespace

void setMediaInsertPrompts(std::shared_ptr<MediaInsertPrompts> prompts) { promptsSlot() = std::move(prompts); }
// Null until prompts are installed; the slot keeps ownership, so callers only borrow the pointer.
MediaInsertPrompts* mediaInsertPrompts() { return promptsSlot().get(); }

QString normalizeUploadContentType(const QString& contentType, bool isVideo) {
    // The test ignores case but the type is returned as given: for a video "Video/WebM" stays
    // unchanged, while "application/octet-stream" becomes "video/mp4".
    if (isVideo && !contentType.toLower().startsWith(QStringLiteral("video/"))) return QStringLiteral("video/mp4");
    return contentType;
}

bool isCompressibleImageType(const QString& contentType) {
    const QString lower = contentType.toLower();
    return lower == QStringLiteral("image/jpeg") || lower == QStringLiteral("image/png");
}

QCoro::Task<MediaInsertOutcome> mediaPickOutcome(MediaPickResult picked, ViewGetter view, bool isVideo) {
    using Kind = MediaPickResult::Kind;
    if (picked.kind == Kind::cancelled) co_return cancelled();
    if (picked.kind == Kind::unsupported) co_return Outcome{Outcome::Kind::unsupported, std::nullopt, {}};
    if (picked.kind == Kind::failed || !picked.file) co_return Outcome{Outcome::Kind::failed, std::nullopt, picked.error};
    auto file = std::move(*picked.file);
    // Each dialog first asks for the view; a view gone ends the check.
    const auto shown = [&]() -> std::pair<MediaInsertPrompts*, QWidget*> {
        // Both are fetched again for each dialog, since the view can close while an earlier one is
        // awaited. A null first member covers either one missing, so callers test only that.
        auto* prompts = mediaInsertPrompts();
        QWidget* widget = view ? view() : nullptr;
        return {prompts && widget ? prompts : nullptr, widget};
    };
    const QString mimeType = normalizeUploadContentType(file.mimeType, isVideo);
    QByteArray bytes = std::move(file.bytes);
    // An over-limit file arrives with empty bytes, so the measured size comes first and the byte
    // count is only the fallback.
    qint64 size = file.size > 0 ? file.size : bytes.size();
    const auto sizeLimit = [&]() -> QCoro::Task<> {
        if (auto [prompts, widget] = shown(); prompts) co_await prompts->showUploadSizeLimitDialog(widget, size);
    };
    if (isVideo && size > content::media::kMediaSizeLimit) {
        co_await sizeLimit();
        co_return cancelled();
    }
    // Both bounds matter: an image of exactly kMebibyte bytes is taken as it is, and one over the
    // limit has no bytes loaded to compress, so it falls through to the limit check.
    if (!isVideo && isCompressibleImageType(mimeType) && size > content::media::kMebibyte &&
        size <= content::media::kMediaSizeLimit) {
        auto [prompts, widget] = shown();
        if (!prompts) co_return cancelled();
        auto chosen = co_await prompts->showImageCompressionChoice(widget, mimeType, file.fileName, bytes);
        if (!chosen) co_return cancelled();
        bytes = std::move(*chosen);
        // The limit and fee checks below must see the size of the chosen bytes, not that of the
        // picked file.
        size = bytes.size();
    }
    // Catches images that were too large from the start as well as a compression choice that is
    // still over the limit.
    if (size > content::media::kMediaSizeLimit) {
        co_await sizeLimit();
        co_return cancelled();
    }
    bool feeConfirmed = false;
    if (isVideo && size > content::media::kLargeVideoBytes) {
        auto [prompts, widget] = shown();
        if (!prompts || !co_await prompts->confirmVideoUploadFee(widget, size, content::media::mediaUploadFee(size, true)))
            co_return cancelled();
        // Keeps a large video that also has a fee from being asked about twice.
        feeConfirmed = true;
    }
    const int fee = content::media::mediaUploadFee(size, isVideo);
    if (fee > 0 && !feeConfirmed) {
        auto [prompts, widget] = shown();
        if (!prompts || !co_await prompts->confirmMediaUploadFee(widget, size, fee, isVideo)) co_return cancelled();
    }
    co_return Outcome{Outcome::Kind::ready,
                      PreparedMediaFile{isVideo ? content::media::PendingMediaKind::video
                                                : content::media::PendingMediaKind::image,
                                        std::move(bytes), mimeType, file.fileName, file.localPath},
                      {}};
}

QCoro::Task<MediaInsertOutcome> prepareMediaInsert(ViewGetter view, bool isVideo) {
    QWidget* parent = view ? view() : nullptr;
    auto picked = co_await pickMediaFile(isVideo, parent);
    // The getter is passed on rather than the widget, so the checks notice a view that closed
    // during the pick.
    co_return co_await mediaPickOutcome(std::move(picked), std::move(view), isVideo);
}

}  // namespace node_editor::actions
