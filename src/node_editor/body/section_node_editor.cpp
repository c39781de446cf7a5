/*
 * Edits the intro text of a section or directory node in a single rich text field. The constructor
 * loads the stored body into a controller and its media into an index holder, and the field, the
 * media binding, the insert and import actions and the draft getters all work on these two shared
 * objects. The getters read them at the moment of the call, so nothing has to be flushed from the
 * field first. The toolbar depends on two flags, set by activation and by the first focus.
 */
#include "node_editor/body/section_node_editor.h"

#include "app/dialogs/page_context.h"
#include "app/state/client_provider.h"
#include "content/editor/app_quill_controller.h"
#include "content/records/stored_body_text.h"
#include "node_editor/body/body_embed_builders.h"
#include "node_editor/body/body_media_binding.h"
#include "node_editor/body/section_body_media.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/child_node_insert_entry.h"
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

SectionNodeEditor::SectionNodeEditor(const NodeBodyEditorRequest& request, QWidget* parent)
    : NodeBodyEditor(parent),
      container_(request.container),
      args_(request.args),
      nodeId_(request.content.node->id()),
      spectrumId_(resolveEditSpectrumId(*request.container, *request.args)),
      active_(request.active),
      directory_(request.content.node->kind() == models::ServerNodeKind::directory) {
    setObjectName(QStringLiteral("section-node-editor"));
    const auto& node = request.content.node;
    const bool directory = directory_;
    // Must come before the document and the embed builders are made, since both are given this
    // index. A node without one starts with an empty list.
    media_->set(node->introBodyCosIndexes().value_or(content::records::CosIndexList{}));
    mediaTarget_ = std::make_shared<SectionBodyMediaTarget>(media_, nodeId_, spectrumId_);
    // Kept unchanged for the editor's whole life, as the draft and the stored text are both
    // produced with the loaded form at hand.
    loadedBody_ = node->introBody();
    const auto& media = media_->value();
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
         .onInsertMedia =
             [self = QPointer<SectionNodeEditor>(this)](bool isVideo) {
                 // The callbacks hold the editor weakly, so one that arrives after its destruction
                 // does nothing.
                 if (self) self->insertMedia(isVideo);
             },
         .onImportDocx =
             [self = QPointer<SectionNodeEditor>(this)] {
                 if (self) self->importDocx();
             },
         .onIntroduceChildNodes =
             [self = QPointer<SectionNodeEditor>(this), request] {
                 // The request is captured by copy because the constructor's reference to it may
                 // be gone by the time the button is pressed.
                 if (self)
                     openChildNodeInsertDialog(self->field_, request, self->controller_,
                                               app::dialogs::AppFocusScope::sectionEditor);
             },
         .focusScope = app::dialogs::AppFocusScope::sectionEditor},
        this);
    column->addWidget(field_);
    // The intro's pending and stored media, and their addresses, follow its index.
    (void)new BodyMediaBinding(*container_, field_, sectionMediaSource(*container_, mediaTarget_, media_));
    // Decided once, from the state at opening, like the field's editable flag; setActive later
    // changes only the toolbar.
    if (request.active) placeFlowEditorEntry(*this, sectionFlowEditorEntry(request, this));
    connect(field_, &BodyRichField::changed, this, &NodeBodyEditor::contentChanged);
    connect(field_, &BodyRichField::focused, this, [this] {
        // Stays true after the focus is lost, so returning to an active page brings the toolbar
        // back without another click into the body.
        focusedOnce_ = true;
        field_->setToolbarShown(active_);
    });
}

void SectionNodeEditor::insertMedia(bool isVideo) {
    const EditContentKey key{args_};
    // Without a content state for this page there is no notifier to take the ref from, so the
    // click is dropped.
    if (!container_->exists(editContentProvider(key))) return;
    auto ref = container_->read(editContentProvider(key).notifier())->stateRef();
    // The task runs on its own after this returns. It shares ownership of the target and the
    // controller, so both objects stay allocated even if the editor is closed meanwhile.
    platform::async::startDetached(insertMediaIntoSection(std::move(ref), mediaTarget_, controller_, this, isVideo),
                                   isVideo ? QStringLiteral("the intro's video button")
                                           : QStringLiteral("the intro's image button"));
}

// Imports into the body through callbacks that capture the container pointer, the shared target
// and the node id, but never the editor itself, so they do not depend on it still being there. The
// container must outlive the import.
void SectionNodeEditor::importDocx() {
    auto* container = container_;
    auto media = mediaTarget_;
    actions::DocxImportTarget target{
        .nodeId = nodeId_,
        .spectrumId = spectrumId_,
        .deltaType = models::DeltaType::introBody,
        .onPendingUpload =
            [container](const content::media::PendingMediaUpload& upload) {
                container->read(content::media::pendingMediaProvider.notifier())->addUpload(upload);
            },
        .onMediaIndex = [media](const actions::CosIndexList& entries) { actions::mergeCosIndexesOfProblem(*media, entries); },
        .onEmbedRemoved =
            [media, container](const QString& embedId) {
                // A single removed embed leaves both places: the pending uploads, and the index
                // that would otherwise still list it. The callback for several keys below touches
                // the index alone.
                container->read(content::media::pendingMediaProvider.notifier())->remove(embedId);
                actions::removeCosIndexesOfProblem(*media, {embedId});
            },
        .onEmbedsRemoved = [media](const QSet<QString>& keys) { actions::removeCosIndexesOfProblem(*media, keys); },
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
    // The intro is the only field here, so issues with another key are ignored.
    if (displayKey != QStringLiteral("node.intro")) return;
    // The toast is the fallback for when the place is not found in the text; a successful search
    // shows none.
    if (!fields::locateViolationInEditor(*field_->editor(), locator))
        app::dialogs::WidgetPageContext(this).toast(directory_ ? QStringLiteral("已定位到导学引导语")
                                                               : QStringLiteral("已定位到精讲正文"),
                                                    QString::fromUtf16(fields::kEvidenceNotFound));
}

SectionNodeEditor::~SectionNodeEditor() {
    // Others may still share the controller, such as a running insert, so it is disposed
    // explicitly rather than left to the last owner. The check avoids disposing it twice.
    if (!controller_->isDisposed()) controller_->dispose();
}

std::optional<editor::NodeEditorDraftSource::IntroDraft> SectionNodeEditor::introDraft() const {
    return editor::NodeEditorDraftSource::IntroDraft{
        .document = controller_->document(), .media = media_->value(), .loadedText = loadedBody_};
}

std::optional<QString> SectionNodeEditor::bodyJson() const {
    // Uses the same three pieces as introDraft, the live document, the live index and the loaded
    // text, so the two describe the same body.
    return storedBodyText(controller_->document(), media_->value(), std::nullopt, loadedBody_);
}

// This kind of node has no problems to compare, so the list is empty whatever the seed flows are.
std::vector<ProblemEditFingerprint> SectionNodeEditor::problemFingerprints(const std::vector<FlowPtr>&) const {
    return {};
}

void SectionNodeEditor::setActive(bool active) {
    active_ = active;
    // Activating a page whose body was never focused shows no toolbar yet; the focus handler does
    // that later. Deactivating hides it but keeps focusedOnce_.
    field_->setToolbarShown(active_ && focusedOnce_);
}

}  // namespace node_editor::body
