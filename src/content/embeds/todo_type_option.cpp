#include "content/embeds/todo_type_option.h"

namespace content::embeds {

namespace {

// Opaque #4F46E5, the colour that the default type and blank colour fields carry as text; change
// them together.
constexpr quint32 kDefaultColor = 0xFF4F46E5;

struct IconEntry {
    const char* name;
    char32_t glyph;
};
constexpr IconEntry kIcons[] = {
    {"checklist", 0xEF4B}, {"bug", 0xEF04}, {"note", 0xF3E8}, {"idea", 0xF854}, {"warning", 0xF02A0}, {"flag", 0xF07B},
};

// Gives back the trimmed text, so " Bug " becomes "Bug"; text of spaces alone counts as blank.
QString orDefault(const QString& text, const QString& fallback) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

}  // namespace

const TodoTypeOption& defaultTodoType() {
    static const TodoTypeOption option{0, QStringLiteral("默认"), QStringLiteral("checklist"),
                                       QStringLiteral("#4F46E5"), true};
    return option;
}

const std::vector<TodoColorPreset>& todoColorPresets() {
    static const std::vector<TodoColorPreset> presets = {
        {QStringLiteral("靛蓝"), QStringLiteral("#4F46E5")},   {QStringLiteral("蓝色"), QStringLiteral("#2563EB")},
        {QStringLiteral("天蓝"), QStringLiteral("#0EA5E9")},   {QStringLiteral("青色"), QStringLiteral("#14B8A6")},
        {QStringLiteral("翡翠"), QStringLiteral("#10B981")},   {QStringLiteral("琥珀"), QStringLiteral("#F59E0B")},
        {QStringLiteral("橙色"), QStringLiteral("#F97316")},   {QStringLiteral("玫瑰"), QStringLiteral("#F43F5E")},
        {QStringLiteral("粉色"), QStringLiteral("#EC4899")},   {QStringLiteral("紫罗兰"), QStringLiteral("#8B5CF6")},
        {QStringLiteral("石板灰"), QStringLiteral("#64748B")}, {QStringLiteral("锌灰"), QStringLiteral("#71717A")},
    };
    return presets;
}

const std::vector<QString>& todoTypeIconNames() {
    static const std::vector<QString> names = [] {
        std::vector<QString> list;
        for (const auto& icon : kIcons) list.push_back(QLatin1String(icon.name));
        return list;
    }();
    return names;
}

char32_t todoTypeIcon(const QString& name) {
    const QString key = name.trimmed().toLower();
    for (const auto& icon : kIcons)
        if (key == QLatin1String(icon.name)) return icon.glyph;
    return kIcons[0].glyph;
}

TodoTypeOption todoTypeOptionOf(std::optional<qint64> id, const QString& name, const QString& icon,
                                const QString& color) {
    return {id.value_or(0), orDefault(name, QStringLiteral("自定义类型")), orDefault(icon, QStringLiteral("checklist")),
            orDefault(color, QStringLiteral("#4F46E5")), false};
}

std::vector<TodoTypeOption> todoTypeOptionList(const std::vector<TodoTypeOption>& serverTypes) {
    std::vector<TodoTypeOption> options{defaultTodoType()};
    for (const auto& type : serverTypes)
        if (type.id != 0) options.push_back(type);
    return options;
}

TodoTypeOption todoTypeById(const std::vector<TodoTypeOption>& options, qint64 id) {
    for (const auto& option : options)
        if (option.id == id) return option;
    return defaultTodoType();
}

quint32 parseTodoTypeColor(const QString& text, std::optional<quint32> fallback) {
    const quint32 otherwise = fallback.value_or(kDefaultColor);
    QString hex = text.trimmed();
    if (hex.isEmpty()) return otherwise;
    if (hex.startsWith(QLatin1Char('#'))) hex.remove(0, 1);
    // "#4F46E5" becomes "FF4F46E5" and reads as 0xFF4F46E5, while eight digits such as "80FF0000"
    // bring their own alpha, 0x80. The length is tested after this step; sixteen digits just fill
    // a quint64, so the loop cannot overflow.
    if (hex.size() == 6) hex.prepend(QStringLiteral("FF"));
    // Only hex digits; a 64-bit reading, of which the low 32 bits count.
    if (hex.isEmpty() || hex.size() > 16) return otherwise;
    quint64 value = 0;
    for (const QChar c : hex) {
        const char16_t unit = c.unicode();
        int digit = -1;
        if (unit >= u'0' && unit <= u'9') digit = unit - u'0';
        else if (unit >= u'a' && unit <= u'f') digit = unit - u'a' + 10;
        else if (unit >= u'A' && unit <= u'F') digit = unit - u'A' + 10;
        if (digit < 0) return otherwise;
        value = value * 16 + quint64(digit);
    }
    return quint32(value & 0xFFFFFFFFu);
}

}  // namespace content::embeds
