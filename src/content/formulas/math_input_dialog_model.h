#pragma once

#include "content/format/math_embed_data.h"
#include "content/formulas/math_input_dialog_state.h"
#include "content/formulas/math_input_submission.h"
#include "content/formulas/math_level_focus.h"
#include "content/formulas/math_visual_editor.h"
#include "platform/state/observer_list.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::richtext {
class RichTextController;
}

namespace content::formulas {

class LatexCodeController;

// What the formula dialog is opened with: the document's controller, the
// formula to edit (none of the three to insert a new one), and what to do
// with the result (none: the dialog inserts it at the selection itself).
struct MathInputDialogRequest {
    std::optional<QString> latex;
    std::optional<double> fontSize;
    std::optional<platform::json::Json> visual;
    MathSubmitCallback onSubmit;
};

// The preview under "总览" before the renderer has its say: the formula at
// the state's size, or nothing to show ("请填写公式参数").
struct MathPreviewRequest {
    QString latex;  // empty: nothing to show
    double fontSize = kDefaultFormulaFontSize;
};

// One chip of the current element's parts.
struct MathSlotChip {
    int index = 0;
    QString label;  // shown followed by "："
    QString latex;  // the slot's LaTeX ("\;" when empty)
    bool empty = true;
    // What the chip renders: an empty part shows as "\square".
    [[nodiscard]] QString renderedLatex() const { return empty ? QStringLiteral("\\square") : latex; }
};

// The formula dialog without its widget: everything the widget shows and
// every action it forwards. Opening builds the arguments, watches the
// dialog's controller in the container, and makes the code field's
// controller and the nested builder; closing (cancel, confirmation or a tap
// outside) disposes them, and from then on nothing is written and no timer
// or frame callback changes anything.
class MathInputDialogModel : public std::enable_shared_from_this<MathInputDialogModel> {
public:
    static constexpr double kMinFontSize = 12;
    static constexpr double kMaxFontSize = 48;
    static constexpr double kSliderStep = 0.02;

    [[nodiscard]] static std::shared_ptr<MathInputDialogModel> open(
        platform::state::Container& container, std::shared_ptr<platform::richtext::RichTextController> controller,
        MathInputDialogRequest request, std::shared_ptr<MathLevelFocus> focus = nullptr);
    ~MathInputDialogModel();
    MathInputDialogModel(const MathInputDialogModel&) = delete;
    MathInputDialogModel& operator=(const MathInputDialogModel&) = delete;

    [[nodiscard]] const MathInputDialogArgs& args() const { return args_; }
    [[nodiscard]] MathInputDialogState state() const;
    [[nodiscard]] LatexCodeController& code() const { return *code_; }
    [[nodiscard]] MathVisualEditor& visualEditor() const { return *visual_; }
    [[nodiscard]] bool isOpen() const { return !closed_; }

    // Called whenever what the dialog shows may have changed: its state, the
    // builder's version (and so the code text), or its closing.
    [[nodiscard]] platform::state::Subscription addChangeListener(std::function<void()> listener);

    // Title and buttons: the edit form when a LaTeX or a visual tree came in.
    [[nodiscard]] bool isEditForm() const;
    [[nodiscard]] QString title() const;         // "编辑数学公式" / "插入数学公式"
    [[nodiscard]] QString confirmLabel() const;  // "更新" / "插入"
    [[nodiscard]] static QString cancelLabel() { return QStringLiteral("取消"); }
    [[nodiscard]] bool confirmEnabled() const;

    [[nodiscard]] QString latexToSubmit() const;
    [[nodiscard]] MathPreviewRequest preview() const;

    [[nodiscard]] bool showsCodeArea() const;
    [[nodiscard]] bool showsVisualArea() const;

    // The visual area, over the builder's current entry.
    [[nodiscard]] bool showsBackButton() const;           // "返回上一级"
    [[nodiscard]] bool showsClearButton() const;          // the current entry is a slot
    [[nodiscard]] bool clearEnabled() const;              // ... holding an element
    [[nodiscard]] QStringList pathLabels() const;         // the breadcrumb, the last one current
    [[nodiscard]] bool showsPartChooser() const;          // "选择要编辑的部分"
    [[nodiscard]] bool showsGridButtons() const;
    [[nodiscard]] std::vector<MathSlotChip> partChips() const;
    [[nodiscard]] bool showsLevelEditor() const;          // "当前层编辑" (kept while hidden)
    [[nodiscard]] bool showsTemplateLibrary() const;      // "模板库"

    // The font size row.
    [[nodiscard]] QString fontSizeLabel() const;          // the size to the nearest whole number
    [[nodiscard]] bool fontSliderOpen() const;
    [[nodiscard]] double sliderValue() const;             // (clamp(s, 12, 48) - 12) / 36
    [[nodiscard]] static QString sliderRangeLabel() { return QStringLiteral("12-48"); }

    void setMode(MathInputMode mode);
    void toggleFontSlider();
    // A slider change: the size 12 + 36 × value is applied after the current
    // frame, while the dialog is open, when it differs from the state's size
    // or no size was chosen yet.
    void slideFontSize(double value);
    // A breadcrumb tap; the last crumb is the current one and does nothing.
    void tapPathLabel(int index);
    // The current element's part chips and grid buttons.
    void tapPartChip(int index);
    void addGridRow();
    void removeGridRow();
    void addGridColumn();
    void removeGridColumn();
    // A symbol chosen in the palette: its text in place of the level
    // editor's selection (at its end without one), the caret after it.
    void insertSymbol(const QString& text);

    // Confirmation: stores the formula (submitMathInput) and closes; none
    // when the confirm button is disabled or the dialog is closed. A failure
    // of the write leaves the dialog open, with nothing lost, and reaches the
    // caller.
    std::optional<content::format::MathEmbedData> confirm();
    void cancel() { close(); }
    void close();

private:
    MathInputDialogModel(platform::state::Container& container,
                         std::shared_ptr<platform::richtext::RichTextController> controller,
                         MathInputDialogRequest request);
    void notifyChanged();
    [[nodiscard]] MathInputDialogController& notifier() const;

    platform::state::Container& container_;
    std::shared_ptr<platform::richtext::RichTextController> controller_;
    MathInputDialogRequest request_;
    MathInputDialogArgs args_;
    std::optional<platform::state::Subscription> watch_;
    std::shared_ptr<LatexCodeController> code_;
    std::shared_ptr<MathVisualEditor> visual_;
    platform::state::Subscription versionListener_;
    bool closed_ = false;
    platform::state::ObserverList<> listeners_;
};

}  // namespace content::formulas
