/*
 * Brings a docx file into a rich text field. runDocxImport leads the way: the file is picked and
 * read, sent to the server for a preview, shown for review, and written by applyDocxImport only
 * once the author agrees. Pictures come inside the delta as data URIs; materializeDocxDelta swaps
 * the accepted ones for embeds with new UUIDs and collects their bytes as pending uploads, each
 * paired by position with an index entry. The field is edited only after the new delta has been
 * parsed, and the media changes are reported after that edit. The view can vanish during a wait,
 * so it is held through a QPointer.
 */
#include "node_editor/actions/docx_import.h"

#include "app/dialogs/show_app_dialog.h"
#include "app/server/server_client.h"
#include "app/state/client_provider.h"
#include "content/format/media_references.h"
#include "content/format/media_rewrites.h"
#include "content/format/stored_json.h"
#include "content/format/table_embeds.h"
#include "content/media/docx_data_image.h"
#include "content/media/media_fees.h"
#include "content/media/media_upload_errors.h"
#include "node_editor/actions/media_picker.h"
#include "node_editor/import_review/docx_import_review_dialog.h"
#include "platform/async/off_thread.h"
#include "platform/richtext/delta.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/container.h"
#include "platform/storage/atomic_file.h"
#include "platform/ui/dialog.h"

#include <QFileInfo>
#include <QPointer>

namespace node_editor::actions {

namespace {

namespace models = protocol::models;
using content::format::Json;
using content::media::DocxImportDataImageGateOutcome;

const QString kUnreadable = QStringLiteral("无法读取 docx 文件内容");
const QString kUnsupportedShape = QStringLiteral("不支持的 deltaJson 形态");

// What a failure says to the author: its message, not its kind.
QString failureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::Failure& failure) {
        return failure.message();
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}

// Letter case is ignored, and an unknown type gets a neutral ending instead of an error. The
// result only completes the upload's file name; the content type is stored beside it.
QString extensionOf(const QString& mimeType) {
    const QString mime = mimeType.toLower();
    if (mime == QLatin1String("image/png")) return QStringLiteral(".png");
    if (mime == QLatin1String("image/jpeg") || mime == QLatin1String("image/jpg")) return QStringLiteral(".jpg");
    if (mime == QLatin1String("image/gif")) return QStringLiteral(".gif");
    if (mime == QLatin1String("image/webp")) return QStringLiteral(".webp");
    if (mime == QLatin1String("image/bmp") || mime == QLatin1String("image/x-ms-bmp")) return QStringLiteral(".bmp");
    return QStringLiteral(".img");
}

// The operation list of a delta: a list, or a map's "ops" list; null otherwise.
Json* operationsOf(Json& parsed) {
    if (parsed.is_array()) return &parsed;
    if (parsed.is_object()) {
        const auto ops = parsed.find("ops");
        if (ops != parsed.end() && ops->is_array()) return &*ops;
    }
    return nullptr;
}

// A value that is not a string counts as absent. An absent value never equals a string, so callers
// can compare the result directly.
std::optional<QString> textAt(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return QString::fromStdString(found->get<std::string>());
}

// The UUID-shaped media keys of a document: its custom embeds' keys and its
// table image runs' ids.
QSet<QString> oldMediaKeysOf(const platform::richtext::Delta& document) {
    QSet<QString> keys;
    // Keys of another shape are passed over, so custom embeds that are not keyed by a UUID are not
    // reported as removed media.
    const auto keep = [&keys](const QString& candidate) {
        const QString trimmed = candidate.trimmed();
        if (content::format::isUuidText(trimmed)) keys.insert(trimmed);
    };
    for (const auto& op : document.ops()) {
        if (!op.isEmbed() || !op.embed().is_object()) continue;
        const auto custom = op.embed().find("custom");
        if (custom == op.embed().end()) continue;
        // The custom value comes either as text or as an object. Text that decodes to a JSON
        // object gives that object's keys; other text is itself the candidate.
        if (custom->is_string()) {
            const QString text = QString::fromStdString(custom->get<std::string>());
            const auto decoded = content::format::tryDecodeStoredJson(text);
            if (decoded && decoded->is_object())
                for (const auto& [key, value] : decoded->items()) keep(QString::fromStdString(key));
            else
                keep(text);
        } else if (custom->is_object()) {
            for (const auto& [key, value] : custom->items()) keep(QString::fromStdString(key));
        }
    }
    // The rewriter serves here only to visit the runs inside tables: the callback returns nullopt
    // for each run, and the operations are a copy, so the document stays as it is.
    Json ops = document.toJson();
    (void)content::format::rewriteTableEmbedRuns(ops, [&](const Json& run) -> std::optional<Json> {
        if (textAt(run, "type") == QStringLiteral("image"))
            if (const auto id = textAt(run, "embedUuid")) keep(*id);
        return std::nullopt;
    });
    return keys;
}

// Keeps a reference to the client, which must outlive the service and its running previews.
class ServerDocxImportService final : public DocxImportService {
public:
    explicit ServerDocxImportService(app::server::ServerClient& client) : client_(client) {}
    QCoro::Task<std::optional<PickedDocxFile>> pick(QWidget* parent) override { return pickDocxFile(parent); }
    QCoro::Task<models::Ptr<models::DocImportPreviewResponse>> preview(
        models::Ptr<models::DocImportPreviewRequest> request) override {
        // Awaiting here, instead of returning the inner task, keeps the request parameter alive in
        // this coroutine's frame until the answer is there.
        co_return co_await client_.docImport().previewImport(request);
    }

private:
    app::server::ServerClient& client_;
};

}  // namespace

