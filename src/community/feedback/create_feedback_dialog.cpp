/*
 * Collects a title, a content text and a set of types in a modal form and returns them as a draft.
 * The submit button of showCreateFeedbackDialog() asks the form's validated() for the draft: a
 * refusal leaves the dialog open with the error line showing, while an accepted draft goes into a
 * shared slot before the dialog closes. The chosen types live in selected_, which the chips merely
 * mirror.
 */
#include "community/feedback/create_feedback_dialog.h"

#include "app/dialogs/show_app_dialog.h"
#include "app/shared_views/help_topic_body.h"
#include "community/feedback/choice_chip.h"
#include "platform/ui/button.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/text_area.h"
#include "platform/ui/text_field.h"

#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace community::feedback {

namespace {

using protocol::models::FeedbackTagType;

// The order matters twice: the chips are laid out in it, and toggle() pairs chips_[i] with
// kTypes[i], so chips_ must be filled in one pass over this array.
constexpr FeedbackTagType kTypes[] = {FeedbackTagType::bug, FeedbackTagType::enhancement, FeedbackTagType::feature};

platform::ui::Label* fieldLabel(const QString& text) {
    return new platform::ui::Label(text, platform::ui::TextRole::label);
}

}  // namespace

CreateFeedbackForm::CreateFeedbackForm(const FeedbackDraft& initial, QWidget* parent)
    : Themed(parent), selected_(initial.tags) {
    setObjectName(QStringLiteral("create-feedback-form"));
    // Room for a title of a line and the content's steps.
    setMinimumWidth(400);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(fieldLabel(QStringLiteral("标题")));
    title_ = new platform::ui::TextField;
    title_->setObjectName(QStringLiteral("feedback-title-field"));
    title_->setPlaceholderText(QStringLiteral("一句话描述问题"));
    title_->setText(initial.title);
    column->addWidget(title_);
    column->addWidget(fieldLabel(QStringLiteral("内容")));
    content_ = new platform::ui::TextArea(4, 6);
    content_->setObjectName(QStringLiteral("feedback-content-field"));
    content_->setPlaceholderText(QStringLiteral("请写清复现步骤、现象和你的预期"));
    content_->setText(initial.content);
    column->addWidget(content_);
    error_ = new platform::ui::Label(QString(), platform::ui::TextRole::bodySmall, platform::ui::ColorRole::destructive);
    error_->setObjectName(QStringLiteral("feedback-create-error"));
    error_->hide();
    column->addWidget(error_);
    auto* heading = new platform::ui::Label(QStringLiteral("问题类型"), platform::ui::TextRole::bodyMedium);
    heading->setWeight(600);
    column->addWidget(heading);
    auto* row = new app::shared_views::WrapRow(8);
    for (const auto type : kTypes) {
        auto* chip = new FeedbackTypeChip(protocol::models::label(type));
        chip->setSelected(std::find(selected_.begin(), selected_.end(), type) != selected_.end());
        connect(chip, &QAbstractButton::clicked, this, [this, type] { toggle(type); });
        row->addWidget(chip);
        chips_.push_back(chip);
    }
    column->addWidget(row);
}

// isHidden() reads the label's own flag, so the error is found even while the dialog is not on
// screen, where isVisible() would be false.
platform::ui::Label* CreateFeedbackForm::errorLabel() const { return error_->isHidden() ? nullptr : error_; }

// Keeps selected_ free of duplicates and in the order of choosing. From bug and feature, toggling
// enhancement gives bug, feature, enhancement; toggling bug then gives feature, enhancement, and
// choosing bug again puts it last.
void CreateFeedbackForm::toggle(FeedbackTagType type) {
    const auto found = std::find(selected_.begin(), selected_.end(), type);
    if (found == selected_.end())
        selected_.push_back(type);
    else
        selected_.erase(found);
    for (std::size_t i = 0; i < chips_.size(); ++i)
        chips_[i]->setSelected(std::find(selected_.begin(), selected_.end(), kTypes[i]) != selected_.end());
}

// Works on trimmed copies, so the fields keep what was typed. A title of blanks trims to empty and
// is refused; the types may be empty.
std::optional<FeedbackDraft> CreateFeedbackForm::validated() {
    const QString title = title_->text().trimmed();
    const QString content = content_->text().trimmed();
    if (title.isEmpty() || content.isEmpty()) {
        // Stays until the dialog closes.
        error_->setText(QStringLiteral("请填写标题和内容后再提交。"));
        error_->show();
        return std::nullopt;
    }
    return FeedbackDraft{title, content, selected_};
}

QCoro::Task<std::optional<FeedbackDraft>> showCreateFeedbackDialog(QWidget* context, FeedbackDraft initial) {
    // Shared because the click handler inside the dialog writes it and this coroutine reads it
    // after the await. The dialog's own answer is ignored; a cancel leaves the slot empty, which
    // is the "none" returned.
    auto result = std::make_shared<std::optional<FeedbackDraft>>();
    co_await app::dialogs::showAppDialog(
        [initial, result] {
            auto* dialog = new platform::ui::Dialog(QStringLiteral("新建反馈"));
            dialog->setObjectName(QStringLiteral("create-feedback-dialog"));
            auto* form = new CreateFeedbackForm(initial);
            dialog->setBody(form);
            dialog->addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::secondary);
            auto* submit = new platform::ui::Button(QStringLiteral("提交"));
            submit->setObjectName(QStringLiteral("feedback-create-submit"));
            QObject::connect(submit, &QAbstractButton::clicked, dialog, [dialog, form, result] {
                if (auto draft = form->validated()) {
                    *result = std::move(*draft);
                    // Comes after the draft is stored, since closing lets the waiting coroutine go
                    // on and read the slot.
                    platform::ui::closeModalOf(dialog, true);
                }
            });
            dialog->addAction(submit);
            // Focus waits for the event loop because the dialog has not yet been returned to be
            // shown. With the line edit as the timer's context, the call is dropped if the edit is
            // destroyed first.
            QTimer::singleShot(0, form->titleField()->lineEdit(), [edit = form->titleField()->lineEdit()] { edit->setFocus(); });
            return dialog;
        },
        context);
    co_return *result;
}

}  // namespace community::feedback
