#pragma once

#include "platform/ui/themed.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace content::toolbar {
class RichInlineText;
}

namespace workspace {

// A node title (stored rich text) as inline text in the foreground colour:
// at most `maxLines` lines at the width it is given, the last one cut with
// an ellipsis.
class RichTitleLine : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    struct Style {
        qreal pixelSize = 14;
        int weight = 400;
        int maxLines = 1;
    };
    RichTitleLine(const QString& storedTitle, Style style, QWidget* parent = nullptr);

    // What shows at the current width, formulas as U+FFFC (tests).
    [[nodiscard]] QString shownText() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void themeChanged() override;

private:
    QString stored_;
    Style style_;
    std::shared_ptr<const content::toolbar::RichInlineText> text_;
};

}  // namespace workspace
