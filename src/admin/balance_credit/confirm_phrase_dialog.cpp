/*
 * Asks the operator to type a given phrase and hands back the typed text, or nothing when the
 * dialog is closed another way. Each edit stores the trimmed text and compares it with the phrase,
 * which switches the confirming button. Pressing that button closes the modal with the stored
 * text, and askConfirmPhrase() turns the modal's answer into an optional for the waiting
 * coroutine.
 */
#include "admin/balance_credit/confirm_phrase_dialog.h"

#include "app/dialogs/show_app_dialog.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace admin {

namespace {

// The field's text inset on each side, and the widest the field grows.
constexpr int kFieldInset = 14;
constexpr int kWidestField = 460;

}  // namespace

// The phrase is moved into phrase_ first. The body reads that member, as the parameter is left
// moved-from.
ConfirmPhraseDialog::ConfirmPhraseDialog(const ConfirmPhraseTexts& texts, QString phrase, QWidget* parent)
    : Dialog(texts.title, {}, parent), phrase_(std::move(phrase)) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* lead = new platform::ui::Label(texts.lead + phrase_, platform::ui::TextRole::bodyMedium);
    lead->setObjectName(QStringLiteral("admin-confirm-phrase-lead"));
    lead->setWordWrap(true);
    // Lets the operator select the shown phrase with the mouse and copy it.
    lead->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(lead);
    auto* note = new platform::ui::Label(texts.note, platform::ui::TextRole::bodySmall,
                                         platform::ui::ColorRole::mutedForeground);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addWidget(new platform::ui::Label(QStringLiteral("确认短语"), platform::ui::TextRole::label));
    field_ = new platform::ui::TextField;
    field_->setObjectName(texts.fieldKey);
    field_->setPlaceholderText(QStringLiteral("确认短语"));
    // Wide enough that the typed phrase shows whole, not scrolled to its end.
    const int phraseWidth = field_->lineEdit()->fontMetrics().horizontalAdvance(phrase_ + QStringLiteral("MM"));
    // The measured width includes two spare letters, and the inset is added for both sides. A
    // width of 300 gives 300 + 28 = 328, while 450 would give 478 and is held at 460.
    field_->setMinimumWidth(std::min(phraseWidth + 2 * kFieldInset, kWidestField));
    column->addWidget(field_);
    setBody(body);
    addCloseAction(QStringLiteral("取消"), platform::ui::ButtonVariant::outline);
    confirm_ = new platform::ui::Button(texts.confirmLabel, platform::ui::ButtonVariant::primary);
    confirm_->setObjectName(texts.confirmKey);
    // Starts disabled because the comparison runs only when the text changes, which has not
    // happened yet.
    confirm_->setEnabled(false);
    addAction(confirm_);
    // Enter in the field confirms once the phrase matches, as any form does.
    (new platform::ui::Form(this))->addPrimary(confirm_);
    connect(field_, &platform::ui::TextField::textChanged, this, [this](const QString& text) {
        // Blanks around the typed text do not count, and the trimmed form is also what the dialog
        // returns, so the caller gets exactly the text that matched.
        kept_ = text.trimmed();
        // The test for an empty phrase is needed: otherwise an empty field would equal it and
        // enable the button.
        confirm_->setEnabled(!phrase_.isEmpty() && kept_ == phrase_);
    });
    // The first press closes it; a second lands on nothing.
    connect(confirm_, &QAbstractButton::clicked, this, [this] {
        if (!confirm_->isEnabled()) return;
        // Disabled before closing, so a further click that arrives while the modal goes away stops
        // at the check above.
        confirm_->setEnabled(false);
        platform::ui::closeModalOf(this, kept_);
    });
}

// The texts and the phrase are taken by value and moved into the builder, so they do not depend on
// the caller's variables while the dialog is being opened.
QCoro::Task<std::optional<QString>> askConfirmPhrase(QWidget* context, ConfirmPhraseTexts texts, QString phrase) {
    const QVariant answer = co_await app::dialogs::showAppDialog(
        [texts = std::move(texts), phrase = std::move(phrase)] { return new ConfirmPhraseDialog(texts, phrase); },
        context);
    // An invalid QVariant means the dialog was closed without confirming. Testing validity instead
    // of emptiness keeps "no answer" apart from an answer that is a string.
    if (!answer.isValid()) co_return std::nullopt;
    co_return answer.toString();
}

// Designated initialisers must follow the order in which the struct declares its fields.
ConfirmPhraseTexts balanceCreditConfirmTexts() {
    return {.title = QStringLiteral("确认入账？"),
            .lead = QStringLiteral("production 入账须手动输入确认短语："),
            .note = QStringLiteral("本操作记录 operator 与 target 审计字段。"),
            .fieldKey = QStringLiteral("admin.userBalanceCredit.confirmTokenField"),
            .confirmLabel = QStringLiteral("确认入账"),
            .confirmKey = QStringLiteral("admin.userBalanceCredit.confirmWriteButton")};
}

}  // namespace admin
