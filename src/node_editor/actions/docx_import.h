#pragma once

#include "content/media/pending_media_upload.h"
#include "node_editor/actions/editor_media_state.h"
#include "node_editor/actions/problem_media_index_target.h"
#include "platform/core/failure.h"
#include "protocol/models/doc_import.h"
#include "protocol/models/object_storage.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace app::server {
class ServerClient;
}
namespace platform::richtext {
class RichTextController;
}
namespace platform::state {
class Container;
}

namespace node_editor::actions {

// Where an imported document's media go: the field's node and content, and
// the hand-over of new uploads and the release of the field's old media.
// With an editor media state, new uploads stay in it and the two adders are
// not used.
struct DocxImportTarget {
    protocol::Uuid nodeId;
    std::int64_t spectrumId = 0;
    protocol::models::DeltaType deltaType = protocol::models::DeltaType::problemContent;
    std::optional<QString> problemContentTempId;
    std::optional<protocol::Uuid> problemContentId;
    std::function<void(const content::media::PendingMediaUpload&)> onPendingUpload;
    std::function<void(const CosIndexList&)> onMediaIndex;
    std::function<void(const QString& embedId)> onEmbedRemoved;
    std::function<void(const QSet<QString>& embedIds)> onEmbedsRemoved;
    std::shared_ptr<EditorMediaState> mediaState;
};

// The field an import writes into, given by the editor that offers it.
struct DocxImportContext {
    std::shared_ptr<platform::richtext::RichTextController> controller;
    DocxImportTarget target;
    std::function<void()> onImported;
    // "题目内容", "环节正文", "精讲内容" or "导学引导语": named in the messages.
    QString targetLabel;
};

struct PickedDocxFile {
    QByteArray bytes;
    QString name;
};

struct DocxMaterializeResult {
    QString deltaJson;
    std::vector<content::media::PendingMediaUpload> uploads;
    CosIndexList indexEntries;  // one per upload, same order
};

// The import's own failure; its text form is "DocxImportException: " and the message.
class DocxImportException : public platform::Failure {
public:
    using Failure::Failure;
    [[nodiscard]] QString kind() const override { return QStringLiteral("DocxImportException"); }
    [[nodiscard]] QString toString() const override { return kind() + QStringLiteral(": ") + message(); }
};

inline const QString kDocxImagePlaceholder = QStringLiteral("[图片无法导入]");
// The largest document sent; the server refuses larger ones too, so the
// client reads none of it.
inline constexpr qint64 kDocxImportSizeLimit = 100LL * 1024 * 1024;

// What the import talks to: the file picker and the server's preview.
// Tests and the benchmark give their own.
class DocxImportService {
public:
    virtual ~DocxImportService() = default;
    // The chosen file, none when the author chose nothing.
    virtual QCoro::Task<std::optional<PickedDocxFile>> pick(QWidget* parent) = 0;
    virtual QCoro::Task<protocol::models::Ptr<protocol::models::DocImportPreviewResponse>> preview(
        protocol::models::Ptr<protocol::models::DocImportPreviewRequest> request) = 0;
};

// The service over the RPC client and the media picker's ".docx" choice.
[[nodiscard]] std::unique_ptr<DocxImportService> serverDocxImportService(app::server::ServerClient& client);

// The one-file ".docx" pick: sized first (over the limit it is never read
// and fails with the size message), read off the UI thread. Empty bytes fail
// with "无法读取 docx 文件内容"; a blank name becomes "import.docx".
QCoro::Task<std::optional<PickedDocxFile>> pickDocxFile(QWidget* parent);
// The request as sent: dry run, no oracle compare, the bytes in standard
// Base64 (encoded off the UI thread), the name.
QCoro::Task<protocol::models::Ptr<protocol::models::DocImportPreviewRequest>> docxPreviewRequest(PickedDocxFile file);

// Picks and previews; none when no file was chosen.
QCoro::Task<protocol::models::Ptr<protocol::models::DocImportPreviewResponse>> previewDocxImport(
    DocxImportService& service, QWidget* parent);

// The whole import into the field: preview, review, write. True when the
// field was written. Nothing shows once `view` is gone.
QCoro::Task<bool> runDocxImport(DocxImportService& service, QWidget* view, DocxImportContext context);
// The field's import button: the client of the container, the server's
// service and the run.
QCoro::Task<bool> startDocxImport(QWidget* view, DocxImportContext context, platform::state::Container& container);

// Data-address images of the Delta (at the top and in table runs) become
// pending uploads named "docx-import-N.ext" and their placeholders; those
// that cannot be kept become "[图片无法导入]". The text unchanged, with no
// records, when nothing of it is a data image. Throws for text that is not
// JSON (read with the stored-text readers' caps).
[[nodiscard]] DocxMaterializeResult materializeDocxDelta(const QString& deltaJson, protocol::models::DeltaType deltaType,
                                                         const protocol::Uuid& nodeId,
                                                         const std::optional<protocol::Uuid>& contentId,
                                                         const std::optional<QString>& tempId, std::int64_t spectrumId);

// Replaces the field's document with the materialised Delta, releases its
// old UUID-keyed media (custom embeds and table image runs) and hands the
// new uploads on. Throws "不支持的 deltaJson 形态" (or the JSON error) before
// the field changes.
void applyDocxImport(platform::richtext::RichTextController& controller, const QString& deltaJson,
                     const DocxImportTarget& target);

// "无法导入" with the message and "知道了".
QCoro::Task<> showDocxImportError(QWidget* view, QString message);

// The import of a segment field of the flow editor: its media stay in the
// opening's media state until the flow is handed back.
[[nodiscard]] DocxImportContext segmentBodyImportContext(
    protocol::models::DeltaType deltaType, protocol::Uuid nodeId, std::function<void()> onImported,
    std::shared_ptr<EditorMediaState> mediaState, std::int64_t spectrumId,
    std::shared_ptr<platform::richtext::RichTextController> controller,
    std::optional<protocol::Uuid> problemContentId = std::nullopt,
    std::optional<QString> problemContentTempId = std::nullopt);

}  // namespace node_editor::actions
