#include "node_editor/body/section_node_editor.h"

#include "app/dialogs/page_context.h"
#include "app/state/client_provider.h"
#include "content/editor/app_quill_controller.h"
#include "content/records/stored_body_text.h"
#include "node_editor/body/body_embed_builders.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/docx_import_entry.h"
#include "node_editor/body/problem_tab_actions.h"
#include "content/embeds/pending_media_embed_view.h"
#include "content/media/pending_media_notifier.h"
#include "node_editor/body/flow_editor_entry.h"
#include "node_editor/fields/locate_violation_in_editor.h"
#include "node_editor/page/node_edit_leave.h"
#include "node_editor/section/section_media_index.h"
#include "platform/async/clock.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/state/container.h"
#include "platform/state/provider_watcher.h"
#include "protocol/models/spectrum.h"

#include <QPointer>
#include <QVBoxLayout>

namespace node_editor::body {

namespace models = protocol::models;
using content::records::storedBodyText;

namespace {

// The intro's stored addresses that are missing or stale, signed again at
// opening; the field then draws with them. A failure leaves the pictures
// waiting, as they were.
QCoro::Task<> signStaleAddresses(QPointer<SectionNodeEditor> self, platform::state::Container* container,
                                 content::records::CosIndexList media, protocol::Uuid nodeId, std::int64_t spectrumId,
                                 std::function<void(content::records::CosIndexList)> apply, QSet<QString> pending = {}) {
    auto stale = section::staleEntries(media, pending, platform::async::clock().currentDateTime().toUTC());
    if (stale.empty()) co_return;
    auto* client = container->read(app::state::clientProvider);
    if (client == nullptr) co_return;
    content::records::CosIndexList signed_;
    try {
        signed_ = co_await section::refreshSectionMediaUrls(*client, std::move(stale), nodeId, spectrumId);
    } catch (...) {
        co_return;
    }
    if (!self) co_return;
    apply(section::withSignedAddresses(media, signed_));
}

}  // namespace

SectionNodeEditor::SectionNodeEditor(const NodeBodyEditorRequest& request, QWidget* parent)
    : NodeBodyEditor(parent),
      container_(request.container),
      nodeId_(request.content.node->id()),
      spectrumId_(resolveEditSpectrumId(*request.container, *request.args)),
      active_(request.active),
      directory_(request.content.node->kind() == models::ServerNodeKind::directory) {
    setObjectName(QStringLiteral("section-node-editor"));
    const auto& node = request.content.node;
    const bool directory = directory_;
    media_ = node->introBodyCosIndexes().value_or(content::records::CosIndexList{});
    loadedBody_ = node->introBody();
    const auto& media = media_;
    controller_ = content::editor::createAppQuillController(section::loadSectionBodyDocument(node->introBody(), media, node->id()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 8, 0);
    field_ = new BodyRichField(
        controller_,
        {.label = directory ? QStringLiteral("导学引导语") : QStringLiteral("精讲内容"),
         .placeholder = directory ? QStringLiteral("填写导学引导语，可插入下方子节点引用")
                                  : QStringLiteral("填写精讲内容，可插入下方子节点引用"),
         .objectName = QStringLiteral("section-body-field"),
         .editable = request.active,
         .todoTrigger = true,
         .builders = richBodyEmbedBuilders(*request.container, media),
         .toolbarVariant = content::toolbar::NodeRichToolbarVariant::section,
         .onImportDocx =
             [self = QPointer<SectionNodeEditor>(this)] {
                 if (self) self->importDocx();
             }},
        this);
    column->addWidget(field_);
    refreshBuilders();
    if (request.active) placeFlowEditorEntry(*this, sectionFlowEditorEntry(request, this));
    QPointer<SectionNodeEditor> self(this);
    auto* container = request.container;
    platform::async::startDetached(
        signStaleAddresses(self, container, media_, node->id(), resolveEditSpectrumId(*container, *request.args),
                           [self](content::records::CosIndexList signed_) {
                               if (!self) return;
                               self->media_ = std::move(signed_);
                               self->refreshBuilders();
                           }),
        QStringLiteral("the intro's media addresses"));
    shownPending_ = pendingKeys();
    pendingWatcher_ = new platform::state::ProviderWatcher(this, *container_, [this] { followPendingUploads(); });
    pendingWatcher_->refresh();
    connect(field_, &BodyRichField::changed, this, &NodeBodyEditor::contentChanged);
    connect(field_, &BodyRichField::focused, this, [this] {
        focusedOnce_ = true;
        field_->setToolbarShown(active_);
    });
}

QSet<QString> SectionNodeEditor::pendingKeys() const {
    QSet<QString> keys;
    for (const auto& upload : container_->read(content::media::pendingMediaProvider).uploads)
        if (upload.isSectionUpload() && upload.nodeId == nodeId_ && upload.spectrumId == spectrumId_)
            keys.insert(upload.embedUuid);
    return keys;
}

void SectionNodeEditor::followPendingUploads() {
    (void)pendingWatcher_->watch(content::media::pendingMediaProvider);
    const auto now = pendingKeys();
    if (now == shownPending_) return;
    const bool anyLeft = !(shownPending_ - now).isEmpty();
    shownPending_ = now;
    refreshBuilders();
    if (!anyLeft) return;
    QPointer<SectionNodeEditor> self(this);
    platform::async::startDetached(
        signStaleAddresses(
            self, container_, media_, nodeId_, spectrumId_,
            [self](content::records::CosIndexList signed_) {
                if (!self) return;
                self->media_ = std::move(signed_);
                self->refreshBuilders();
            },
            now),
        QStringLiteral("the intro's uploaded media addresses"));
}

void SectionNodeEditor::refreshBuilders() {
    // An upload seen once keeps its builder: after the sync stored it, its
    // placeholder still shows the local picture while the editor lives.
    for (const auto& upload : container_->read(content::media::pendingMediaProvider).uploads) {
        if (!upload.isSectionUpload() || upload.nodeId != nodeId_ || upload.spectrumId != spectrumId_) continue;
        const auto seen = std::find_if(seenUploads_.begin(), seenUploads_.end(),
                                       [&](const auto& known) { return known.embedUuid == upload.embedUuid; });
        if (seen == seenUploads_.end()) seenUploads_.push_back(upload);
    }
    QPointer<SectionNodeEditor> self(this);
    auto builders = content::embeds::pendingMediaEmbedBuilders(seenUploads_, [self](const QString& embedUuid) {
        if (!self) return;
        self->container_->read(content::media::pendingMediaProvider.notifier())->remove(embedUuid);
        std::erase_if(self->seenUploads_, [&](const auto& upload) { return upload.embedUuid == embedUuid; });
        std::erase_if(self->media_, [&](const auto& entry) { return entry->stringUuidKey() == embedUuid; });
    });
    for (auto& builder : richBodyEmbedBuilders(*container_, media_)) builders.push_back(std::move(builder));
    field_->editor()->setEmbedBuilders(std::move(builders));
}

void SectionNodeEditor::importDocx() {
    QPointer<SectionNodeEditor> self(this);
    auto* container = container_;
    actions::DocxImportTarget target{
        .nodeId = nodeId_,
        .spectrumId = spectrumId_,
        .deltaType = models::DeltaType::introBody,
        .onPendingUpload =
            [container](const content::media::PendingMediaUpload& upload) {
                container->read(content::media::pendingMediaProvider.notifier())->addUpload(upload);
            },
        .onMediaIndex =
            [self](const actions::CosIndexList& entries) {
                if (!self) return;
                self->media_.insert(self->media_.end(), entries.begin(), entries.end());
                self->refreshBuilders();
            },
        .onEmbedRemoved =
            [self, container](const QString& embedId) {
                container->read(content::media::pendingMediaProvider.notifier())->remove(embedId);
                if (self)
                    std::erase_if(self->media_, [&](const auto& entry) { return entry->stringUuidKey() == embedId; });
            },
        .onEmbedsRemoved =
            [self](const QSet<QString>& keys) {
                if (self)
                    std::erase_if(self->media_, [&](const auto& entry) { return keys.contains(entry->stringUuidKey()); });
            },
    };
    const auto nodeId = nodeId_;
    startFieldDocxImport(field_,
                         {.controller = controller_,
                          .target = std::move(target),
                          .onImported = [container, nodeId] { markNodeEdited(*container, nodeId); },
                          .targetLabel = directory_ ? QStringLiteral("导学引导语") : QStringLiteral("精讲内容")},
                         *container_);
}

void SectionNodeEditor::locateIssue(const editor::IssueFieldLocator& locator, const QString& displayKey) {
    if (displayKey != QStringLiteral("node.intro")) return;
    if (!fields::locateViolationInEditor(*field_->editor(), locator))
        app::dialogs::WidgetPageContext(this).toast(directory_ ? QStringLiteral("已定位到导学引导语")
                                                               : QStringLiteral("已定位到精讲正文"),
                                                    QString::fromUtf16(fields::kEvidenceNotFound));
}

SectionNodeEditor::~SectionNodeEditor() {
    if (!controller_->isDisposed()) controller_->dispose();
}

std::optional<editor::NodeEditorDraftSource::IntroDraft> SectionNodeEditor::introDraft() const {
    return editor::NodeEditorDraftSource::IntroDraft{
        .document = controller_->document(), .media = media_, .loadedText = loadedBody_};
}

std::optional<QString> SectionNodeEditor::bodyJson() const {
    return storedBodyText(controller_->document(), media_, std::nullopt, loadedBody_);
}

std::vector<ProblemEditFingerprint> SectionNodeEditor::problemFingerprints(const std::vector<FlowPtr>&) const {
    return {};
}

void SectionNodeEditor::setActive(bool active) {
    active_ = active;
    field_->setToolbarShown(active_ && focusedOnce_);
}

}  // namespace node_editor::body
