/*
 * Builds the editing card of one segment: a header and, depending on the segment, a note, one
 * narrative field or a derivation and an output field. Each field has its own rich text
 * controller, kept in fields_ together with its view and the text it was loaded from. A change in
 * a view goes through reportEdit, which puts the field's stored text onto the host's current copy
 * of the segment and hands that back to the host. Focus is passed to the host as well, and the
 * destructor undoes the registrations.
 */
#include "solution_flow/segments/segment_editor_card.h"

#include "content/editor/app_quill_controller.h"
#include "content/format/stored_documents.h"
#include "node_editor/body/body_rich_field.h"
#include "content/records/stored_body_text.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "solution_flow/model/flow_editor_lists.h"
#include "solution_flow/model/proposition_embed_tone.h"
#include "solution_flow/model/flow_records.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace solution_flow::segments {

namespace ui = platform::ui;
namespace models = protocol::models;

// Returns a copy with the one field replaced and leaves the passed segment as it is.
models::Ptr<models::SolutionSegment> withField(const models::Ptr<models::SolutionSegment>& segment, SegmentField field,
                                               const QString& stored) {
    switch (field) {
    case SegmentField::derivation:
        return segment->copyWith({.derivationDelta = stored});
    case SegmentField::output:
        return segment->copyWith({.outputDelta = stored});
    case SegmentField::narrative:
        return segment->copyWith({.narrativeDelta = stored});
    }
    // Reached just for a value outside the enumeration; the segment then comes back unchanged.
    return segment;
}

SegmentEditorCard::SegmentEditorCard(Inputs inputs, QWidget* parent) : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(inputs_.segment->id().toString());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    const bool narrative = inputs_.segment->type() == models::SolutionSegmentType::narrative;
    auto* title = new ui::Label(inputs_.label, ui::TextRole::titleMedium, ui::ColorRole::foreground, this);
    title->setObjectName(QStringLiteral("segment-card-label"));
    header->addWidget(title);
    auto* kind = new ui::Label(inputs_.stemHead ? QStringLiteral("题干线索整理")
                               : narrative      ? QStringLiteral("叙述环节")
                                                : QStringLiteral("逻辑环节"),
                               ui::TextRole::small, ui::ColorRole::mutedForeground, this);
    kind->setObjectName(QStringLiteral("segment-card-kind"));
    header->addWidget(kind);
    header->addStretch();
    // The stem head gets no delete button, even when canDelete is set.
    if (inputs_.canDelete && !inputs_.stemHead) {
        auto* remove = new ui::Button(QStringLiteral("删除环节"), ui::ButtonVariant::ghost, this);
        remove->setObjectName(QStringLiteral("segment-card-delete"));
        remove->setSize(ui::ButtonSize::small);
        connect(remove, &ui::Button::clicked, this, [this] { emit deleteRequested(segmentId()); });
        delete_ = remove;
        header->addWidget(remove);
    }
    column->addLayout(header);
    // The stem head has no fields at all, so fields_ stays empty and field() returns null for each
    // kind.
    if (inputs_.stemHead) {
        auto* note = new ui::Label(QStringLiteral("题干线索整理是一切推导的起点，只能继续插入下一步。"),
                                   ui::TextRole::bodySmall, ui::ColorRole::mutedForeground, this);
        note->setWordWrap(true);
        column->addWidget(note);
    } else if (narrative) {
        addField(SegmentField::narrative, QStringLiteral("叙述内容"), QStringLiteral("填写本环节的叙述"),
                 inputs_.segment->narrativeDelta());
    } else {
        addField(SegmentField::derivation, QStringLiteral("推导过程"), QStringLiteral("填写本环节的推导"),
                 inputs_.segment->derivationDelta());
        addField(SegmentField::output, QStringLiteral("阶段结论"), QStringLiteral("填写本环节得出的结论"),
                 inputs_.segment->outputDelta());
    }
    column->addStretch();
}

SegmentEditorCard::~SegmentEditorCard() {
    for (auto& slot : fields_) {
        // Unregistered before the controller is disposed, so that the host does not hold a key for
        // a dead controller.
        if (inputs_.host) inputs_.host->unregisterField(fieldKey(slot.field));
        // A controller that has already been disposed is passed over rather than disposed twice.
        if (!slot.controller->isDisposed()) slot.controller->dispose();
    }
}

void SegmentEditorCard::reportEdit(SegmentField field) {
    if (!inputs_.host) return;
    // The edit goes onto the segment as the flow holds it now, so that an
    // edit of another field in between is kept.
    auto current = inputs_.segment;
    if (const auto flow = inputs_.host->currentFlow())
        for (const auto& segment : flow->segments())
            if (segment->id() == segmentId()) current = segment;
    inputs_.host->onSegmentChanged(withField(current, field, storedText(field)));
}

