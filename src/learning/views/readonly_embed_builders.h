#pragma once

#include "learning/views/media_url_resolver.h"
#include "learning/views/reader_nodes_embed_builder.h"
#include "platform/richtext/embed_view.h"

#include <memory>
#include <optional>
#include <vector>

namespace platform::richtext {
class RichTextController;
class RichTextEditor;
}  // namespace platform::richtext

// The builder sets of read-only content, shared by the reader's views, the
// node previews and the presentation's texts.
namespace learning::views {

struct ReadonlyEmbedOptions {
    std::vector<content::format::MediaIndexEntry> previewEntries;
    std::optional<QString> baseUrl;
    bool allowDrill = true;
    ReaderDrillAction onDrill;
};

// In this order: images, videos, drill chips, formulas (no tap), tables (no
// edit), to-dos (a reader sees none).
[[nodiscard]] platform::richtext::EmbedBuilderList buildReadonlyEmbedBuilders(const ReadonlyEmbedOptions& options);

// The reader's set: the above against the server address, drilling through
// `onDrill` when allowed, then the two retired scope references, which show
// their notice.
[[nodiscard]] platform::richtext::EmbedBuilderList buildReaderContentEmbedBuilders(bool allowDrill,
                                                                                   const QString& serverAddress,
                                                                                   ReaderDrillAction onDrill);

// The builders of "solution_flow" and "problem_path" in reader content:
// the retired reference's notice.
[[nodiscard]] platform::richtext::EmbedBuilderList scopeReferencePlaceholderBuilders();

// The copy of a read-only editor: with options, the system's copy action
// whose addresses go through a resolver of the options' previews that
// empties managed references (when hideStorageUrls); without, the
// toolkit's own copy.
void installReadonlyEditorShortcuts(platform::richtext::RichTextEditor& editor,
                                    const std::shared_ptr<platform::richtext::RichTextController>& controller,
                                    const std::optional<ReadonlyMediaOptions>& options);

}  // namespace learning::views
