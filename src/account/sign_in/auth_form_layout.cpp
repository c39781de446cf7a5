/*
 * Lays out the shared frame of the sign-in forms, a centred spinner view and a small painted logo.
 * The form frame wraps a given column in nested stretching layouts inside a scroll area.
 */
#include "account/sign_in/auth_form_layout.h"

#include "platform/ui/progress_spinner.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace account::sign_in {

AuthFormLayout::AuthFormLayout(QWidget* column, QWidget* parent) : QScrollArea(parent), column_(column) {
    setFrameShape(QFrame::NoFrame);
    // A container: Tab goes to the fields and buttons inside it.
    setFocusPolicy(Qt::NoFocus);
    // Lets the content grow to the viewport; without it the stretches would have no spare room and
    // the column would not be centred.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    outer->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // With the padding the content needs 360 + 2 × 24 = 408 pixels of width; a narrower view is
    // clipped, as the horizontal bar is off.
    column_->setFixedWidth(kFormWidth);
    row->addWidget(column_);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
    // Comes last because a scroll area expects the widget's layout to be in place. The scroll area
    // then owns the content, and the column with it.
    setWidget(content);
}

AuthProgressView::AuthProgressView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(1);
    layout->addWidget(new platform::ui::ProgressSpinner(platform::ui::SpinnerSize::medium), 0, Qt::AlignCenter);
    layout->addStretch(1);
}

WechatBrandIcon::WechatBrandIcon(QWidget* parent) : QWidget(parent) {
    setFixedSize(kSize, kSize);
    // Clicks pass through to the widget beneath, so the icon can sit on a button.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WechatBrandIcon::paintEvent(QPaintEvent*) {
    // Static, so the SVG is parsed once, at the first paint, and shared by all icons.
    static QSvgRenderer renderer(QStringLiteral(":/assets/icons/wechat.svg"));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(rect()));
}

}  // namespace account::sign_in