std::unique_ptr<DocxImportService> serverDocxImportService(app::server::ServerClient& client) {
    return std::make_unique<ServerDocxImportService>(client);
}

// Gives nullopt when nothing was chosen, and throws DocxImportException for a file that is too
// large, unreadable or empty. The file is read off the calling thread, so a slow disk does not
// hold up the window.
QCoro::Task<std::optional<PickedDocxFile>> pickDocxFile(QWidget* parent) {
    const auto path = co_await mediaPicker().choose(MediaPickKind::docx, parent);
    if (!path || path->isEmpty()) co_return std::nullopt;
    auto picked = co_await platform::async::runOffThread([path = *path] {
        const QFileInfo info(path);
        // The size first: a file over the limit is never read.
        if (info.size() > kDocxImportSizeLimit)
            throw DocxImportException(QStringLiteral("文档超过 ") + content::media::formatFileSize(kDocxImportSizeLimit) +
                                      QStringLiteral("，无法导入"));
        PickedDocxFile file;
        // A read without a result becomes empty bytes, so an unreadable file and an empty one
        // share the one error raised below.
        file.bytes = platform::storage::readFileBytes(path, kDocxImportSizeLimit).value_or(QByteArray());
        file.name = info.fileName().trimmed();
        return file;
    });
    if (picked.bytes.isEmpty()) throw DocxImportException(kUnreadable);
    if (picked.name.isEmpty()) picked.name = QStringLiteral("import.docx");
    co_return picked;
}

// Base64 makes four characters of every three bytes, so 30 MB become 40 million characters; the
// encoding therefore runs off the calling thread. The file is taken by value, and its bytes are
// moved into the work.
QCoro::Task<models::Ptr<models::DocImportPreviewRequest>> docxPreviewRequest(PickedDocxFile file) {
    QString base64 = co_await platform::async::runOffThread(
        [bytes = std::move(file.bytes)] { return QString::fromLatin1(bytes.toBase64()); });
    co_return models::DocImportPreviewRequest::create({.dryRun = true,
                                                       .runOracleCompare = false,
                                                       .docxBytesBase64 = std::move(base64),
                                                       .fileName = std::move(file.name)});
}

// A null result means that no file was picked or that the service answered null; runDocxImport
// ends without a message in both cases.
QCoro::Task<models::Ptr<models::DocImportPreviewResponse>> previewDocxImport(DocxImportService& service,
                                                                             QWidget* parent) {
    auto file = co_await service.pick(parent);
    if (!file) co_return models::Ptr<models::DocImportPreviewResponse>{};
    auto request = co_await docxPreviewRequest(std::move(*file));
    co_return co_await service.preview(std::move(request));
}

