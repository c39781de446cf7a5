#pragma once

#include "node_editor/content/node_content_state.h"
#include "node_editor/problem/problem_editor_state.h"
#include "spectrum_editor/session/edited_node/edited_node_builder.h"
#include "spectrum_editor/session/edited_node/synced_content_moves.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform::richtext {
class RichTextController;
}
namespace platform::state {
class Container;
}

namespace node_editor {

class NodeBodyEditor;

// What a node edit page's save and its session read of the page: the node
// content (the page's content provider, else what the page was built
// with), the title controller, the body's intro editor and each problem's
// editor state, read without watching. Made afresh for each read. Contents
// that a sync stored under new ids since the page opened are read under
// those ids.
class NodeEditContentAccess final : public editor::NodeEditorDraftSource {
public:
    struct Inputs {
        platform::state::Container* container = nullptr;
        std::shared_ptr<const PreviewContentArgs> args;
        NodeContentState content;
        bool sectionLike = false;
        std::shared_ptr<platform::richtext::RichTextController> title;
        const NodeBodyEditor* body = nullptr;
        // The page keeps the problem editors the save read.
        std::function<void(const ProblemEditorKey&)> onProblemKeyUsed;
    };
    explicit NodeEditContentAccess(Inputs inputs);

    [[nodiscard]] NodePtr contentNode() const override { return content_.node; }
    [[nodiscard]] std::vector<ProblemPtr> problemEntries() const override;
    [[nodiscard]] bool isIntroPage() const override { return in_.sectionLike; }
    [[nodiscard]] platform::richtext::Delta titleDocument() const override;
    [[nodiscard]] std::optional<IntroDraft> introDraft() const override;
    [[nodiscard]] std::optional<ProblemDraft> problemDraft(std::size_t index) const override;

    // The title as normalised delta JSON (one line).
    [[nodiscard]] QString titleJson() const;
    // The node a save writes: the session's build over this access, with
    // the spectrum's flows and the page's seed, and the saved content ids.
    [[nodiscard]] NodePtr buildEditedNode(const editor::NodeEditSeed* seed) const;

private:
    Inputs in_;
    NodeContentState content_;
    editor::SyncedContentMoves moves_;
};

}  // namespace node_editor
