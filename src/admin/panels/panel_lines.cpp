/*
 * Collects the lines of a read-out panel: the adders all end in line(), which appends to one
 * shared list and returns the object so that calls chain, and text() joins the list.
 */
#include "admin/panels/panel_lines.h"

namespace admin {

PanelLines& PanelLines::line(const QString& text) {
    lines_ << text;
    return *this;
}

PanelLines& PanelLines::add(const char* label, const QString& value) { return line(QString::fromUtf8(label) + value); }

PanelLines& PanelLines::add(const char* label, std::int64_t value) { return add(label, QString::number(value)); }

PanelLines& PanelLines::add(const char* label, bool value) {
    return add(label, value ? QStringLiteral("true") : QStringLiteral("false"));
}

PanelLines& PanelLines::addOrNull(const char* label, const std::optional<QString>& value) {
    return add(label, value.value_or(QStringLiteral("null")));
}

// The "null" text is passed as a QString because a bare literal would choose the bool overload and
// print "true".
PanelLines& PanelLines::addOrNull(const char* label, const std::optional<std::int64_t>& value) {
    return value ? add(label, *value) : add(label, QStringLiteral("null"));
}

PanelLines& PanelLines::addIf(const char* label, const std::optional<QString>& value) {
    return value ? add(label, *value) : *this;
}

PanelLines& PanelLines::addIf(const char* label, const std::optional<std::int64_t>& value) {
    return value ? add(label, *value) : *this;
}

// Trimming works on the joined string, so a last line "note: " loses its space and blank last
// lines vanish.
QString PanelLines::text() const {
    QString joined;
    for (const auto& each : lines_) joined += each + u'\n';
    // Trailing white space of the whole goes, as the panels are specified.
    while (!joined.isEmpty() && joined.back().isSpace()) joined.chop(1);
    return joined;
}

}  // namespace admin