// The message is taken by value because the coroutine can outlast the caller's string. A null
// view, as a QPointer gives once its widget is destroyed, means that there is nowhere to show the
// notice.
QCoro::Task<> showDocxImportError(QWidget* view, QString message) {
    if (!view) co_return;
    (void)co_await app::dialogs::showAppDialog(
        [message] { return platform::ui::noticeDialog(QStringLiteral("无法导入"), message); }, view);
}

// True only after the delta has been written; a cancelled pick, a declined review, a vanished view
// and a failure all give false. The service is held by reference, so the caller keeps it alive
// until this task ends.
QCoro::Task<bool> runDocxImport(DocxImportService& service, QWidget* view, DocxImportContext context) {
    // Becomes null when the widget is destroyed, so it is this pointer, not the raw view, that is
    // used after each wait.
    const QPointer<QWidget> mounted(view);
    models::Ptr<models::DocImportPreviewResponse> response;
    // The text is kept until after the handlers, since the dialog has to be awaited and co_await
    // is not allowed in a catch block.
    std::optional<QString> failure;
    try {
        response = co_await previewDocxImport(service, view);
    } catch (const DocxImportException& error) {
        failure = error.message();
    } catch (...) {
        failure = QStringLiteral("导入预览失败：") + content::media::storedUploadErrorText(std::current_exception());
    }
    if (failure) {
        co_await showDocxImportError(mounted, *failure);
        co_return false;
    }
    if (!response || !mounted) co_return false;
    const auto status = response->status();
    // Any other status offers nothing to write: the dialog opens with false, its answer is ignored
    // and the import ends.
    if (status != models::DocImportPreviewStatus::success && status != models::DocImportPreviewStatus::needsReview) {
        (void)co_await import_review::showDocxImportReviewDialog(false, mounted, response);
        co_return false;
    }
    // A good status does not guarantee a delta, so a blank one is caught before the author is
    // asked to agree to it.
    const QString deltaJson = response->deltaJson().value_or(QString());
    if (deltaJson.trimmed().isEmpty()) {
        co_await showDocxImportError(mounted, QStringLiteral("预览成功但缺少可写入的 Delta，请重试或联系支持。"));
        co_return false;
    }
    // Needs both the author's consent and a view that survived the dialog.
    if (!co_await import_review::showDocxImportReviewDialog(true, mounted, response) || !mounted) co_return false;
    std::optional<QString> writeFailure;
    // An unsupported delta shape throws before the field is edited; the text shown names the
    // target by its label.
    try {
        applyDocxImport(*context.controller, deltaJson, context.target);
    } catch (...) {
        writeFailure = QStringLiteral("写入") + context.targetLabel + QStringLiteral("失败：") +
                       failureText(std::current_exception());
    }
    if (writeFailure) {
        co_await showDocxImportError(mounted, *writeFailure);
        co_return false;
    }
    if (context.onImported) context.onImported();
    co_return true;
}

QCoro::Task<bool> startDocxImport(QWidget* view, DocxImportContext context, platform::state::Container& container) {
    auto* client = container.read(app::state::clientProvider);
    if (client == nullptr) co_return false;
    // Owned by this coroutine's frame, so the reference given to runDocxImport stays valid until
    // the import ends.
    const auto service = serverDocxImportService(*client);
    co_return co_await runDocxImport(*service, view, std::move(context));
}

