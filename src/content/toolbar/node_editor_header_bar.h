#pragma once

#include "platform/ui/themed.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace platform::ui {
class Button;
}

namespace content::toolbar {

// What the node editor's shell gives its header. The marks toggle and the
// content-scope note are the shell's views, made by its builders; the node's
// device-local remark comes as a value, and the shell builds the header
// again when the remarks change.
struct NodeEditorHeaderInputs {
    bool localMarksEnabled = false;
    std::optional<QString> remark;
    std::function<void()> onReturnToPreview;
    QWidget* title = nullptr;
    QWidget* trailing = nullptr;
    QWidget* below = nullptr;
    // The toggle, given whether it is compact, whether the marks are
    // expanded and the toggle to call.
    std::function<QWidget*(bool compact, bool expanded, std::function<void()> toggle)> marksToggle;
    // The scope note shown under the header while the marks are expanded.
    std::function<QWidget*()> scopeNote;
};

// The header on top of a node's editor: "返回预览", the title, the marks
// toggle and the shell's trailing actions, with the scope note (while the
// marks are expanded) and the shell's extra content below. The toggle goes
// compact when the header is too narrow for its labelled form.
class NodeEditorHeaderBar : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit NodeEditorHeaderBar(NodeEditorHeaderInputs inputs, QWidget* parent = nullptr);

    [[nodiscard]] bool isCompact() const { return compact_; }
    [[nodiscard]] bool marksExpanded() const { return expanded_; }
    [[nodiscard]] QWidget* marksToggle() const { return toggle_; }
    [[nodiscard]] QWidget* scopeNote() const { return scopeNote_; }
    [[nodiscard]] platform::ui::Button* returnButton() const { return return_; }
    // The space between the toggle and the trailing actions (0 without both).
    [[nodiscard]] int actionsGap() const;
    void toggleMarks();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeToggle();

    NodeEditorHeaderInputs inputs_;
    bool compact_ = false;
    bool expanded_ = false;
    QHBoxLayout* trailingRow_ = nullptr;
    QVBoxLayout* belowColumn_ = nullptr;
    platform::ui::Button* return_ = nullptr;
    QPointer<QWidget> toggle_;
    QPointer<QWidget> scopeNote_;
    int builtFor_ = -1;  // the compact flag the toggle was built for, -1 for none
};

}  // namespace content::toolbar
