/*
 * A section does not open itself: its header only emits toggled, and the accordion answers by
 * computing a new set of open indices and passing it to setOpenSections, which updates the
 * sections and then announces the change. The accordion's set is therefore the state to change;
 * calling setOpen on a section directly leaves that set behind.
 */
#include "platform/ui/accordion.h"

#include "platform/ui/icons.h"
#include "platform/ui/label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace platform::ui {

AccordionSection::AccordionSection(const QString& title, QWidget* body, QWidget* parent)
    : Themed(parent), body_(body) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new QWidget;
    header_->setObjectName(QStringLiteral("accordion-header"));
    header_->setCursor(Qt::PointingHandCursor);
    header_->setFocusPolicy(Qt::TabFocus);
    // The header is a plain QWidget, so its clicks and keys are picked up in this section's
    // eventFilter.
    header_->installEventFilter(this);
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(16, 12, 16, 12);
    title_ = new Label(title, TextRole::bodyLarge);
    title_->setWeight(600);
    subtitle_ = new Label(QString(), TextRole::bodySmall, ColorRole::mutedForeground);
    subtitle_->hide();
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(title_);
    titles->addWidget(subtitle_);
    chevron_ = new IconView(QStringLiteral("chevron_right"), 20);
    row->addLayout(titles, 1);
    row->addWidget(chevron_);
    column->addWidget(header_);
    // Adding the body to the layout makes it a child of this section, which then deletes it. It
    // starts hidden to match open_ being false.
    column->addWidget(body_);
    body_->setVisible(false);
}

void AccordionSection::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
}

void AccordionSection::setOpen(bool open) {
    open_ = open;
    body_->setVisible(open);
    chevron_->setName(open ? QStringLiteral("expand_more") : QStringLiteral("chevron_right"));
    update();
}

bool AccordionSection::eventFilter(QObject* watched, QEvent* event) {
    if (watched == header_) {
        // Acts on release and only inside the header, so dragging off before letting go cancels
        // the press. The position and rect() are both in the header's own coordinates.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            header_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            emit toggled();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                emit toggled();
                return true;
            }
        }
    }
    return Themed::eventFilter(watched, event);
}

void AccordionSection::paintEvent(QPaintEvent*) {
    // A hairline under the header.
    QPainter painter(this);
    painter.setPen(QPen(theme().colors.border, 1));
    // bottom() is the header's last pixel row, and the half centres the one-wide pen on it: a
    // header 48 high at the top gives 47, drawn at 47.5.
    const int y = header_->geometry().bottom();
    painter.drawLine(QPointF(0, y + 0.5), QPointF(width(), y + 0.5));
}

Accordion::Accordion(QWidget* parent) : Themed(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
}

int Accordion::addSection(const QString& title, QWidget* body) {
    const int index = count();
    auto* section = new AccordionSection(title, body);
    section->setObjectName(QStringLiteral("accordion-section-%1").arg(index));
    sections_.push_back(section);
    column_->addWidget(section);
    // The open set may already name an index that had no section yet, so a section added later
    // appears open.
    section->setOpen(open_.contains(index));
    connect(section, &AccordionSection::toggled, this, [this, index] {
        // Works on a copy because setOpenSections returns early when the set equals open_. erase
        // gives 0 for a closed section, which is then inserted: from {0, 2}, pressing 2 gives {0}
        // and pressing 1 gives {0, 1, 2}.
        auto next = open_;
        if (!next.erase(index)) next.insert(index);
        setOpenSections(std::move(next));
    });
    return index;
}

void Accordion::setOpenSections(std::set<int> open) {
    if (open == open_) return;
    // Stored before the sections and listeners are told, so a handler of openSectionsChanged reads
    // the new set.
    open_ = std::move(open);
    for (int i = 0; i < count(); ++i) sections_[std::size_t(i)]->setOpen(open_.contains(i));
    emit openSectionsChanged();
}

}  // namespace platform::ui