// Handles the data URI pictures at the top level and then those inside tables. In the result
// uploads[i] and indexEntries[i] belong to the same picture, and applyDocxImport relies on that
// pairing. A delta without such pictures comes back as the same text.
DocxMaterializeResult materializeDocxDelta(const QString& deltaJson, models::DeltaType deltaType,
                                           const protocol::Uuid& nodeId, const std::optional<protocol::Uuid>& contentId,
                                           const std::optional<QString>& tempId, std::int64_t spectrumId) {
    Json parsed = content::format::decodeStoredJson(deltaJson);
    // Points into parsed, so parsed must stay in place while the operations are edited.
    Json* ops = operationsOf(parsed);
    // An unknown shape is handed back untouched; applyDocxImport parses the text again and raises
    // the error there.
    if (!ops) return {deltaJson, {}, {}};
    DocxMaterializeResult result;
    int fileNumber = 0;
    // One upload and its index entry for a decoded picture; gives its id.
    const auto materialize = [&](content::media::DocxDataImage image) {
        content::media::PendingMediaUpload upload;
        // Each occurrence gets its own id and upload, even when the same picture appears twice.
        upload.embedUuid = protocol::Uuid::v4().toString();
        upload.nodeId = nodeId;
        upload.spectrumId = spectrumId;
        upload.problemContentTempId = tempId;
        upload.problemContentId = contentId;
        upload.deltaType = deltaType;
        upload.kind = content::media::PendingMediaKind::image;
        upload.contentType = image.mimeType;
        // The number runs on through top-level and table pictures and counts only accepted ones: a
        // PNG and then a JPEG become docx-import-1.png and docx-import-2.jpg.
        upload.fileName = QStringLiteral("docx-import-%1%2").arg(++fileNumber).arg(extensionOf(image.mimeType));
        upload.bytes = std::move(image.bytes);
        upload.status = content::media::PendingMediaStatus::awaitingSync;
        result.indexEntries.push_back(
            models::CosIndex::create({.stringUuidKey = upload.embedUuid, .contentType = QStringLiteral("image")}));
        // The index entry above reads the upload's id, so it has to be made before this move.
        result.uploads.push_back(std::move(upload));
        return result.uploads.back().embedUuid;
    };
    bool sawDataImage = false;
    for (auto& op : *ops) {
        if (!op.is_object()) continue;
        const auto insert = op.find("insert");
        if (insert == op.end() || !insert->is_object()) continue;
        const auto source = textAt(*insert, "image");
        // Only embedded picture data is converted; an image insert with any other source stays as
        // it is.
        if (!source || !source->startsWith(QStringLiteral("data:"))) continue;
        sawDataImage = true;
        auto image = content::media::classifyDocxDataImage(*source);
        // A picture that the gate turns down is replaced by the placeholder text, which marks its
        // place, and gets neither an upload nor an index entry.
        if (image.outcome == DocxImportDataImageGateOutcome::materializable) {
            const QString mime = image.mimeType;
            *insert = content::format::pendingMediaEmbedValue(materialize(std::move(image)), QStringLiteral("image"));
        } else {
            *insert = kDocxImagePlaceholder.toStdString();
        }
    }
    // Table pictures sit in runs inside the table's embed, where the loop above does not reach.
    // The callback returns a new run to replace the old one, or nullopt to leave it.
    const bool tablesChanged = content::format::rewriteTableEmbedRuns(*ops, [&](const Json& run) -> std::optional<Json> {
        if (textAt(run, "type") != QStringLiteral("image")) return std::nullopt;
        const auto source = content::format::dataImageSourceOf(run);
        if (!source) return std::nullopt;
        auto image = content::media::classifyDocxDataImage(*source);
        if (image.outcome != DocxImportDataImageGateOutcome::materializable)
            return Json{{"type", "text"}, {"text", kDocxImagePlaceholder.toStdString()}};
        // Copied first, because image is moved into materialize before the type is written to the
        // run.
        const QString mime = image.mimeType;
        // Built afresh so that the picture data does not stay in the run; of the optional fields
        // only alt and sourcePath are carried over, and only when they are strings.
        Json next = Json::object();
        next["type"] = "image";
        next["embedUuid"] = materialize(std::move(image)).toStdString();
        next["mimeType"] = mime.toStdString();
        for (const char* key : {"alt", "sourcePath"})
            if (const auto text = textAt(run, key)) next[key] = text->toStdString();
        return next;
    });
    // Nothing was replaced, so the caller gets its own text back, without a new encoding and
    // without the closing newline added below.
    if (!sawDataImage && !tablesChanged) return {deltaJson, {}, {}};
    // A delta document has to end with a newline. If the last operation is an embed, as when the
    // file ends with a picture, or is text without one, a newline operation is added.
    const bool endsWithNewline = !ops->empty() && ops->back().is_object() && ops->back().contains("insert") &&
                                 ops->back()["insert"].is_string() &&
                                 ops->back()["insert"].get_ref<const std::string&>().ends_with('\n');
    if (!endsWithNewline) ops->push_back(Json{{"insert", "\n"}});
    // A list stays a list. A map is rebuilt from its operations alone, so other keys of the map
    // are not kept.
    result.deltaJson = parsed.is_array() ? content::format::encodeJsonText(parsed)
                                         : content::format::encodeJsonText(Json{{"ops", std::move(*ops)}});
    return result;
}

