#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace platform::ui {

// Icons are glyphs of the Material Icons font (Debian's
// fonts-material-design-icons-iconfont), drawn by ligature name: the text
// "help_outline" in that font is one glyph.

// The font's family name; the font file is registered on first use when
// fontconfig does not list it.
[[nodiscard]] QString iconFontFamily();
// True when the icon font could be found or loaded.
[[nodiscard]] bool iconFontAvailable();
// The icon font at a pixel size.
[[nodiscard]] QFont iconFont(qreal pixelSize);

// Draws the icon centred in `rect` at `size` pixels (the rect's smaller side
// when size is 0). `mirrored` flips it horizontally, for right-to-left text.
void paintIcon(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color, qreal size = 0,
               bool mirrored = false);

// The icon as a QIcon, for Qt's own widgets and actions.
[[nodiscard]] QIcon makeIcon(const QString& name, const QColor& color, int size);

// Names of the icons the kit itself uses; any other ligature name of the font
// works the same way.
namespace icons {
inline const QString close = QStringLiteral("close");
inline const QString check = QStringLiteral("check");
inline const QString errorOutline = QStringLiteral("error_outline");
inline const QString info = QStringLiteral("info");
inline const QString warning = QStringLiteral("warning_amber");
inline const QString helpOutline = QStringLiteral("help_outline");
inline const QString moreHorizontal = QStringLiteral("more_horiz");
inline const QString arrowBack = QStringLiteral("arrow_back");
inline const QString search = QStringLiteral("search");
inline const QString person = QStringLiteral("person");
inline const QString screenRotation = QStringLiteral("screen_rotation");
inline const QString playArrow = QStringLiteral("play_arrow");
inline const QString pause = QStringLiteral("pause");
inline const QString chevronLeft = QStringLiteral("chevron_left");
inline const QString chevronRight = QStringLiteral("chevron_right");
inline const QString lightMode = QStringLiteral("light_mode");
inline const QString darkMode = QStringLiteral("dark_mode");
inline const QString monitor = QStringLiteral("monitor");
}  // namespace icons

// A widget that shows one icon in a colour (the theme's foreground unless
// one is set).
class IconView : public QWidget {
    Q_OBJECT

public:
    explicit IconView(QString name, qreal size = 16, QWidget* parent = nullptr);

    void setName(const QString& name);
    [[nodiscard]] const QString& name() const { return name_; }
    void setColor(const QColor& color);
    void setIconSize(qreal size);
    void setMirrored(bool mirrored);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString name_;
    qreal size_;
    QColor color_;
    bool mirrored_ = false;
};

}  // namespace platform::ui
