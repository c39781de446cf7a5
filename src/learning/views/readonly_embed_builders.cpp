/*
 * Assembles the lists of embed builders for read-only content and installs the copy actions that
 * go with them. The general set is built from options; the reader's set fills in those options,
 * calls the general one and appends the notice builders. Address lookups go through a media
 * resolver captured by value, so the builders stay usable after the options are gone. Editing and
 * tapping are cut off by what is passed in: an empty callback, a table flag and a to-do source
 * with no author.
 */
#include "learning/views/readonly_embed_builders.h"
#include "learning/views/media_image_provider.h"

#include "content/editor/editor_actions.h"
#include "content/editor/editor_embed_builders.h"
#include "content/embeds/author_todo_embed_builder.h"
#include "content/embeds/media_embed_builders.h"
#include "content/embeds/table_renderer_slot.h"
#include "content/format/embed_types.h"
#include "content/format/plain_text.h"
#include "content/formulas/math_embed_builder.h"
#include "platform/richtext/rich_text_editor.h"

namespace learning::views {

namespace rt = platform::richtext;

namespace {

// Readers see no author's to-do.
class NoAuthorTodoSource : public content::embeds::AuthorTodoSource {
public:
    // With no author and no types, the to-do builder has nobody to show a to-do for.
    [[nodiscard]] std::optional<QString> signedInAuthorId() const override { return std::nullopt; }
    [[nodiscard]] std::vector<content::embeds::TodoTypeOption> typeOptions() const override { return {}; }
};

// One class serves several embed types: the key decides which embeds it takes, while the chip and
// the plain text show the same notice for each, whatever the embed holds.
class ScopeReferenceNoticeBuilder : public rt::EmbedBuilder {
public:
    explicit ScopeReferenceNoticeBuilder(QString key) : key_(std::move(key)) {}
    [[nodiscard]] QString key() const override { return key_; }
    [[nodiscard]] QString plainText(const rt::Json&) const override { return content::format::scopeReferenceNotice(); }
    [[nodiscard]] std::unique_ptr<rt::EmbedView> build(const rt::EmbedViewContext& context) const override {
        return std::make_unique<rt::EmbedChipView>(content::format::scopeReferenceNotice(), context.font,
                                                   context.palette);
    }

private:
    QString key_;
};

// Copies the cleaned entries into the QMap that the table inputs take.
QMap<QString, QString> previewMapOf(const std::vector<content::format::MediaIndexEntry>& entries) {
    QMap<QString, QString> map;
    const auto trimmed = content::format::trimmedNonEmptyMap(entries);
    for (auto it = trimmed.begin(); it != trimmed.end(); ++it) map.insert(it.key(), it.value());
    return map;
}

}  // namespace

rt::EmbedBuilderList buildReadonlyEmbedBuilders(const ReadonlyEmbedOptions& options) {
    const auto resolver = createMediaUrlResolver(options.previewEntries, options.baseUrl, false);
    rt::EmbedBuilderList builders;
    builders.push_back(std::make_shared<content::embeds::ImageEmbedBuilder>(
        [resolver](const rt::EmbedViewContext&, const QString& source) -> std::optional<content::embeds::ImageSource> {
            const auto address = resolver.imageAddress(source);
            // No address means no image source; the builder is told so instead of getting a
            // provider for an empty address.
            if (!address) return std::nullopt;
            return mediaImageProvider(*address);
        }));
    builders.push_back(std::make_shared<content::embeds::VideoEmbedBuilder>(resolver.resolve));
    builders.push_back(std::make_shared<ReaderNodesEmbedBuilder>(options.allowDrill, options.onDrill));
    // The empty callback is what makes formulas ignore taps.
    builders.push_back(
        std::make_shared<content::formulas::MathEmbedBuilder>(content::formulas::MathEmbedTapCallback{}));
    content::embeds::TableEmbedBuilderInputs table;
    table.previewUrls = previewMapOf(options.previewEntries);
    table.editable = false;
    table.resolveImage = [resolver](const QString& key) { return resolver.imageAddress(key); };
    // Without a table builder this slot is simply left out and the to-do builder moves up, so
    // callers should find builders by key and not by position.
    if (auto builder = content::embeds::tableEmbedBuilder(table)) builders.push_back(std::move(builder));
    builders.push_back(std::make_shared<content::embeds::AuthorTodoEmbedBuilder>(std::make_shared<NoAuthorTodoSource>()));
    return builders;
}

rt::EmbedBuilderList scopeReferencePlaceholderBuilders() {
    return {std::make_shared<ScopeReferenceNoticeBuilder>(content::format::embed_types::solutionFlow),
            std::make_shared<ScopeReferenceNoticeBuilder>(content::format::embed_types::problemPath)};
}

// No preview entries are set here, so media addresses are resolved with the server address alone.
rt::EmbedBuilderList buildReaderContentEmbedBuilders(bool allowDrill, const QString& serverAddress,
                                                     ReaderDrillAction onDrill) {
    ReadonlyEmbedOptions options;
    options.baseUrl = serverAddress;
    options.allowDrill = allowDrill;
    // When drilling is not allowed the action stays empty as well, so a chip is refused by both
    // conditions that drillNodeChipOf checks.
    if (allowDrill) options.onDrill = std::move(onDrill);
    auto builders = buildReadonlyEmbedBuilders(options);
    // The temporary list lives until the loop ends, so its builders can be moved out.
    for (auto& builder : scopeReferencePlaceholderBuilders()) builders.push_back(std::move(builder));
    return builders;
}

void installReadonlyEditorShortcuts(rt::RichTextEditor& editor, const std::shared_ptr<rt::RichTextController>& controller,
                                    const std::optional<ReadonlyMediaOptions>& options) {
    // Without options nothing is installed and the editor's actions stay as they were.
    if (!options) return;
    // The last argument is true here and false for the builder sets, so copying uses a different
    // resolver from the one that displays the media.
    const auto resolver = createMediaUrlResolver(options->previewEntries, std::nullopt, true);
    // Adapts a function returning a text to one returning an optional text. The result always
    // holds a value, so an address that maps to nothing arrives as an empty text and not as none.
    auto mapper = [](std::function<QString(const QString&)> map) -> content::clipboard::MediaUrlResolver {
        return [map = std::move(map)](const QString& value) -> std::optional<QString> { return map(value); };
    };
    content::editor::installEditorActions(
        editor, content::editor::buildEditorActions(controller, {}, mapper(resolver.resolve),
                                                    mapper(resolver.resolveSource), options->hideStorageUrls, true));
}

}  // namespace learning::views
