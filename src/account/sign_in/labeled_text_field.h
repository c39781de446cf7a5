#pragma once

#include <QWidget>

namespace platform::ui {
class Label;
class TextField;
}

namespace account::sign_in {

// A label above a kit text field, and an optional help line under it.
class LabeledTextField : public QWidget {
    Q_OBJECT

public:
    LabeledTextField(const QString& label, const QString& hint, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::TextField* field() const { return field_; }
    [[nodiscard]] QString text() const;
    // Replaces the text only when it differs, so the cursor stays put.
    void setText(const QString& text);
    void setEditable(bool editable);
    void setHelpText(const QString& text);
    // The phone or digit keyboard of touch platforms.
    void setInputHints(Qt::InputMethodHints hints);

private:
    platform::ui::TextField* field_;
    platform::ui::Label* help_ = nullptr;
};

}  // namespace account::sign_in
