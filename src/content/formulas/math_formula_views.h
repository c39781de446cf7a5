#pragma once

#include "content/formulas/math_formula_preview.h"
#include "platform/ui/themed.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QWidget>

namespace content::formulas {

// The preview under "总览": a bordered panel at least 80 high with the
// formula centred in it, or its line ("公式语法错误" in the error colour,
// "请填写公式参数" muted).
class MathFormulaPreviewView : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    static constexpr int kMinHeight = 80;

    explicit MathFormulaPreviewView(QWidget* parent = nullptr);
    void setPreview(MathFormulaPreview preview);
    [[nodiscard]] const MathFormulaPreview& preview() const { return preview_; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The bordered panel, drawn once per size and colours: stroking the
    // antialiased rounded border on every keystroke cost more than the
    // code field's own layout.
    [[nodiscard]] const QPixmap& panel(qreal dpr);

    MathFormulaPreview preview_;
    QPixmap panel_;
    QColor panelBorder_, panelFill_;
};

// One chip of the current element's parts: its label and "：", then the part
// rendered (or its LaTeX as muted text when it does not render). A tap
// enters the part.
class MathSlotChipButton : public platform::ui::Themed<QAbstractButton> {
    Q_OBJECT

public:
    explicit MathSlotChipButton(MathSlotChipView chip, QWidget* parent = nullptr);
    [[nodiscard]] const MathSlotChipView& chip() const { return chip_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    [[nodiscard]] QFont labelFont() const;
    [[nodiscard]] QFont fallbackFont() const;
    [[nodiscard]] double formulaWidth() const;

    MathSlotChipView chip_;
};

}  // namespace content::formulas
