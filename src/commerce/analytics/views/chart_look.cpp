/*
 * Supplies what the dashboard's charts share: a look drawn from the current theme, and a note that
 * fills a chart's space when none can be drawn.
 */
#include "commerce/analytics/views/chart_look.h"

#include "platform/ui/label.h"
#include "platform/ui/theme.h"

namespace commerce::analytics::views {

charts::ChartLook dashboardChartLook(const platform::ui::Theme& theme, bool boldLabels) {
    const auto& colors = theme.colors;
    QFont font = theme.font(platform::ui::textStyleOf(theme, platform::ui::TextRole::small));
    // Overrides the size of the theme's small text; the family still comes from the theme.
    font.setPixelSize(10);
    font.setBold(boldLabels);
    // Filled by position, so the order must match ChartLook's fields.
    return {colors.card, colors.foreground, colors.mutedForeground, platform::ui::withOpacity(colors.border, 0.3),
            colors.primary, font};
}

QWidget* chartUnavailableNote(int height) {
    auto* note = new platform::ui::Label(QStringLiteral("图表暂时无法显示"), platform::ui::TextRole::bodyMedium,
                                         platform::ui::ColorRole::mutedForeground);
    note->setAlignment(Qt::AlignCenter);
    note->setFixedHeight(height);
    return note;
}

}  // namespace commerce::analytics::views
