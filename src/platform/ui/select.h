#pragma once

#include "platform/ui/themed.h"

#include <QVariant>
#include <QWidget>

#include <functional>
#include <vector>

namespace platform::ui {

class Popover;

// A select field: the chosen option's text (or a hint while nothing is
// chosen) in a field; pressing it opens a popup of the options, each drawn
// by a view the caller makes, limited in height and scrolling beyond it.
class Select : public Themed<QWidget> {
    Q_OBJECT

public:
    struct Option {
        QVariant value;
        QString text;
    };
    using OptionView = std::function<QWidget*(const Option& option)>;

    explicit Select(QWidget* parent = nullptr);

    void setHint(const QString& hint);
    // A plain label of the text when no view is given.
    void setOptions(std::vector<Option> options, OptionView view = {});
    [[nodiscard]] const std::vector<Option>& options() const { return options_; }
    // An invalid value chooses nothing.
    void setValue(const QVariant& value);
    [[nodiscard]] QVariant value() const { return value_; }
    void setPopupMaxHeight(int height) { popupMaxHeight_ = height; }

    void open();
    [[nodiscard]] bool isOpen() const;
    // The rows of the open popup, for tests.
    [[nodiscard]] QList<QWidget*> rows() const { return rows_; }
    [[nodiscard]] QString shownText() const;

    [[nodiscard]] QSize sizeHint() const override;

signals:
    void chosen(const QVariant& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(const QVariant& value);

    std::vector<Option> options_;
    OptionView view_;
    QVariant value_;
    QString hint_;
    int popupMaxHeight_ = 300;
    Popover* popover_ = nullptr;
    QList<QWidget*> rows_;
};

}  // namespace platform::ui
