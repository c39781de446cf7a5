/*
 * Draws icons by writing their names as text in the icon font, which turns a name into one glyph.
 * Drawing goes through paintIcon: the widget calls it from its paint event, and makeIcon calls it
 * on pixmaps. paintIcon takes its font from iconFont, which first makes sure, once per process,
 * that the font has been looked for and registered.
 */
#include "platform/ui/icons.h"

#include "platform/ui/theme_scope.h"

#include <QDebug>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace platform::ui {
namespace {

constexpr auto kFamily = "Material Icons";
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf",
    "/usr/share/fonts/woff/material-design-icons-iconfont/MaterialIcons-Regular.woff",
};

bool loadIconFont() {
    if (QFontDatabase::families().contains(QLatin1String(kFamily))) return true;
    for (const char* path : kFontFiles) {
        if (!QFile::exists(QString::fromLatin1(path))) continue;
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(path)) >= 0) return true;
    }
    qDebug() << "UiKit: the Material Icons font is missing; icons are drawn as text."
             << "Install fonts-material-design-icons-iconfont.";
    return false;
}

}  // namespace

QString iconFontFamily() { return QString::fromLatin1(kFamily); }

bool iconFontAvailable() {
    // The static runs the search on the first call and keeps a failure too, so later calls do not
    // search again.
    static const bool available = loadIconFont();
    return available;
}

QFont iconFont(qreal pixelSize) {
    (void)iconFontAvailable();
    QFont font(iconFontFamily());
    // QFont needs a pixel size above zero, so 0.3, which rounds to 0, becomes 1.
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void paintIcon(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color, qreal size,
               bool mirrored) {
    if (name.isEmpty()) return;
    const qreal side = size > 0 ? size : std::min(rect.width(), rect.height());
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(iconFont(side));
    painter.setPen(color);
    QRectF box(0, 0, side, side);
    box.moveCenter(rect.center());
    // Flips about the box's own centre, so the icon stays in place: with the centre at x = 12, a
    // point at 4 lands on 20.
    if (mirrored) {
        painter.translate(box.center());
        painter.scale(-1, 1);
        painter.translate(-box.center());
    }
    painter.drawText(box, Qt::AlignCenter, name);
    painter.restore();
}

QIcon makeIcon(const QString& name, const QColor& color, int size) {
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        // At size 16 this makes pixmaps of 16 and 32 pixels; the device pixel ratio keeps the
        // painter's coordinates at 0 to 16 for both, so the same call fills each.
        QPixmap pixmap(QSize(size, size) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintIcon(painter, QRectF(0, 0, size, size), name, color, size);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

IconView::IconView(QString name, qreal size, QWidget* parent) : QWidget(parent), name_(std::move(name)), size_(size) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void IconView::setName(const QString& name) {
    name_ = name;
    update();
}

void IconView::setColor(const QColor& color) {
    color_ = color;
    update();
}

void IconView::setIconSize(qreal size) {
    size_ = size;
    updateGeometry();
    update();
}

void IconView::setMirrored(bool mirrored) {
    mirrored_ = mirrored;
    update();
}

QSize IconView::sizeHint() const {
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void IconView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Looked up at each paint, so a repaint after a theme change picks up the new colour; setting
    // an invalid colour goes back to the theme's.
    const QColor color = color_.isValid() ? color_ : themeOf(this).colors.foreground;
    paintIcon(painter, rect(), name_, color, size_, mirrored_);
}

}  // namespace platform::ui
