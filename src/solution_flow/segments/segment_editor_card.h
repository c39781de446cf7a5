#pragma once

#include "content/toolbar/clue_row_factory.h"
#include "platform/richtext/embed_view.h"
#include "protocol/models/solution_flow.h"
#include "solution_flow/segments/segment_editor_host.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace platform::richtext {
class RichTextController;
}
namespace node_editor::body {
class BodyRichField;
}

namespace solution_flow::segments {

// The fields of a segment the card edits.
enum class SegmentField { derivation, output, narrative };

// The editable card of the selected segment, beside the canvas: its label
// and kind, its delete action when the flow has more than one segment, and
// its rich fields: "推导过程" and "阶段结论" of a logical segment, "叙述内容"
// of a narrative one. The stem-analysis head shows its header only (its
// clue tools come with their own editor). Every change of a field goes to
// the host as the segment with the field's stored text, and the fields are
// registered with the host while the card shows them; the card never
// changes the flow.
class SegmentEditorCard : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        protocol::models::Ptr<protocol::models::SolutionSegment> segment;
        QString label;
        bool stemHead = false;
        bool canDelete = false;
        platform::richtext::EmbedBuilderList builders;
        // The clue context of each field's toolbar; none: no clue row.
        std::function<std::shared_ptr<const content::toolbar::PropositionEditingContext>(SegmentField)> clueContext;
        SegmentEditorHostPtr host;
        // The fields' "插入图片" / "插入视频" and "导入 docx"; none: not offered.
        std::function<void(SegmentField, bool isVideo)> onInsertMedia;
        std::function<void(SegmentField)> onImportDocx;
    };

    explicit SegmentEditorCard(Inputs inputs, QWidget* parent = nullptr);
    ~SegmentEditorCard() override;

    [[nodiscard]] protocol::Uuid segmentId() const { return inputs_.segment->id(); }
    [[nodiscard]] node_editor::body::BodyRichField* field(SegmentField field) const;
    [[nodiscard]] QWidget* deleteButton() const { return delete_; }
    // The flow changed: the fields' clue cards and clue rows follow it.
    void refreshClueTools(platform::richtext::EmbedBuilderList builders);
    // The field's key, "segment:" + id + ":" + the field's name.
    [[nodiscard]] QString fieldKey(SegmentField field) const;
    // The field's document as stored text.
    [[nodiscard]] QString storedText(SegmentField field) const;

signals:
    void deleteRequested(protocol::Uuid segmentId);

private:
    void addField(SegmentField field, const QString& label, const QString& placeholder,
                  const std::optional<QString>& stored);
    void reportEdit(SegmentField field);

    Inputs inputs_;
    struct Slot {
        SegmentField field;
        std::shared_ptr<platform::richtext::RichTextController> controller;
        node_editor::body::BodyRichField* view = nullptr;
        // The field as stored when the card opened: its form is kept.
        std::optional<QString> loaded;
    };
    std::vector<Slot> fields_;
    QWidget* delete_ = nullptr;
};

// The segment with one field replaced by `stored`.
[[nodiscard]] protocol::models::Ptr<protocol::models::SolutionSegment> withField(
    const protocol::models::Ptr<protocol::models::SolutionSegment>& segment, SegmentField field, const QString& stored);

}  // namespace solution_flow::segments
