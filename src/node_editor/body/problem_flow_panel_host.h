#pragma once

#include "node_editor/body/solution_flow_panel_factory.h"
#include "node_editor/page/node_body_editor.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace platform::state {
class ProviderWatcher;
}

namespace node_editor::body {

class ProblemContentEditor;

// The card a problem without any id shows in place of its flow panel.
inline const QString kProblemFlowSaveFirstText =
    QStringLiteral("请先点击页面底部\"确定\"保存当前题目，保存后重新进入即可编辑途衡。");

// "详细解析" of a problem: without a slot id (the problem was never saved)
// the save-first card; with one, the flow panel that the registered factory
// builds, told to look again whenever the spectrum in edit or the node's
// session changes. Without a factory, the card too.
class ProblemFlowPanelHost : public QWidget {
    Q_OBJECT

public:
    // The problem's media as the page holds it now: a text that changes
    // with its addresses, and the embed builders over it.
    struct Media {
        std::function<QString()> signature;
        std::function<platform::richtext::EmbedBuilderList()> builders;
        // Watched so that a new address reaches the panel.
        std::function<void(platform::state::ProviderWatcher&)> watch;
    };

    ProblemFlowPanelHost(std::optional<QString> scopeRefId, SolutionFlowPanelRequest request, QWidget* parent = nullptr,
                         Media media = {});

    // The panel, null while the card shows.
    [[nodiscard]] SolutionFlowPanelView* panel() const { return panel_; }
    [[nodiscard]] QWidget* saveFirstCard() const { return card_; }
    // Looks again; media whose addresses changed since build a new panel
    // under the next key ("flow-draft-" + n + 1), whose pictures load.
    void refresh();

private:
    void buildPanel();

    SolutionFlowPanelRequest request_;
    Media media_;
    QString mediaSignature_;
    int generation_ = 0;
    QVBoxLayout* column_ = nullptr;
    SolutionFlowPanelView* panel_ = nullptr;
    QWidget* card_ = nullptr;
    platform::state::ProviderWatcher* watcher_ = nullptr;
};

// The host as a problem's editor places it: the flow resolved as the flow
// editor would open it, "进入途衡编辑器" and the warnings' locate opening that
// editor (one opening at a time), refreshed after each change of the editor
// and of the problem's state in the page, its pictures drawn from the
// media index as that state holds it.
[[nodiscard]] ProblemFlowPanelHost* problemFlowPanelHost(const NodeBodyEditorRequest& request,
                                                         ProblemContentEditor* editor, int generation = 0);

}  // namespace node_editor::body
