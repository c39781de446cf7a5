#pragma once

#include "node_editor/problem/problem_editor_state.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace platform::state {
class Container;
}

namespace node_editor::body {

class AnswerMirror;
class BodyRichField;
class ProblemFieldFocus;

// The editor of one problem over its editor state's controllers: "题目内容"
// (the stem, with "/todo") and "最终答案" (formulas only). Each field's
// toolbar shows while the editor is the active one and the field is the
// toolbar target (ProblemFieldFocus). Stem edits stay in the controller until
// the node body reads them back; the answer is kept canonical and mirrored
// into the page's content and the problem's editor state as it is typed.
class ProblemContentEditor : public QWidget {
    Q_OBJECT

public:
    enum class Target { stem, answer };

    // `insertMedia` runs the stem toolbar's image (false) and video (true)
    // buttons, `importDocx` its "导入 docx", `introduceChildNodes` its
    // "引入子节点".
    // `key` names the problem's editor state in the page, `editorNodeKey`
    // the page in the floating toolbar's registry.
    ProblemContentEditor(platform::state::Container& container, ProblemEditorState state, bool editable,
                         ProblemEditorKey key, QString editorNodeKey, QWidget* parent = nullptr,
                         std::function<void(bool isVideo)> insertMedia = {}, std::function<void()> importDocx = {},
                         std::function<void()> introduceChildNodes = {});
    ~ProblemContentEditor() override;

    [[nodiscard]] const ProblemEditorState& state() const { return state_; }
    [[nodiscard]] BodyRichField* stemField() const { return stem_; }
    [[nodiscard]] BodyRichField* answerField() const { return answer_; }
    // The field the toolbars serve now, else the last one that was.
    [[nodiscard]] Target toolbarTarget() const;
    [[nodiscard]] ProblemFieldFocus* fieldFocus() const { return focus_; }
    void setActive(bool active);
    // "详细解析" under the answer: the problem's 途衡 section (the editor takes it).
    void setFlowSection(QWidget* section);
    [[nodiscard]] QWidget* flowSection() const { return flowSection_; }

signals:
    void changed();

private:
    void refreshToolbars();

    ProblemEditorState state_;
    BodyRichField* stem_;
    BodyRichField* answer_;
    ProblemFieldFocus* focus_ = nullptr;
    std::unique_ptr<AnswerMirror> answerMirror_;
    QWidget* flowSection_ = nullptr;
    bool active_ = true;
    bool editable_;
};

}  // namespace node_editor::body
