/*
 * Shows short texts over a page and hides them again. showText fills the label, places the pill
 * and fades it in through presence_; timeout_ later clears showing_ and starts the fade out.
 * showing_ ties the two together: it turns false when the fade out starts, while the pill itself
 * stays visible until that fade has ended.
 */
#include "platform/ui/text_toast_host.h"

#include "platform/ui/surface.h"
#include "platform/ui/label.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

namespace platform::ui {
namespace {

class Pill : public Themed<QWidget> {
public:
    using Themed<QWidget>::Themed;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(QColor(Qt::black), 0.8));
        // Half the height as radius makes both ends semicircles: a pill 40 px high gets a radius
        // of 20.
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }
};

}  // namespace

TextToastHost::TextToastHost(QWidget* parent)
    : Themed<QWidget>(parent),
      presence_([this](double value) { fade_->setOpacity(value); },
                [this] {
                    // A text shown during the fade out sets showing_ again, and this check then
                    // keeps its pill from being hidden.
                    if (!showing_) pill_->hide();
                }) {
    pill_ = new Pill(this);
    pill_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(pill_);
    row->setContentsMargins(20, 10, 20, 10);
    label_ = new Label(QString(), TextRole::bodyMedium, ColorRole::foreground, pill_);
    label_->setColor(Qt::white);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignCenter);
    row->addWidget(label_);
    fade_ = new QGraphicsOpacityEffect(pill_);
    fade_->setOpacity(0);
    pill_->setGraphicsEffect(fade_);
    pill_->hide();
}

TextToastHost::~TextToastHost() = default;

void TextToastHost::setChild(QWidget* child) { setFillingChild(this, child_, child); }

TextToastHost* TextToastHost::of(const QWidget* widget) { return nearestAncestor<TextToastHost>(widget); }

void TextToastHost::showText(const QString& text, milliseconds duration) {
    label_->setText(text);
    showing_ = true;
    // The label needs its new text first, because place() measures it.
    place();
    pill_->raise();
    pill_->show();
    presence_.animateTo(1, animationDuration(), Curve::linear);
    // The wait includes the fade in, so by default it ends after 250 + 2000 ms and the text has
    // its full duration at full opacity.
    timeout_.start(animationDuration() + duration, [this] {
        showing_ = false;
        presence_.animateTo(0, animationDuration(), Curve::linear);
    });
}

bool TextToastHost::isShowing() const { return showing_; }

QString TextToastHost::currentText() const { return showing_ ? label_->text() : QString(); }

void TextToastHost::place() {
    // Leaves 24 px free on either side: a host 400 px wide allows a pill of 352 px, one 600 px
    // wide the limit of 420, and one below 48 px gives 0 instead of a negative width.
    const int maxWidth = std::max(0, std::min(420, width() - 48));
    // A word-wrapped label asks for a narrow width of its own, which breaks
    // even a short sentence; it gets the width its text needs on one line,
    // up to the limit, and wraps only beyond it.
    const int maxTextWidth = std::max(0, maxWidth - 40);
    const QRect needed = label_->fontMetrics().boundingRect(QRect(0, 0, maxTextWidth, 1 << 16),
                                                            Qt::TextWordWrap | Qt::AlignCenter, label_->text());
    label_->setFixedWidth(std::min(maxTextWidth, needed.width() + 1));
    pill_->adjustSize();
    QRect box(QPoint(0, 0), pill_->sizeHint().boundedTo(QSize(maxWidth, height())));
    box.moveCenter(rect().center());
    pill_->setGeometry(box);
}

void TextToastHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (child_) child_->setGeometry(rect());
    place();
}

}  // namespace platform::ui
