#pragma once

#include "node_editor/problem/problem_editor_state.h"

#include <QWidget>

#include <functional>

namespace platform::state {
class Container;
}

namespace node_editor::body {

class BodyRichField;

// The editor of one problem over its editor state's controllers: "题目内容"
// (the stem, with "/todo") and "最终答案" (formulas only). The formatting
// toolbar follows the field last focused, the stem's at first; it shows
// only while the editor is the active one. Edits stay in the controllers;
// the node body reads them back.
class ProblemContentEditor : public QWidget {
    Q_OBJECT

public:
    enum class Target { stem, answer };

    // `insertMedia` runs the stem toolbar's image (false) and video (true)
    // buttons, `importDocx` its "导入 docx", `introduceChildNodes` its
    // "引入子节点".
    ProblemContentEditor(platform::state::Container& container, ProblemEditorState state, bool editable,
                         QWidget* parent = nullptr, std::function<void(bool isVideo)> insertMedia = {},
                         std::function<void()> importDocx = {}, std::function<void()> introduceChildNodes = {});

    [[nodiscard]] const ProblemEditorState& state() const { return state_; }
    [[nodiscard]] BodyRichField* stemField() const { return stem_; }
    [[nodiscard]] BodyRichField* answerField() const { return answer_; }
    [[nodiscard]] Target toolbarTarget() const { return target_; }
    void setActive(bool active);
    // "详细解析" under the answer: the problem's 途衡 section (the editor takes it).
    void setFlowSection(QWidget* section);
    [[nodiscard]] QWidget* flowSection() const { return flowSection_; }

signals:
    void changed();

private:
    void setTarget(Target target);
    void refreshToolbars();

    ProblemEditorState state_;
    BodyRichField* stem_;
    BodyRichField* answer_;
    QWidget* flowSection_ = nullptr;
    Target target_ = Target::stem;
    bool active_ = true;
    bool editable_;
};

}  // namespace node_editor::body
