#pragma once

#include "platform/ui/button.h"
#include "platform/ui/dialog_parts.h"
#include "platform/ui/label.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace content::media {

// Small pieces the media dialogs share.
[[nodiscard]] platform::ui::Label* dialogLine(const QString& text);
// The line in the theme's warning colour (the kit's destructive role).
[[nodiscard]] platform::ui::Label* warningLine(const QString& text);
[[nodiscard]] QWidget* linesBody(const QList<QWidget*>& lines);
// The lines in a scroll area no taller than `maxHeight`.
[[nodiscard]] QWidget* scrollingLinesBody(const QList<QWidget*>& lines, int maxHeight);
using platform::ui::closingButton;
// A title row with a small information button after it.
[[nodiscard]] QWidget* titleWithInfo(const QString& title, platform::ui::Button*& info);

}  // namespace content::media
