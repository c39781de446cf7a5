#include "platform/ui/dialog.h"

#include "platform/ui/surface.h"
#include "platform/core/failure.h"
#include "platform/ui/icons.h"
#include "platform/ui/kit_texts.h"
#include "platform/ui/label.h"

#include <QHBoxLayout>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QVBoxLayout>

namespace platform::ui {

Dialog::Dialog(const QString& title, const QString& description, QWidget* parent) : Themed<QWidget>(parent) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(24, 24, 24, 24);
    column_->setSpacing(8);
    title_ = new Label(title, TextRole::titleMedium, ColorRole::popoverForeground, this);
    title_->setWordWrap(true);
    description_ = new Label(description, TextRole::bodyMedium, ColorRole::mutedForeground, this);
    description_->setWordWrap(true);
    title_->setVisible(!title.isEmpty());
    description_->setVisible(!description.isEmpty());
    column_->addWidget(title_);
    column_->addWidget(description_);
    column_->addSpacing(8);
    actionRow_ = new QHBoxLayout;
    actionRow_->setSpacing(8);
    actionRow_->addStretch(1);
    column_->addLayout(actionRow_);
    closeButton_ = Button::iconButton(icons::close, ButtonVariant::ghost, this);
    closeButton_->setSize(ButtonSize::icon);
    closeButton_->setFixedSize(28, 28);
    closeButton_->setToolTip(kitText::close);
    closeButton_->hide();
    connect(closeButton_, &QAbstractButton::clicked, this, [this] { closeModalOf(this); });
    setMaximumWidth(512);
    setMinimumWidth(280);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void Dialog::setTitle(const QString& title) {
    title_->setText(title);
    title_->setVisible(!title.isEmpty());
}

void Dialog::setDescription(const QString& description) {
    description_->setText(description);
    description_->setVisible(!description.isEmpty());
}

void Dialog::setBody(QWidget* body) {
    if (body_ == body) return;
    delete body_;
    body_ = body;
    if (!body) return;
    // A body that comes while the dialog is shown (its content has loaded,
    // say) is measured before it appears, and the card is fitted to it at
    // once: shown first, it was laid out squeezed into the old card until
    // the posted layout request grew the card, and a scroll area in it
    // showed its bar meanwhile (hidden again only by its own queued check).
    // A hidden widget counts in a layout only while it keeps its size.
    const QSizePolicy policy = body->sizePolicy();
    QSizePolicy measured = policy;
    measured.setRetainSizeWhenHidden(true);
    body->setSizePolicy(measured);
    column_->insertWidget(2, body);
    if (isVisible()) {
        // The route around the dialog resizes it from this request before
        // the dialog's own layout places the body.
        QEvent request(QEvent::LayoutRequest);
        QCoreApplication::sendEvent(this, &request);
    }
    body->setSizePolicy(policy);
    body->show();
}

void Dialog::addAction(QWidget* action) {
    // The dialog's main choice takes the keyboard when it opens (the modal
    // route looks for the mark), so that Enter confirms it, whether the
    // dialog made the button or its caller did.
    if (auto* button = qobject_cast<Button*>(action);
        button && (button->variant() == ButtonVariant::primary || button->variant() == ButtonVariant::destructive))
        button->setProperty(kModalDefaultFocus, true);
    actions_.push_back(action);
    actionRow_->addWidget(action);
    action->show();
    relayoutActions();
}

Button* Dialog::addCloseAction(const QString& label, ButtonVariant variant, QVariant value) {
    auto* button = new Button(label, variant);
    connect(button, &QAbstractButton::clicked, this, [this, value] { closeModalOf(this, value); });
    addAction(button);
    return button;
}

Button* Dialog::addDismissAction() { return addCloseAction(kitText::dismiss, ButtonVariant::primary); }

Dialog* noticeDialog(const QString& title, const QString& text) {
    auto* dialog = new Dialog;
    dialog->titleLabel()->setTextFormat(Qt::PlainText);
    dialog->descriptionLabel()->setTextFormat(Qt::PlainText);
    dialog->setTitle(title);
    dialog->setDescription(text);
    dialog->addDismissAction();
    return dialog;
}

Dialog* unopenedLinkDialog(const QString& message, const QString& address) {
    auto* dialog = new Dialog;
    dialog->setObjectName(QStringLiteral("unopened-link-dialog"));
    dialog->descriptionLabel()->setTextFormat(Qt::PlainText);
    dialog->setDescription(message);
    auto* shown = new Label(address, TextRole::bodySmall, ColorRole::mutedForeground);
    shown->setObjectName(QStringLiteral("unopened-link-address"));
    shown->setTextFormat(Qt::PlainText);
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    dialog->setBody(shown);
    auto* copy = new Button(kCopyLinkLabel, ButtonVariant::outline);
    QObject::connect(copy, &QAbstractButton::clicked, dialog, [dialog, address] {
        QGuiApplication::clipboard()->setText(address);
        closeModalOf(dialog);
    });
    dialog->addAction(copy);
    dialog->addDismissAction();
    return dialog;
}

void Dialog::setActionsAxis(Qt::Orientation axis) {
    axis_ = axis;
    relayoutActions();
}

void Dialog::relayoutActions() {
    const bool vertical = axis_ == Qt::Vertical;
    actionRow_->setDirection(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // The stretch in front pushes a row of actions to the end; a column of
    // them takes the full width instead.
    if (QLayoutItem* first = actionRow_->itemAt(0); first && first->spacerItem()) {
        first->spacerItem()->changeSize(0, 0, vertical ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    for (QWidget* action : actions_) {
        action->setSizePolicy(vertical ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    actionRow_->invalidate();
}

void Dialog::setCloseButtonVisible(bool visible) {
    closeButton_->setVisible(visible);
    closeButton_->raise();
}

void Dialog::setMaxWidth(int width) { setMaximumWidth(width); }

void Dialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    closeButton_->move(width() - closeButton_->width() - 12, 12);
}

void Dialog::paintEvent(QPaintEvent*) {
    const Theme& theme = this->theme();
    QPainter painter(this);
    paintSurface(painter, QRectF(rect()), theme.colors.popover, theme.colors.border, theme.metrics.borderWidth, 12);
}

bool closeModalOf(const QWidget* widget, QVariant value) {
    ModalRoute* route = ModalRoute::of(widget);
    if (!route) return false;
    route->close(std::move(value));
    return true;
}

QCoro::Task<QVariant> showModal(QWidget* context, ModalBuilder builder, ModalOptions options) {
    OverlayHost* host = OverlayHost::of(context);
    if (!host) throw StateError(QStringLiteral("No overlay host above the widget that opens the dialog"));
    QWidget* content = builder();
    if (!content) throw StateError(QStringLiteral("The dialog builder built nothing"));
    auto* route = new ModalRoute(host, content, options);
    // Held here, so the outcome outlives the route that is deleted on close.
    const std::shared_ptr<ModalOutcome> outcome = route->outcome();
    co_await outcome->done.wait();
    co_return outcome->value;
}

QCoro::Task<QVariant> showDialog(QWidget* context, ModalBuilder builder, bool barrierDismissible) {
    ModalOptions options;
    options.barrierDismissible = barrierDismissible;
    return showModal(context, std::move(builder), options);
}

QCoro::Task<QVariant> showSheet(QWidget* context, SheetSide side, ModalBuilder builder, int extent,
                                bool barrierDismissible) {
    ModalOptions options;
    options.barrierDismissible = barrierDismissible;
    options.transition = milliseconds(250);
    options.sheetExtent = extent;
    switch (side) {
    case SheetSide::left: options.placement = ModalPlacement::left; break;
    case SheetSide::right: options.placement = ModalPlacement::right; break;
    case SheetSide::top: options.placement = ModalPlacement::top; break;
    case SheetSide::bottom: options.placement = ModalPlacement::bottom; break;
    }
    return showModal(context, std::move(builder), options);
}

}  // namespace platform::ui
