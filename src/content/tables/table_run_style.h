#pragma once

#include "content/format/stored_json.h"

#include <QColor>
#include <QFont>

#include <optional>

namespace content::tables {

// A colour value as a QColor: "#RRGGBB", rgb() opaque, rgba() with alpha
// round(a × 255). None for anything else, so a bad value draws nothing.
[[nodiscard]] std::optional<QColor> parseColor(const QString& text);

// The colour of text over a cell's own fill: `text` where it reads there (a
// contrast of 3 or more) or where the fill is mostly see-through, else a
// dark or a light text colour, whichever reads better. A light fill stored
// by an author in the light theme stays readable in the dark one.
[[nodiscard]] QColor textColorOverFill(const QColor& text, const QColor& fill);

// The look of a text run: the font, its colour and background.
struct RunTextStyle {
    QFont font;
    double pixelSize = 14;  // the size asked for; the font takes it rounded
    QColor color;
    std::optional<QColor> background;
    friend bool operator==(const RunTextStyle&, const RunTextStyle&) = default;
};

// The sanitised attributes applied over the base: bold, italic, underline,
// strike, link (underlined in the link colour), color, background, font,
// size ("small" 12, "large" 24, "huge" 36, "13.5px", "12p", "14"), code.
[[nodiscard]] RunTextStyle textStyleOfRunAttributes(const std::optional<content::format::Json>& attributes,
                                                    const RunTextStyle& base, const QColor& linkColor);

// The size a "size" attribute gives, or none for a word that is no size.
[[nodiscard]] std::optional<double> runFontSize(const QString& size);

enum class RunScript { none, super, sub };
[[nodiscard]] RunScript runScript(const std::optional<content::format::Json>& attributes);

}  // namespace content::tables
