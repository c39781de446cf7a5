/*
 * Turns a stored text into a read-only document, or into a short notice when that fails. The text
 * is decoded, unwrapped to its op list and made into a controller, and a failure on that path
 * comes back as null, not as an exception. The widget holds one child at a time, the document or
 * the notice, and replaces it whenever it rebuilds.
 */
#include "learning/views/readonly_rich_content.h"

#include "app/shared_views/small_shared_views.h"
#include "content/editor/app_quill_controller.h"
#include "content/format/delta_readers.h"
#include "content/format/readonly_delta.h"
#include "content/format/stored_json.h"
#include "learning/views/readonly_document_view.h"
#include "learning/views/readonly_embed_builders.h"
#include "platform/richtext/delta.h"
#include "platform/richtext/rich_text_editor.h"

#include <QVBoxLayout>

namespace learning::views {

namespace rt = platform::richtext;

std::shared_ptr<rt::RichTextController> readonlyControllerFromOps(const platform::json::Json& ops) {
    if (!ops.is_array() || ops.empty() || !content::format::isInsertOpList(ops)) return nullptr;
    // An exception while the delta or the controller is built also means null.
    try {
        return content::editor::createAppQuillController(rt::Delta::fromJson(ops), rt::Selection::collapsed(0));
    } catch (...) {
        return nullptr;
    }
}

std::shared_ptr<rt::RichTextController> readonlyControllerFromStoredText(const QString& text) {
    // Decoding and unwrapping run before the inner function's own try, so they need this one. A
    // text of {"ops": []} unwraps to an empty list and ends as null.
    try {
        return readonlyControllerFromOps(content::format::unwrapDeltaOps(content::format::decodeStoredJson(text)));
    } catch (...) {
        return nullptr;
    }
}

ReadonlyRichContent::ReadonlyRichContent(ReadonlyRichContentInputs inputs, QWidget* parent)
    : Themed<QWidget>(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("readonly-rich-content"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setAlignment(Qt::AlignTop);
    rebuild();
}

ReadonlyRichContent::~ReadonlyRichContent() = default;

void ReadonlyRichContent::setInputs(ReadonlyRichContentInputs inputs) {
    // Compared before the move overwrites inputs_. Without a document the rebuild runs even for
    // equal text.
    const bool sameText = inputs.text == inputs_.text;
    inputs_ = std::move(inputs);
    if (!sameText || document_ == nullptr) rebuild();
}

void ReadonlyRichContent::rebuild() {
    // Deleting the child also takes it out of the layout. document_ is either this same widget or
    // null, so both pointers are cleared together.
    delete shown_;
    shown_ = nullptr;
    document_ = nullptr;
    auto controller = readonlyControllerFromStoredText(inputs_.text);
    if (!controller) {
        shown_ = new app::shared_views::EmptyStateView({.title = QStringLiteral("内容暂时无法展示"), .compact = true});
        shown_->setObjectName(QStringLiteral("readonly-rich-content-unavailable"));
    } else {
        auto builders = buildReaderContentEmbedBuilders(inputs_.allowDrill, inputs_.serverAddress, inputs_.onDrill);
        document_ = new ReadonlyDocumentView(controller, std::move(builders));
        installReadonlyEditorShortcuts(*document_->editor(), controller,
                                       ReadonlyMediaOptions{.previewEntries = {}, .hideStorageUrls = true});
        shown_ = document_;
    }
    layout()->addWidget(shown_);
}

}  // namespace learning::views
