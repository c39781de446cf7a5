/*
 * Links segment fields to the page: it forwards changes to the page's callbacks and keeps a table
 * from field key to controller, editor and section, plus the key of the active field. A section
 * and a focus target may be registered in either order, as each creates the entry if it is not
 * there. Controllers are held weakly, so a lookup gives null for an unknown key or a controller
 * that has gone.
 */
#include "solution_flow/editor/page_segment_host.h"

namespace solution_flow::flow_editor {

void PageSegmentHost::onSegmentChanged(segments::SegmentRecord segment) {
    // A null segment or an unset callback drops the change.
    if (page_.onSegmentChanged && segment) page_.onSegmentChanged(std::move(segment));
}

segments::FlowRecord PageSegmentHost::currentFlow() const {
    return page_.currentFlow ? page_.currentFlow() : nullptr;
}

void PageSegmentHost::onFieldFocused(std::shared_ptr<platform::richtext::RichTextController> controller,
                                     const QString& fieldKey, const QString&, std::vector<segments::ClueRecord>) {
    auto& field = fields_[fieldKey];
    // A null controller keeps the one registered before, yet the field still becomes active.
    if (controller) field.controller = controller;
    active_ = fieldKey;
}

void PageSegmentHost::onFieldFocusChanged(const QString& fieldKey, bool hasFocus) {
    if (hasFocus)
        active_ = fieldKey;
    else if (active_ == fieldKey)
        active_.reset();
}

void PageSegmentHost::registerFieldSection(const QString& fieldKey, QWidget* section) {
    fields_[fieldKey].section = section;
}

void PageSegmentHost::registerFieldFocus(const QString& fieldKey,
                                         std::shared_ptr<platform::richtext::RichTextController> controller,
                                         QWidget* editor) {
    auto& field = fields_[fieldKey];
    field.controller = controller;
    field.editor = editor;
}

void PageSegmentHost::unregisterField(const QString& fieldKey) {
    fields_.remove(fieldKey);
    if (active_ == fieldKey) active_.reset();
}

void PageSegmentHost::noteFieldTouched(const QString& fieldKey) { active_ = fieldKey; }

// Unlike `unregisterField`, this keeps the table entry, so lookups by the key still work.
void PageSegmentHost::releaseField(const QString& fieldKey) {
    if (active_ == fieldKey) active_.reset();
}

// Each field keeps the toolbar it shows inline.
QWidget* PageSegmentHost::inlinePanelForField(const QString&) { return nullptr; }

std::shared_ptr<platform::richtext::RichTextController> PageSegmentHost::controllerOf(const QString& fieldKey) const {
    const auto it = fields_.find(fieldKey);
    return it == fields_.end() ? nullptr : it->controller.lock();
}

QWidget* PageSegmentHost::editorOf(const QString& fieldKey) const {
    const auto it = fields_.find(fieldKey);
    return it == fields_.end() ? nullptr : it->editor.data();
}

QWidget* PageSegmentHost::sectionOf(const QString& fieldKey) const {
    const auto it = fields_.find(fieldKey);
    return it == fields_.end() ? nullptr : it->section.data();
}

}  // namespace solution_flow::flow_editor
