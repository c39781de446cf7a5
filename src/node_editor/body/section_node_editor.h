#pragma once

#include "content/media/pending_media_upload.h"
#include "content/records/media_index.h"
#include "node_editor/page/node_body_editor.h"

#include <QSet>

#include <memory>

namespace platform::richtext {
class RichTextController;
}
namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state

namespace node_editor::body {

class BodyRichField;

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
    // The body's builders: its pending uploads' pictures, then its stored media.
    void refreshBuilders();
    // The node's pending intro uploads changed: the builders follow, and an
    // upload that went to the object store gets its address signed.
    void followPendingUploads();
    [[nodiscard]] QSet<QString> pendingKeys() const;

    platform::state::Container* container_;
    protocol::Uuid nodeId_;
    std::int64_t spectrumId_ = 0;
    content::records::CosIndexList media_;
    // The intro as stored when the editor opened: its form is kept.
    std::optional<QString> loadedBody_;
    std::shared_ptr<platform::richtext::RichTextController> controller_;
    BodyRichField* field_;
    bool active_;
    bool directory_;
    bool focusedOnce_ = false;
    QSet<QString> shownPending_;
    std::vector<content::media::PendingMediaUpload> seenUploads_;
    platform::state::ProviderWatcher* pendingWatcher_ = nullptr;
};

}  // namespace node_editor::body
