/*
 * Supplies what the program adds to a rich-text widget: the ordered embed builders, a shared
 * fallback chip, the "font" style and the intent actions. A font value runs from the widget's
 * style hook through fontAttributeStyle, which splits the list, looks its names up in the font
 * table and gives a family with fallbacks for the text format.
 */
#include "content/editor/editor_embed_builders.h"

#include "content/clipboard/embed_builder_texts.h"
#include "platform/richtext/rich_text_editor.h"

#include <QTextCharFormat>

namespace content::editor {

EmbedBuilderList composeEmbedBuilders(const EmbedBuilderList& first, const EmbedBuilderList& second,
                                      const std::vector<EmbedBuilderList>& extra) {
    EmbedBuilderList all;
    for (const auto& list : extra) all.insert(all.end(), list.begin(), list.end());
    all.insert(all.end(), first.begin(), first.end());
    all.insert(all.end(), second.begin(), second.end());
    return all;
}

std::shared_ptr<const platform::richtext::EmbedBuilder> contentFallbackBuilder() {
    // Built once on first use and shared by every editor that is configured.
    static const auto builder = std::make_shared<platform::richtext::FallbackEmbedBuilder>(
        [](const platform::json::Json& embed) { return content::clipboard::embedBuilderPlainText(embed); });
    return builder;
}

// Row order decides ties. Three rows share the generic name "serif", and the lookup stops at the
// first, so a serif row added above the Songti one would change what plain "serif" shows.
const std::vector<FontFamilyEntry>& fontFamilyTable() {
    static const std::vector<FontFamilyEntry> table{
        {"sans-serif", "PingFang SC", "Microsoft YaHei", "Noto Sans CJK SC", {"Noto Sans SC"}},
        {"serif", "Songti SC", "SimSun", "Noto Serif CJK SC", {"Noto Serif SC"}},
        {"serif", "Kaiti SC", "KaiTi", "serif", {}},
        {"serif", "STFangsong", "FangSong", "serif", {}},
        {"monospace", "Menlo", "Consolas", "monospace", {"Noto Sans Mono CJK SC"}},
    };
    return table;
}

namespace {

QString unquoteFontFamily(const QString& name) {
    // Needs two characters, so a lone quote mark stays as it is; one matching pair is removed and
    // mismatched quotes are kept.
    if (name.size() >= 2 && (name.front() == u'"' || name.front() == u'\'') && name.back() == name.front())
        return name.mid(1, name.size() - 2);
    return name;
}

QStringList parseFontFamilyList(const QString& value) {
    QStringList names;
    for (const auto& part : value.split(u',')) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty()) names.push_back(unquoteFontFamily(trimmed));
    }
    return names;
}

// Compares exactly, including letter case: "SimSun" finds its row, "simsun" does not.
bool fontFamilyEntryMatches(const FontFamilyEntry& entry, const QString& name) {
    return !name.isEmpty() && (name == entry.generic || name == entry.primary || name == entry.second ||
                               name == entry.third || entry.extras.contains(name));
}

// The generic family goes last, and repeats are dropped. For the Kaiti row, whose third and
// generic names are both "serif", the result is "KaiTi", "serif".
QStringList fontFamilyFallbacksOf(const FontFamilyEntry& entry) {
    QStringList fallbacks;
    const QStringList candidates = QStringList{entry.primary, entry.second, entry.third} + entry.extras + QStringList{entry.generic};
    for (const auto& name : candidates)
        if (!name.isEmpty() && name != entry.primary && !fallbacks.contains(name)) fallbacks.push_back(name);
    return fallbacks;
}

}  // namespace

std::optional<FontStyle> fontAttributeStyle(const QString& attribute, const platform::json::Json& value) {
    if (attribute != QLatin1String("font") || !value.is_string()) return std::nullopt;
    const QString text = QString::fromStdString(value.get<std::string>());
    if (text.isEmpty() || text == QLatin1String("Clear")) return std::nullopt;
    const QStringList names = parseFontFamilyList(text);
    if (names.isEmpty()) return std::nullopt;
    // Names are the outer loop, so the earliest listed name with a row wins, whatever the row
    // order. "Foo, 'SimSun'" finds nothing for Foo, then the Songti row: the family is "Songti
    // SC", its fallbacks start with "SimSun", and Foo is dropped.
    for (const auto& name : names)
        for (const auto& entry : fontFamilyTable())
            if (fontFamilyEntryMatches(entry, name)) return FontStyle{entry.primary, fontFamilyFallbacksOf(entry)};
    return FontStyle{names.front(), names.size() >= 2 ? names.mid(1) : QStringList()};
}

platform::richtext::text_format::StyleHook fontStyleHook() {
    return [](const platform::json::Json& value, QTextCharFormat& format) {
        const auto style = fontAttributeStyle(QStringLiteral("font"), value);
        // Without a style the format is left untouched, so the text keeps the families it already
        // had.
        if (!style) return;
        format.setFontFamilies(QStringList{style->family} + style->fallbacks);
    };
}

void configureRichTextEditor(platform::richtext::RichTextEditor& editor, EmbedBuilderList builders) {
    editor.setFallbackBuilder(contentFallbackBuilder());
    editor.setStyleHook(QStringLiteral("font"), fontStyleHook());
    editor.setEmbedBuilders(std::move(builders));
}

}  // namespace content::editor

namespace content::editor {

// No map leaves the widget's intent actions as they are. Each handler keeps its own copy of the
// action and its type, so the map need not outlive this call.
void installEditorActions(platform::richtext::RichTextEditor& editor, const std::optional<EditorActionMap>& actions) {
    if (!actions) return;
    for (const auto& entry : *actions) {
        // The widget's intents carry the collapse flag alone; a cut is a copy that collapses.
        editor.setIntentAction(entry.first, [action = entry.second, type = entry.first](bool collapse) {
            action(EditorIntent{type, collapse});
        });
    }
}

}  // namespace content::editor
