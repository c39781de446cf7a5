#pragma once

#include <QString>

#include <optional>
#include <vector>

// To-do types: the built-in default and the author's own, with the colour and
// icon rules that every view of a to-do shares.
namespace content::embeds {

struct TodoTypeOption {
    qint64 id = 0;  // 0 is the built-in default type
    QString name;
    QString icon;   // a name of the icon table
    QString color;  // normally "#" and six hex digits
    bool builtin = false;

    friend bool operator==(const TodoTypeOption&, const TodoTypeOption&) = default;
};

// {0, "默认", "checklist", "#4F46E5", builtin}: lives only in the client.
[[nodiscard]] const TodoTypeOption& defaultTodoType();

struct TodoColorPreset {
    QString name;
    QString color;
};
// The twelve presets, in the order the create dialog offers them.
[[nodiscard]] const std::vector<TodoColorPreset>& todoColorPresets();

// The icon names in the order the create dialog offers them.
[[nodiscard]] const std::vector<QString>& todoTypeIconNames();
// The Material Icons code point of an icon name (trimmed, any case); the
// checklist glyph for a name not in the table.
[[nodiscard]] char32_t todoTypeIcon(const QString& name);
// The glyph of a resolved to-do.
inline constexpr char32_t kResolvedTodoGlyph = 0xE159;

// A server type as an option: blank fields get "自定义类型", "checklist" and
// "#4F46E5", a missing id 0.
[[nodiscard]] TodoTypeOption todoTypeOptionOf(std::optional<qint64> id, const QString& name, const QString& icon,
                                              const QString& color);
// The list a picker offers: the default type first, then the server's types
// in their order without any of id 0.
[[nodiscard]] std::vector<TodoTypeOption> todoTypeOptionList(const std::vector<TodoTypeOption>& serverTypes);
// The first option with `id`, else the default type.
[[nodiscard]] TodoTypeOption todoTypeById(const std::vector<TodoTypeOption>& options, qint64 id);

// An ARGB colour from hex text: one "#" dropped, six digits made opaque,
// the low 32 bits read as alpha, red, green, blue; the fallback (opaque
// #4F46E5 when none) when the text is blank or not hex.
[[nodiscard]] quint32 parseTodoTypeColor(const QString& text, std::optional<quint32> fallback = std::nullopt);

}  // namespace content::embeds