// Runs in a fixed order: note the old media, build and check the new document, edit the field,
// report what was removed, then hand over the new uploads.
void applyDocxImport(platform::richtext::RichTextController& controller, const QString& deltaJson,
                     const DocxImportTarget& target) {
    // Must be read before the edit, since afterwards the controller no longer holds the old
    // document.
    const QSet<QString> oldKeys = oldMediaKeysOf(controller.document());
    auto materialized = materializeDocxDelta(deltaJson, target.deltaType, target.nodeId, target.problemContentId,
                                             target.problemContentTempId, target.spectrumId);
    Json parsed = content::format::decodeStoredJson(materialized.deltaJson);
    const Json* ops = operationsOf(parsed);
    if (!ops) throw DocxImportException(kUnsupportedShape);
    auto next = platform::richtext::Delta::fromJson(*ops);
    const auto& last = next.ops();
    // Checked again because materializeDocxDelta skips its own newline when it has no picture to
    // replace: a lone "Hi" becomes "Hi" and a newline here.
    if (last.empty() || !last.back().isText() || !last.back().text().endsWith(u'\n')) next.insert(QStringLiteral("\n"));
    // Everything that can fail is behind us: the field changes in one step.
    controller.compose(controller.document().diff(next), platform::richtext::Selection::collapsed(0));
    // Puts the caret at the end of the text, before the closing newline: with "Hi" and its newline
    // the length is 3 and the caret goes to 2. The lower bound keeps the offset from going
    // negative.
    controller.updateSelection(platform::richtext::Selection::collapsed(std::max<qint64>(controller.length() - 1, 0)));

    QSet<QString> removed = oldKeys;
    // Only keys of the old document that no new upload carries count as removed.
    for (const auto& upload : materialized.uploads) removed.remove(upload.embedUuid);
    if (!removed.isEmpty()) {
        // A target can take removals one by one, as a set, or both; an unset callback is skipped.
        for (const auto& key : removed)
            if (target.onEmbedRemoved) target.onEmbedRemoved(key);
        if (target.onEmbedsRemoved) target.onEmbedsRemoved(removed);
    }
    for (std::size_t i = 0; i < materialized.uploads.size(); ++i) {
        auto& upload = materialized.uploads[i];
        auto& entry = materialized.indexEntries[i];
        // With a media state the upload and its entry are moved into it together and the two
        // callbacks below are not called; they serve targets that have none.
        if (target.mediaState) {
            target.mediaState->add(std::move(upload), std::move(entry));
            continue;
        }
        if (target.onPendingUpload) target.onPendingUpload(upload);
        if (target.onMediaIndex) target.onMediaIndex(CosIndexList{entry});
    }
}

// Describes an import into a segment's body. The new pictures go to the media state, so the two
// pending callbacks are left empty, and the shared controller stays alive as long as the context
// does.
DocxImportContext segmentBodyImportContext(models::DeltaType deltaType, protocol::Uuid nodeId,
                                           std::function<void()> onImported,
                                           std::shared_ptr<EditorMediaState> mediaState, std::int64_t spectrumId,
                                           std::shared_ptr<platform::richtext::RichTextController> controller,
                                           std::optional<protocol::Uuid> problemContentId,
                                           std::optional<QString> problemContentTempId) {
    DocxImportTarget target{.nodeId = nodeId,
                            .spectrumId = spectrumId,
                            .deltaType = deltaType,
                            .problemContentTempId = std::move(problemContentTempId),
                            .problemContentId = std::move(problemContentId),
                            .onPendingUpload = [](const content::media::PendingMediaUpload&) {},
                            .onMediaIndex = [](const CosIndexList&) {},
                            .mediaState = mediaState};
    // Holds the media state weakly, so a copy of the callback does not prolong its life; once the
    // state is gone, a removal does nothing.
    target.onEmbedRemoved = [weak = std::weak_ptr(mediaState)](const QString& embedId) {
        if (const auto state = weak.lock()) state->removeEmbed(embedId);
    };
    return {.controller = std::move(controller),
            .target = std::move(target),
            .onImported = std::move(onImported),
            .targetLabel = QStringLiteral("环节正文")};
}

}  // namespace node_editor::actions