void SegmentEditorCard::addField(SegmentField field, const QString& label, const QString& placeholder,
                                 const std::optional<QString>& stored) {
    // A field that was never stored opens like one stored as an empty string.
    auto controller = content::editor::createAppQuillController(content::format::documentFromStoredText(stored.value_or(QString())));
    // Indexed by the enumerator's value, as are kinds below and names in fieldKey. SegmentField
    // has to stay in the order derivation, output, narrative, starting at 0; a reordering would
    // mix up the fields without an error.
    static const char* const keys[] = {"derivation", "output", "narrative"};
    std::shared_ptr<const content::toolbar::PropositionEditingContext> clues;
    if (inputs_.clueContext) clues = inputs_.clueContext(field);
    node_editor::body::BodyRichField::Options options{
        .label = label,
        .placeholder = placeholder,
        .objectName = QStringLiteral("segment-field-") + QLatin1String(keys[int(field)]),
        .todoTrigger = true,
        .builders = inputs_.builders,
        .propositionContext = clues,
        .editorKey = fieldKey(field)};
    // The option is set only when the card was given a callback. The lambda holds its own copy of
    // that callback and the field, so it does not reach back into the card.
    if (const auto insert = inputs_.onInsertMedia)
        options.onInsertMedia = [insert, field](bool isVideo) { insert(field, isVideo); };
    if (const auto import = inputs_.onImportDocx) options.onImportDocx = [import, field] { import(field); };
    auto* view = new node_editor::body::BodyRichField(controller, std::move(options), this);
    static constexpr model::PropositionRefFieldKind kinds[] = {model::PropositionRefFieldKind::derivation,
                                                                model::PropositionRefFieldKind::output,
                                                                model::PropositionRefFieldKind::narrative};
    model::setClueFieldKind(*view->editor(), kinds[int(field)]);
    layout()->addWidget(view);
    // The slot must be in the list before the change signal is connected: reportEdit reads the
    // text through fields_, and without a slot it would report an empty string.
    fields_.push_back({field, controller, view, stored});
    const QString key = fieldKey(field);
    if (inputs_.host) {
        inputs_.host->registerFieldSection(key, view);
        inputs_.host->registerFieldFocus(key, controller, view->editor());
    }
    // One toolbar at a time: the focused field's.
    connect(view, &node_editor::body::BodyRichField::focused, this, [this, view, controller, key, label] {
        // Walks the list when focus arrives, so fields added after this one are covered too. This
        // comes before the host check because the toolbars switch without a host as well.
        for (auto& slot : fields_) slot.view->setToolbarShown(slot.view == view);
        if (!inputs_.host) return;
        const auto flow = inputs_.host->currentFlow();
        inputs_.host->onFieldFocused(controller, key, label,
                                     flow ? model::propositionsForSegment(*inputs_.segment, model::ledgerOf(*flow))
                                          : std::vector<ClueRecord>{});
        inputs_.host->onFieldFocusChanged(key, true);
    });
    connect(view, &node_editor::body::BodyRichField::changed, this, [this, field] { reportEdit(field); });
}

QString SegmentEditorCard::fieldKey(SegmentField field) const {
    static const char* const names[] = {"derivation", "output", "narrative"};
    // The output field of a segment with id 42 gets "segment:42:output". The destructor builds the
    // key anew to unregister, so it must come out the same for as long as the card lives.
    return QStringLiteral("segment:") + segmentId().toString() + u':' + QLatin1String(names[int(field)]);
}

void SegmentEditorCard::refreshClueTools(platform::richtext::EmbedBuilderList builders) {
    // Stored first, because the loop hands the stored list to every editor.
    inputs_.builders = std::move(builders);
    for (auto& slot : fields_) {
        slot.view->editor()->setEmbedBuilders(inputs_.builders);
        // Asked again for each field, since the context depends on the field. Without a
        // clueContext the fields keep what they had.
        if (inputs_.clueContext) slot.view->setPropositionContext(inputs_.clueContext(slot.field));
    }
}

node_editor::body::BodyRichField* SegmentEditorCard::field(SegmentField field) const {
    for (const auto& slot : fields_)
        if (slot.field == field) return slot.view;
    // Null when the card has no such field, for instance the narrative of a logical segment;
    // callers have to check.
    return nullptr;
}

QString SegmentEditorCard::storedText(SegmentField field) const {
    for (const auto& slot : fields_)
        if (slot.field == field)
            return content::records::storedBodyText(slot.controller->document(), {}, std::nullopt, slot.loaded);
    return {};
}

}  // namespace solution_flow::segments
