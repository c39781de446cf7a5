#pragma once

#include "platform/ui/dialog.h"

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

namespace platform::ui {
class Button;
class TextField;
}  // namespace platform::ui

namespace admin {

// What a typed-phrase confirmation says and which keys its controls carry.
struct ConfirmPhraseTexts {
    QString title;
    // Followed directly by the phrase.
    QString lead;
    QString note;
    QString fieldKey;
    QString confirmLabel;
    QString confirmKey;
};

// A dialog that writes only after the operator typed the phrase: the
// field's text, trimmed on every edit, must equal the phrase exactly
// (letter case included) before the confirming button enables; it closes
// with that trimmed text. "取消" and a tap beside it close with nothing.
// An empty phrase never enables the button.
class ConfirmPhraseDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    ConfirmPhraseDialog(const ConfirmPhraseTexts& texts, QString phrase, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::TextField* field() const { return field_; }
    [[nodiscard]] platform::ui::Button* confirmButton() const { return confirm_; }
    [[nodiscard]] const QString& keptText() const { return kept_; }

private:
    QString phrase_;
    QString kept_;
    platform::ui::TextField* field_;
    platform::ui::Button* confirm_;
};

// Opens it over `context` and gives the typed phrase, or none.
[[nodiscard]] QCoro::Task<std::optional<QString>> askConfirmPhrase(QWidget* context, ConfirmPhraseTexts texts,
                                                                   QString phrase);

// The balance credit's own texts.
[[nodiscard]] ConfirmPhraseTexts balanceCreditConfirmTexts();

}  // namespace admin
