#pragma once

#include "content/formulas/math_input_dialog_model.h"
#include "content/formulas/math_template_kind.h"
#include "platform/ui/dialog.h"

#include <QPointer>

#include <map>
#include <memory>

class QPlainTextEdit;
class QScrollArea;

namespace platform::richtext {
class RichTextEditor;
}
namespace platform::ui {
class Button;
class Label;
class Slider;
}  // namespace platform::ui

namespace content::toolbar {
class WrappingRunLayout;
}

namespace content::formulas {

class MathFormulaPreviewView;
class SymbolInsertButton;

// The body width of the formula dialog for a window of this width: 0.92 of
// it, held between 360 and 900.
[[nodiscard]] int mathInputDialogBodyWidth(int windowWidth);

// The formula dialog over its model: the mode switch, "总览" with the
// preview, the nested builder (back and clear, the breadcrumb, the part
// chips with the grid buttons, the level editor with the symbol button, the
// template library) or the LaTeX code field, and the font size row with its
// slider. It shows what the model says and forwards every action to it; it
// is shown again whenever the model changes. However the dialog goes (its
// buttons, Escape, a tap on the barrier), the model is closed at once, so
// nothing pending writes to the document afterwards.
class MathInputDialog : public platform::ui::Dialog {
    Q_OBJECT

public:
    MathInputDialog(platform::state::Container& container,
                    std::shared_ptr<platform::richtext::RichTextController> controller, MathInputDialogRequest request,
                    int bodyWidth, QWidget* parent = nullptr);
    ~MathInputDialog() override;

    [[nodiscard]] MathInputDialogModel& model() const { return *model_; }
    [[nodiscard]] platform::ui::Button* confirmButton() const { return confirm_; }
    [[nodiscard]] platform::ui::Button* cancelButton() const { return cancel_; }
    [[nodiscard]] platform::ui::Button* modeButton(MathInputMode mode) const;
    [[nodiscard]] MathFormulaPreviewView* previewView() const { return preview_; }
    [[nodiscard]] platform::richtext::RichTextEditor* levelEditor() const { return levelEditor_; }
    [[nodiscard]] QPlainTextEdit* codeField() const { return codeField_; }
    [[nodiscard]] platform::ui::Button* templateButton(MathTemplateKind kind) const;
    [[nodiscard]] QList<QAbstractButton*> partChips() const;
    [[nodiscard]] QList<QAbstractButton*> breadcrumb() const;
    [[nodiscard]] platform::ui::Button* gridButton(int index) const;  // add row, remove row, add column, remove column
    [[nodiscard]] platform::ui::Button* backButton() const { return back_; }
    [[nodiscard]] platform::ui::Button* fontSizeButton() const { return fontSize_; }
    [[nodiscard]] platform::ui::Slider* slider() const { return slider_; }

    void confirmDialog();
    void cancelDialog();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class LevelFocus;

    QWidget* buildModeSwitch();
    QWidget* buildVisualArea();
    QWidget* buildCodeArea();
    QWidget* buildFontRow();
    void refresh();
    void refreshVisualArea();
    // The body is as tall as what the mode shows, up to its cap: code mode
    // and a closed slider leave no empty band under the font row.
    void fitBodyHeight();

    std::shared_ptr<LevelFocus> focus_;
    std::shared_ptr<MathInputDialogModel> model_;
    platform::state::Subscription modelListener_;
    bool routeWatched_ = false;

    platform::ui::Button* confirm_ = nullptr;
    platform::ui::Button* cancel_ = nullptr;
    platform::ui::Button* visualMode_ = nullptr;
    platform::ui::Button* customMode_ = nullptr;
    QScrollArea* bodyScroll_ = nullptr;
    QWidget* bodyContent_ = nullptr;
    MathFormulaPreviewView* preview_ = nullptr;
    QWidget* visualArea_ = nullptr;
    QWidget* codeArea_ = nullptr;
    platform::ui::Button* back_ = nullptr;
    platform::ui::Button* clear_ = nullptr;
    QWidget* crumbs_ = nullptr;
    QWidget* partPanel_ = nullptr;
    QWidget* gridButtons_ = nullptr;
    QList<platform::ui::Button*> gridButtonList_;
    QWidget* chipHost_ = nullptr;
    content::toolbar::WrappingRunLayout* chips_ = nullptr;
    QWidget* levelSection_ = nullptr;
    platform::richtext::RichTextEditor* levelEditor_ = nullptr;
    QWidget* library_ = nullptr;
    std::map<MathTemplateKind, platform::ui::Button*> templateButtons_;
    QPlainTextEdit* codeField_ = nullptr;
    platform::ui::Button* fontSize_ = nullptr;
    platform::ui::Slider* slider_ = nullptr;
    platform::ui::Label* sliderRange_ = nullptr;
    int shownVersion_ = -1;
};

}  // namespace content::formulas
