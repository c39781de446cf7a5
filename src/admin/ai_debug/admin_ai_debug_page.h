#pragma once

#include "admin/ai_debug/admin_ai_debug_state.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class QVBoxLayout;
class QHBoxLayout;

namespace platform::state {
class Container;
}
namespace platform::ui {
class Button;
class ScrollArea;
class TextArea;
}  // namespace platform::ui

namespace admin {

class AdminAiDebugPreview;
class AiDebugStatusBox;
class AiPromptContextPanel;

// "AI 提示词调试": a pasted draft payload checked by the server, previewed
// from a server-held session as a read-only mind map and saved into a
// sandbox spectrum; below, the export of a parent node's subtree as an AI
// prompt. At 1,100 wide and more the control column and the preview stand
// side by side, narrower they share one scrolling column; the widgets move,
// the state stays.
class AdminAiDebugPage : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AdminAiDebugPage(platform::state::Container& container, QWidget* parent = nullptr);

    [[nodiscard]] const AdminAiDebugPageState& state() const { return state_; }
    [[nodiscard]] bool isWide() const { return wide_; }
    [[nodiscard]] AdminAiDebugPreview* preview() const { return preview_; }

    QCoro::Task<> runValidate();
    QCoro::Task<> runPreview();
    QCoro::Task<> runSandbox();
    QCoro::Task<> runListNodes();
    QCoro::Task<> runExport();
    QCoro::Task<> runCopy();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyLayout(bool wide);
    void fitNarrowBody();
    void setIncludeProblemContents(bool include);
    void refresh();
    void fillDiagnostics(QVBoxLayout* host, const std::vector<protocol::models::Ptr<protocol::models::AdminAiDebugDiagnostic>>& list);

    platform::state::Container& container_;
    AdminAiDebugPageState state_;
    bool wide_ = false;
    bool laidOut_ = false;

    QWidget* wideHost_;
    QHBoxLayout* wideRow_;
    platform::ui::ScrollArea* controlScroll_;
    platform::ui::ScrollArea* narrowScroll_;
    QVBoxLayout* narrowColumn_;
    QWidget* controlCard_;
    platform::ui::TextArea* rawJson_;
    platform::ui::Button* validateButton_;
    platform::ui::Button* previewButton_;
    platform::ui::Button* sandboxButton_;
    AiDebugStatusBox* debugBox_;
    AiDebugStatusBox* validBox_;
    QWidget* diagnosticsBox_;
    QVBoxLayout* diagnosticsList_;
    AiDebugStatusBox* sandboxBox_;
    QWidget* sandboxDiagnosticsBox_;
    QVBoxLayout* sandboxDiagnosticsList_;
    AiPromptContextPanel* context_;
    AdminAiDebugPreview* preview_;
    // What the diagnostics lists were last filled from.
    const void* shownValidation_ = nullptr;
    const void* shownSandbox_ = nullptr;
};

}  // namespace admin
