#pragma once

#include "content/editor/editor_actions.h"
#include "platform/richtext/delta_text_format.h"
#include "platform/richtext/embed_view.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::richtext {
class RichTextEditor;
}

namespace content::editor {

using platform::richtext::EmbedBuilderList;

// The builders of every extra list in order, then `first`, then `second`:
// the editors pick the first builder whose key matches.
[[nodiscard]] EmbedBuilderList composeEmbedBuilders(const EmbedBuilderList& first, const EmbedBuilderList& second,
                                                    const std::vector<EmbedBuilderList>& extra = {});

// The fallback of every editor: the embed's plain text (its builder text:
// "[表格]", "[TODO: …]", "[pending_media:image]" …) in a muted chip, the
// embed kept as it is.
[[nodiscard]] std::shared_ptr<const platform::richtext::EmbedBuilder> contentFallbackBuilder();

// A row of the font table: a generic family, its primary family and the
// fallbacks in order.
struct FontFamilyEntry {
    QString generic;
    QString primary;
    QString second;
    QString third;
    QStringList extras;
};
[[nodiscard]] const std::vector<FontFamilyEntry>& fontFamilyTable();

// What a "font" attribute shows: a family and its fallbacks, or nothing.
struct FontStyle {
    QString family;
    QStringList fallbacks;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};
// Only "font" with a non-empty text other than "Clear" gives a style. A
// listed family finds its table row (generic names too: "serif" finds the
// Songti row); otherwise the first name is the family and the rest, when
// there are two or more, its fallbacks. Quotes around a name are dropped.
[[nodiscard]] std::optional<FontStyle> fontAttributeStyle(const QString& attribute, const platform::json::Json& value);

// The widget's style hook for "font".
[[nodiscard]] platform::richtext::text_format::StyleHook fontStyleHook();

// Sets the program's pieces on an editor widget: the builders, the
// fallback chip and the "font" style hook.
void configureRichTextEditor(platform::richtext::RichTextEditor& editor, EmbedBuilderList builders);

// Hands the actions of buildEditorActions to the widget's key map (the
// copy of a read-only view, for one).
void installEditorActions(platform::richtext::RichTextEditor& editor, const std::optional<EditorActionMap>& actions);

}  // namespace content::editor
