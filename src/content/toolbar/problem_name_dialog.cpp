/*
 * Lets the user edit a problem's name in a modal dialog and hands the result to a save callback.
 * The form cuts typed text to the limit and keeps the counter current, and its submitted signal
 * leads to the same confirm as the button. Confirm and cancel share closing_, so the first of them
 * wins, and closeModalOf carries the answer back to the coroutine that showed the dialog.
 */
#include "content/toolbar/problem_name_dialog.h"

#include "app/dialogs/show_app_dialog.h"
#include "content/toolbar/problem_name_rules.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace content::toolbar {

// The text is set before the signals are connected, so the closing refreshCounter call is what
// fills the counter the first time.
ProblemNameForm::ProblemNameForm(const QString& initialName, int width, QWidget* parent)
    : Themed<QWidget>(parent), initialName_(initialName) {
    setFixedWidth(width);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    field_ = new platform::ui::TextField;
    field_->setObjectName(QStringLiteral("problem-name-edit-field"));
    field_->setPlaceholderText(QStringLiteral("可选，设置后将在 Tab 标签中显示"));
    field_->setText(initialName);
    column->addWidget(field_);
    counter_ = new platform::ui::Label(QString(), platform::ui::TextRole::small);
    column->addWidget(counter_);
    // Only the user's edits pass the formatter: a stored name over the
    // limit stays whole until it is edited.
    connect(field_->lineEdit(), &QLineEdit::textEdited, this, &ProblemNameForm::onEdited);
    connect(field_, &platform::ui::TextField::textChanged, this, &ProblemNameForm::refreshCounter);
    connect(field_, &platform::ui::TextField::returnPressed, this, &ProblemNameForm::submitted);
    refreshCounter();
}

QString ProblemNameForm::text() const { return field_->text(); }

// QLineEdit::setText emits textChanged but not textEdited, so writing the cut text back does not
// enter this method again. The caret is placed after setText, which moves it itself.
void ProblemNameForm::onEdited(const QString& text) {
    const auto cut = ProblemNameLengthFormatter::format(text);
    if (!cut) return;
    auto* edit = field_->lineEdit();
    edit->setText(cut->text);
    edit->setCursorPosition(cut->caret);
}

// Both names are needed: the initial one decides whether the over-limit warning stays, the current
// one gives the count.
void ProblemNameForm::refreshCounter() {
    const auto counter = problemNameCounter(initialName_, field_->text());
    counter_->setText(counter.text);
    counter_->setColorRole(counter.warning ? platform::ui::ColorRole::destructive
                                           : platform::ui::ColorRole::mutedForeground);
}

// A missing name opens an empty field, while the title falls back to the number, so index 0 shows
// 1.
ProblemNameDialog::ProblemNameDialog(const std::optional<QString>& name, int index, ProblemNameSave onSave,
                                     QWidget* parent)
    : Dialog(problemNameTitle(name, index), QString(), parent), onSave_(std::move(onSave)) {
    form_ = new ProblemNameForm(name.value_or(QString()));
    setBody(form_);
    auto* cancelButton = new platform::ui::Button(QStringLiteral("取消"), platform::ui::ButtonVariant::outline);
    auto* confirmButton = new platform::ui::Button(QStringLiteral("确认"), platform::ui::ButtonVariant::primary);
    addAction(cancelButton);
    addAction(confirmButton);
    connect(cancelButton, &QAbstractButton::clicked, this, &ProblemNameDialog::cancel);
    connect(confirmButton, &QAbstractButton::clicked, this, &ProblemNameDialog::confirm);
    connect(form_, &ProblemNameForm::submitted, this, &ProblemNameDialog::confirm);
}

void ProblemNameDialog::confirm() {
    if (closing_) return;
    // Set before onSave_ runs, so a second Enter or click arriving during the save cannot store
    // the name twice.
    closing_ = true;
    // The callback may destroy this dialog; the guarded pointer is checked before the dialog is
    // touched again. An empty callback counts as not saved.
    QPointer<ProblemNameDialog> self(this);
    const bool saved = onSave_ ? onSave_(form_->text()) : false;
    if (self) platform::ui::closeModalOf(this, saved);
}

// Does nothing once a confirm has begun, so Escape during a save cannot replace its answer.
void ProblemNameDialog::cancel() {
    if (closing_) return;
    closing_ = true;
    platform::ui::closeModalOf(this, false);
}

void ProblemNameDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        cancel();
        return;
    }
    Dialog::keyPressEvent(event);
}

void ProblemNameDialog::showEvent(QShowEvent* event) {
    Dialog::showEvent(event);
    // After the first frame, so the route has placed the field.
    QTimer::singleShot(0, form_, [field = QPointer<platform::ui::TextField>(form_->field())] {
        // The field may be gone by the time the timer fires, hence the guarded pointer.
        if (field && field->lineEdit()->focusPolicy() != Qt::NoFocus) field->lineEdit()->setFocus();
    });
}

// The factory copies name and onSave into the dialog it creates, since its captures are const. An
// invalid answer means the dialog closed without one, which stays distinct from false.
QCoro::Task<std::optional<bool>> showProblemNameDialog(QWidget* context, std::optional<QString> name, int index,
                                                       ProblemNameSave onSave) {
    const QVariant answer = co_await app::dialogs::showAppDialog(
        [name = std::move(name), index, onSave = std::move(onSave)] { return new ProblemNameDialog(name, index, onSave); },
        context);
    if (!answer.isValid()) co_return std::nullopt;
    co_return answer.toBool();
}

}  // namespace content::toolbar
