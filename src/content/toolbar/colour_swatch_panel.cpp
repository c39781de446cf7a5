/*
 * Builds a panel of fixed colours that reports a choice through one callback. Each swatch is a
 * small self-painted button whose click passes its colour string, and the button below the grid
 * passes an empty optional instead. The panel keeps no current selection and doesn't close itself;
 * what follows a pick is up to the callback.
 */
#include "content/toolbar/colour_swatch_panel.h"

#include "platform/ui/button.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace content::toolbar {

namespace {

constexpr int kSwatch = 22;
constexpr int kColumns = 6;

class Swatch : public platform::ui::Themed<QAbstractButton> {
public:
    Swatch(const QString& colour, QWidget* parent) : Themed<QAbstractButton>(parent), colour_(colour) {
        setFixedSize(kSwatch, kSwatch);
        setCursor(Qt::PointingHandCursor);
        // The button has no text, so the colour string serves as its name for assistive tools.
        setAccessibleName(colour);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(underMouse() ? theme().colors.ring : theme().colors.border, 1));
        painter.setBrush(QColor::fromString(colour_));
        // Moving the outline half a pixel inwards keeps the 1-pixel pen within the widget, where
        // its outer half would otherwise be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
    // The hover state is read only while painting, so entering and leaving must each request a
    // repaint to switch the border colour.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    QString colour_;
};

}  // namespace

const QStringList& toolbarSwatchColours() {
    static const QStringList colours{
        QStringLiteral("#000000"), QStringLiteral("#595959"), QStringLiteral("#8c8c8c"), QStringLiteral("#bfbfbf"),
        QStringLiteral("#d9d9d9"), QStringLiteral("#ffffff"), QStringLiteral("#e53935"), QStringLiteral("#fb8c00"),
        QStringLiteral("#fdd835"), QStringLiteral("#43a047"), QStringLiteral("#00897b"), QStringLiteral("#1e88e5"),
        QStringLiteral("#3949ab"), QStringLiteral("#8e24aa"), QStringLiteral("#d81b60"), QStringLiteral("#6d4c41"),
        QStringLiteral("#ffcdd2"), QStringLiteral("#fff9c4"),
    };
    return colours;
}

ColourSwatchPanel::ColourSwatchPanel(std::function<void(std::optional<QString>)> pick, QWidget* parent)
    : Themed<QWidget>(parent), pick_(std::move(pick)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    const auto& colours = toolbarSwatchColours();
    for (int i = 0; i < colours.size(); ++i) {
        auto* swatch = new Swatch(colours.at(i), this);
        // Integer division gives the row and the remainder the column: index 8 lands in row 1,
        // column 2, and the 18 colours fill three rows.
        grid->addWidget(swatch, i / kColumns, i % kColumns);
        // The lambda holds its own copy of the colour, so it doesn't depend on the loop index.
        connect(swatch, &QAbstractButton::clicked, this, [this, colour = colours.at(i)] {
            if (pick_) pick_(colour);
        });
    }
    column->addLayout(grid);
    auto* clear = new platform::ui::Button(QStringLiteral("清除颜色"), platform::ui::ButtonVariant::ghost);
    clear->setLeadingIcon(QStringLiteral("format_color_reset"));
    clear->setSize(platform::ui::ButtonSize::small);
    column->addWidget(clear);
    connect(clear, &QAbstractButton::clicked, this, [this] {
        if (pick_) pick_(std::nullopt);
    });
}

}  // namespace content::toolbar
