/*
 * Offers a small form that passes on an address only if the format's URL check accepts it. The
 * confirm button and Enter both lead to submit, which either calls the callback or shows an error;
 * removal skips the check and passes an empty optional. The panel doesn't touch the document
 * itself: its owner fills the field through setAddress and acts in the callback.
 */
#include "content/toolbar/link_editor_panel.h"

#include "content/format/table_run_attributes.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace content::toolbar {

namespace {
constexpr int kFieldWidth = 280;
}

std::optional<QString> acceptedLinkAddress(const QString& typed) {
    // Trimming comes before the check so that the string checked is exactly the one returned, and
    // spaces pasted around an address don't reach the link.
    const QString address = typed.trimmed();
    if (!content::format::isAllowedLinkUrl(address)) return std::nullopt;
    return address;
}

QString refusedLinkMessage() { return QStringLiteral("只能链接到 http、https 或 mailto 地址"); }

LinkEditorPanel::LinkEditorPanel(std::function<void(std::optional<QString>)> apply, QWidget* parent)
    : Themed<QWidget>(parent), apply_(std::move(apply)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    column->addWidget(new platform::ui::Label(QStringLiteral("链接地址"), platform::ui::TextRole::label));
    field_ = new platform::ui::TextField;
    field_->setPlaceholderText(QStringLiteral("https://"));
    field_->setMinimumWidth(kFieldWidth);
    column->addWidget(field_);
    message_ = new platform::ui::Label(QString(), platform::ui::TextRole::small, platform::ui::ColorRole::destructive);
    message_->setWordWrap(true);
    // A hidden label takes no room in the layout, so the space for it appears only after a
    // refusal.
    message_->hide();
    column->addWidget(message_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* remove = new platform::ui::Button(QStringLiteral("移除链接"), platform::ui::ButtonVariant::ghost);
    auto* confirm = new platform::ui::Button(QStringLiteral("确定"), platform::ui::ButtonVariant::primary);
    row->addWidget(remove);
    row->addWidget(confirm);
    column->addLayout(row);
    connect(confirm, &QAbstractButton::clicked, this, &LinkEditorPanel::submit);
    connect(field_, &platform::ui::TextField::returnPressed, this, &LinkEditorPanel::submit);
    // Editing clears the error at once, but the new text isn't checked until the next submit.
    connect(field_, &platform::ui::TextField::textChanged, this, [this] {
        field_->setError(false);
        message_->hide();
    });
    connect(remove, &QAbstractButton::clicked, this, [this] {
        if (apply_) apply_(std::nullopt);
    });
}

void LinkEditorPanel::setAddress(const QString& address) {
    field_->setText(address);
    // Setting the same text again may not count as a change, so the error is cleared here too
    // instead of relying on the textChanged handler.
    field_->setError(false);
    message_->hide();
}

void LinkEditorPanel::submit() {
    const auto address = acceptedLinkAddress(field_->text());
    if (!address) {
        field_->setError(true);
        message_->setText(refusedLinkMessage());
        message_->show();
        return;
    }
    // The callback gets the trimmed address, while the field keeps the text as typed.
    if (apply_) apply_(address);
}

}  // namespace content::toolbar
