/*
 * Shows one stored lecture body as a read-only document, or a notice when no controller can be
 * made from it. The constructor and setState() both derive the signature and the controller from
 * state_ and then call show(), which swaps the single widget in the layout. That order matters,
 * since show() reads both state_ and controller_.
 */
#include "learning/preview/section_preview_content.h"

#include "learning/preview/preview_blocks.h"
#include "learning/preview/preview_embed_builders.h"
#include "learning/views/readonly_document_view.h"
#include "learning/views/readonly_embed_builders.h"
#include "learning/views/readonly_rich_content.h"
#include "platform/richtext/rich_text_editor.h"

#include <QVBoxLayout>

namespace learning::preview {

namespace {

// A missing node or body is read as an empty operation list, so callers have text to parse and
// compare in either case.
QString bodyOf(const PreviewContentState& state) {
    return state.node && state.node->introBody() ? *state.node->introBody() : QStringLiteral("[]");
}

// Stands for the document on show: node id, body length and body hash. For a node whose id prints
// as 7 and the body "[]" it begins "7|2|" and ends with the hash. Title and media indexes are not
// in it, so a change of those alone does not redraw the document.
QString signatureOf(const PreviewContentState& state) {
    const auto body = bodyOf(state);
    const auto id = state.node ? state.node->id().toString() : QString();
    return id + u'|' + QString::number(body.size()) + u'|' + QString::number(qHash(body));
}

}  // namespace

std::shared_ptr<platform::richtext::RichTextController> sectionBodyController(const QString& body) {
    // The stored form of every lecture body the editors write is {"ops": […]};
    // refusing it would leave every such section unreadable.
    return views::readonlyControllerFromStoredText(body);
}

SectionPreviewContent::SectionPreviewContent(platform::state::Container& container, PreviewArgsPtr args,
                                             PreviewContentState state, QWidget* parent)
    : Themed<QWidget>(parent), container_(container), args_(std::move(args)), state_(std::move(state)) {
    setObjectName(QStringLiteral("section-preview-content"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    signature_ = signatureOf(state_);
    controller_ = sectionBodyController(bodyOf(state_));
    show();
}

SectionPreviewContent::~SectionPreviewContent() = default;

void SectionPreviewContent::setState(PreviewContentState state) {
    state_ = std::move(state);
    // state_ is already the new one here, even when the equal signature then keeps the old
    // document and controller.
    const auto signature = signatureOf(state_);
    if (signature == signature_) return;
    signature_ = signature;
    controller_ = sectionBodyController(bodyOf(state_));
    show();
}

void SectionPreviewContent::show() {
    // Deleting the widget also takes it out of the layout, which thus holds one widget at a time.
    delete shown_;
    shown_ = nullptr;
    if (!controller_) {
        auto* notice = mutedNotice(QStringLiteral("精讲内容解析失败，请稍后重试"), QStringLiteral("section-preview-unreadable"));
        notice->setContentsMargins(0, 16, 0, 16);
        shown_ = notice;
    } else {
        // The node is used unchecked: this branch relies on the "[]" that stands for a missing
        // node giving no controller.
        const auto media = state_.node->introBodyCosIndexes().value_or(std::vector<editor::CosIndexPtr>{});
        auto look = previewTextLook(container_, *args_, media, lectureUploads());
        // Only the builders are moved out of `look`; its copy options are still needed for the
        // shortcuts below.
        auto* document = new views::ReadonlyDocumentView(controller_, std::move(look.builders));
        views::installReadonlyEditorShortcuts(*document->editor(), controller_, look.copyOptions);
        shown_ = document;
    }
    layout()->addWidget(shown_);
}

}  // namespace learning::preview
