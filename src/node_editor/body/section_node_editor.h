#pragma once

#include "content/records/media_index.h"
#include "node_editor/page/node_body_editor.h"
#include "node_editor/section/section_media_index.h"

#include <memory>

namespace platform::richtext {
class RichTextController;
}
namespace platform::state {
class Container;
}

namespace node_editor::body {

class BodyRichField;
class SectionBodyMediaTarget;

// The body of a section ("精讲内容") or directory ("导学引导语") node: its
// intro text with the node's media, formulas, tables, to-dos and node
// references. The toolbar shows while the page is active and the body was
// focused. The edited node carries the intro body as the field holds it.
class SectionNodeEditor : public NodeBodyEditor {
    Q_OBJECT

public:
    SectionNodeEditor(const NodeBodyEditorRequest& request, QWidget* parent = nullptr);
    ~SectionNodeEditor() override;

    [[nodiscard]] std::optional<editor::NodeEditorDraftSource::IntroDraft> introDraft() const override;
    [[nodiscard]] std::optional<QString> bodyJson() const override;
    [[nodiscard]] std::vector<ProblemEditFingerprint> problemFingerprints(
        const std::vector<FlowPtr>& seedFlows) const override;
    void setActive(bool active) override;
    void locateIssue(const editor::IssueFieldLocator& locator, const QString& displayKey) override;

    [[nodiscard]] BodyRichField* bodyField() const { return field_; }
    [[nodiscard]] const std::shared_ptr<platform::richtext::RichTextController>& bodyController() const {
        return controller_;
    }

private:
    // "导入 docx": the body's uploads go to the pending media and its index,
    // and its old media are released from both.
    void importDocx();
    // "插入图片" / "插入视频" at the body's caret.
    void insertMedia(bool isVideo);

    platform::state::Container* container_;
    std::shared_ptr<const editor::PreviewContentArgs> args_;
    protocol::Uuid nodeId_;
    std::int64_t spectrumId_ = 0;
    // The intro's media index; the binding and the inserts work on it.
    std::shared_ptr<section::SectionMediaIndexHolder> media_ = std::make_shared<section::SectionMediaIndexHolder>();
    std::shared_ptr<SectionBodyMediaTarget> mediaTarget_;
    // The intro as stored when the editor opened: its form is kept.
    std::optional<QString> loadedBody_;
    std::shared_ptr<platform::richtext::RichTextController> controller_;
    BodyRichField* field_;
    bool active_;
    bool directory_;
    bool focusedOnce_ = false;
};

}  // namespace node_editor::body
