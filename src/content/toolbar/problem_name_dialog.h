#pragma once

#include "platform/ui/dialog.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace platform::ui {
class Label;
class TextField;
}  // namespace platform::ui

namespace content::toolbar {

// Stores the name; answers whether anything was saved.
using ProblemNameSave = std::function<bool(const QString& name)>;

// The field and its counter: the text starts as the problem's name, is held
// to 30 characters by ProblemNameLengthFormatter, and the counter follows it.
class ProblemNameForm : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    static constexpr int kWidth = 360;

    ProblemNameForm(const QString& initialName, int width = kWidth, QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::TextField* field() const { return field_; }
    [[nodiscard]] platform::ui::Label* counter() const { return counter_; }
    [[nodiscard]] QString text() const;

signals:
    void submitted();

private:
    void onEdited(const QString& text);
    void refreshCounter();

    QString initialName_;
    platform::ui::TextField* field_;
    platform::ui::Label* counter_;
};

// "设置题目名称": the form under the title problemNameTitle, with "取消" and
// "确认". Confirming (the button or Enter) calls onSave once and closes with
// its answer; "取消" and Escape close with false; a tap outside closes with
// none. Only onSave stores anything.
class ProblemNameDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    ProblemNameDialog(const std::optional<QString>& name, int index, ProblemNameSave onSave, QWidget* parent = nullptr);

    [[nodiscard]] ProblemNameForm* form() const { return form_; }
    void confirm();
    void cancel();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ProblemNameForm* form_;
    ProblemNameSave onSave_;
    bool closing_ = false;
};

// Shows the dialog over `context`: onSave's answer, false when cancelled,
// none when dismissed by a tap outside.
[[nodiscard]] QCoro::Task<std::optional<bool>> showProblemNameDialog(QWidget* context, std::optional<QString> name,
                                                                     int index, ProblemNameSave onSave);

}  // namespace content::toolbar
