#pragma once

#include <QProxyStyle>

class QCalendarWidget;

namespace platform::ui {

// The kit's style for Qt's own widgets: Fusion's metrics and drawing, with
// the palette of the theme their place carries, and a few looks of its own:
// thin scroll bars without arrow buttons whose handle shows while the
// pointer is over their scroll area; calendars without red weekend columns,
// with the theme's colours and font and Material icons for the month
// arrows. Popups, menus and message boxes take the theme of the widget they
// belong to, or the application's theme when they belong to none.
class KitStyle : public QProxyStyle {
    Q_OBJECT

public:
    KitStyle();

    [[nodiscard]] QPalette standardPalette() const override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    [[nodiscard]] int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                                  const QWidget* widget = nullptr) const override;
    [[nodiscard]] int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                                QStyleHintReturn* returnData = nullptr) const override;
    [[nodiscard]] QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    [[nodiscard]] QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Sets the kit's style on the application (once; later calls do nothing).
void installKitStyle();

// Gives a calendar the theme's look (what the kit style does to every
// calendar it polishes, again whenever its palette changes).
void restyleCalendar(QCalendarWidget* calendar);

}  // namespace platform::ui
