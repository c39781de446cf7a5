#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace admin {

// The lines of a console read-out panel: "label" + value per line, optional
// values only when present, and the whole without trailing white space.
class PanelLines {
public:
    PanelLines& line(const QString& text);
    PanelLines& add(const char* label, const QString& value);
    PanelLines& add(const char* label, std::int64_t value);
    PanelLines& add(const char* label, bool value);
    // "null" for an absent value of a line that is always written.
    PanelLines& addOrNull(const char* label, const std::optional<QString>& value);
    PanelLines& addOrNull(const char* label, const std::optional<std::int64_t>& value);
    PanelLines& addIf(const char* label, const std::optional<QString>& value);
    PanelLines& addIf(const char* label, const std::optional<std::int64_t>& value);

    [[nodiscard]] QString text() const;

private:
    QStringList lines_;
};

}  // namespace admin
