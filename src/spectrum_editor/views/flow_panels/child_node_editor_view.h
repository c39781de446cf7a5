#pragma once

#include "spectrum_editor/session/node_actions/node_editor_route.h"
#include "spectrum_editor/session/scope/node_embed_resolver.h"

#include <QPointer>
#include <QWidget>

#include <any>
#include <functional>
#include <memory>

namespace platform::ui {
class Button;
}

// "编辑节点" beside a referenced node's view: opens the node's editor through
// the scope's resolver, whose commit goes through the flow-checked commit of
// its slot.
namespace workspace {

struct ChildNodeEditorInputs {
    editor::PreviewContentArgs host;
    editor::Uuid nodeId;
    std::any extra;
    editor::PreviewContentArgs nodeArgs;
    // The view the button was built with, and how a later one becomes
    // arguments.
    editor::ResolvedNodeView built;
    std::function<editor::PreviewContentArgs(const editor::ResolvedNodeView&)> argsOf;
};

class ChildNodeEditorView : public QWidget {
    Q_OBJECT

public:
    explicit ChildNodeEditorView(ChildNodeEditorInputs inputs, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::Button* button() const { return button_; }
    // The view the press resolves to: the resolver's answer when it names the
    // same node, else the one the button was built with.
    [[nodiscard]] editor::ResolvedNodeView resolveAgain(editor::NodeEmbedResolver& resolver) const;

private:
    QCoro::Task<> open();

    ChildNodeEditorInputs inputs_;
    platform::ui::Button* button_;
    bool opening_ = false;
};

}  // namespace workspace
