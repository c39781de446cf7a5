/*
 * Turns one stored text into a read-only view inside a column layout, or into a notice when there
 * is nothing to show. The text is parsed into a controller that lives longer than the view: show()
 * drops the current child widget and builds a new one from that controller and the current inputs.
 * The constructor and setInputs() both end in show(), and setInputs() parses again when the text
 * differs. The embed builders come from a free function, so the same set can be had without this
 * widget.
 */
#include "learning/views/presentation_intro_readonly_quill.h"

#include "content/embeds/media_embed_builders.h"
#include "content/embeds/table_renderer_slot.h"
#include "content/format/delta_readers.h"
#include "content/format/stored_json.h"
#include "learning/views/media_url_resolver.h"
#include "learning/views/readonly_document_view.h"
#include "learning/views/readonly_embed_builders.h"
#include "learning/views/readonly_rich_content.h"
#include "platform/core/failure.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/label.h"

#include <QDebug>
#include <QVBoxLayout>

namespace learning::views {

namespace rt = platform::richtext;

namespace {

// Null pointers in the media list are skipped; the other entries keep their order.
std::vector<content::format::MediaIndexEntry> entriesOf(
    const std::vector<protocol::models::Ptr<protocol::models::CosIndex>>& media) {
    std::vector<content::format::MediaIndexEntry> entries;
    for (const auto& index : media)
        if (index) entries.push_back({index->stringUuidKey(), index->stringUrl(), index->contentType()});
    return entries;
}

// Only a JSON list of ops; {"ops"} and plain text are refused here.
// A stored text as every editor of the program reads one: a list of
// operations, or a document holding them under "ops" (the form the
// spectrum's contents are stored in); anything else gives none.
std::shared_ptr<rt::RichTextController> controllerOfText(const QString& text) {
    const auto decoded = content::format::tryDecodeStoredJson(text);
    if (!decoded) return nullptr;
    // A bare list such as [{"insert":"a"}] is passed on whole; the next branch passes on the value
    // under "ops" when the text decodes to an object.
    if (decoded->is_array()) return readonlyControllerFromOps(*decoded);
    if (const auto ops = decoded->find("ops"); decoded->is_object() && ops != decoded->end())
        return readonlyControllerFromOps(*ops);
    return nullptr;
}

// Rethrowing is the way to get back the type behind an exception_ptr. The platform's failure is
// tried first because it also carries a stack trace; the last branch keeps a thrown value of any
// other type from leaving this function.
QString failureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::Failure& failure) {
        return failure.toString() + QLatin1Char('\n') + failure.stackTrace().toString();
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what()) + QLatin1Char('\n');
    } catch (...) {
        return QStringLiteral("unknown failure\n");
    }
}

}  // namespace

rt::EmbedBuilderList presentationTextBuilders(
    const std::vector<protocol::models::Ptr<protocol::models::CosIndex>>& media, const rt::EmbedBuilderList& extras) {
    const auto entries = entriesOf(media);
    const auto resolver = createMediaUrlResolver(entries, std::nullopt, false);
    rt::EmbedBuilderList builders;
    builders.push_back(std::make_shared<content::embeds::ImageEmbedBuilder>());
    // The resolver is captured by value because the builder is used long after this function has
    // returned. An address that resolves to nothing falls back to the stored one.
    builders.push_back(std::make_shared<content::embeds::VideoEmbedBuilder>([resolver](const QString& stored) {
        const QString resolved = resolver.resolveSource(stored);
        return resolved.isEmpty() ? stored : resolved;
    }));
    // Checked before the extras are appended, so the list never gets the standard table builder
    // beside one of the extras. With a table among the extras the result is image, video, extras;
    // without one it is image, video, table, extras.
    if (!rt::findEmbedBuilder(extras, QStringLiteral("table"))) {
        content::embeds::TableEmbedBuilderInputs table;
        const auto previews = content::format::trimmedNonEmptyMap(entries);
        for (auto it = previews.begin(); it != previews.end(); ++it) table.previewUrls.insert(it.key(), it.value());
        table.editable = false;
        // The factory can return null, and a null builder must not enter the list.
        if (auto builder = content::embeds::tableEmbedBuilder(table)) builders.push_back(std::move(builder));
    }
    for (const auto& extra : extras) builders.push_back(extra);
    return builders;
}

PresentationIntroReadonlyQuill::PresentationIntroReadonlyQuill(PresentationIntroInputs inputs, QWidget* parent)
    : Themed<QWidget>(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("presentation-intro-readonly-quill"));
    // The layout has to exist before show() runs, since show() adds its widget through layout().
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    controller_ = controllerOfText(inputs_.text);
    show();
}

PresentationIntroReadonlyQuill::~PresentationIntroReadonlyQuill() = default;

void PresentationIntroReadonlyQuill::setInputs(PresentationIntroInputs inputs) {
    // Compared before the move below replaces the old inputs; after it there would be no old text
    // left to compare with.
    if (inputs.text != inputs_.text) controller_ = controllerOfText(inputs.text);
    inputs_ = std::move(inputs);
    show();
}

// This private member hides QWidget::show(): a bare show() in this class rebuilds the content and
// does not change the widget's visibility.
void PresentationIntroReadonlyQuill::show() {
    // Deleting the old child also takes it out of the layout. Both pointers are cleared before the
    // build, so a failure there leaves them null and leads to the notice.
    delete shown_;
    shown_ = nullptr;
    document_ = nullptr;
    if (controller_) {
        try {
            auto* document =
                new ReadonlyDocumentView(controller_, presentationTextBuilders(inputs_.media, inputs_.extraBuilders));
            installReadonlyEditorShortcuts(*document->editor(), controller_,
                                           ReadonlyMediaOptions{.previewEntries = entriesOf(inputs_.media),
                                                                .hideStorageUrls = false});
            if (inputs_.scrollable) document->setScrollable(true);
            // Set last, once the view and its shortcuts are in place, so documentView() does not
            // hand out a view whose setup threw.
            document_ = document;
            shown_ = document;
        } catch (...) {
            qWarning().noquote() << "[PresentationIntroReadonlyQuill] build failed: " +
                                        failureText(std::current_exception()).trimmed();
        }
    }
    // Reached with null in two cases: the text gave no controller, or the build threw. In the
    // second case controller() still returns the parsed text.
    if (shown_ == nullptr) {
        auto* notice = new platform::ui::Label(QStringLiteral("内容解析失败"), platform::ui::TextRole::bodyMedium,
                                               platform::ui::ColorRole::mutedForeground);
        notice->setObjectName(QStringLiteral("presentation-intro-unreadable"));
        shown_ = notice;
    }
    // Adding the widget to the layout makes it a child of this one, so Qt deletes it with its
    // parent if show() has not done so before.
    layout()->addWidget(shown_);
}

}  // namespace learning::views
