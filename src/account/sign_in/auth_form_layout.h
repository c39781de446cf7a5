#pragma once

#include <QScrollArea>

namespace account::sign_in {

// The frame of every sign-in form: fills the height, scrolls vertically,
// pads 24 on every side and centres its column at a fixed width of 360.
class AuthFormLayout : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int kFormWidth = 360;
    static constexpr int kPadding = 24;

    explicit AuthFormLayout(QWidget* column, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* column() const { return column_; }

private:
    QWidget* column_;
};

// The full screen of a busy sign-in step: only a centred spinner.
class AuthProgressView : public QWidget {
    Q_OBJECT

public:
    explicit AuthProgressView(QWidget* parent = nullptr);
};

// The WeChat logo, 22 by 22.
class WechatBrandIcon : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSize = 22;
    explicit WechatBrandIcon(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace account::sign_in
