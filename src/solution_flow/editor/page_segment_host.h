#pragma once

#include "solution_flow/segments/segment_editor_host.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace solution_flow::flow_editor {

// The flow editor page as its segment editors see it: an edited segment
// goes to the page's controller, and the page keeps here which field is
// active and, per field key, its box, its editor and its controller, which
// the clue insertion and the jumps to a field read. Once the page has gone
// nothing is reported any more.
class PageSegmentHost : public segments::SegmentEditorHost {
public:
    struct Page {
        std::function<void(segments::SegmentRecord)> onSegmentChanged;
        std::function<segments::FlowRecord()> currentFlow;
    };
    explicit PageSegmentHost(Page page) : page_(std::move(page)) {}

    // The page went: every further report is dropped.
    void detach() { page_ = {}; }

    void onSegmentChanged(segments::SegmentRecord segment) override;
    [[nodiscard]] segments::FlowRecord currentFlow() const override;
    void onFieldFocused(std::shared_ptr<platform::richtext::RichTextController> controller, const QString& fieldKey,
                        const QString& label, std::vector<segments::ClueRecord> clues) override;
    void onFieldFocusChanged(const QString& fieldKey, bool hasFocus) override;
    void registerFieldSection(const QString& fieldKey, QWidget* section) override;
    void registerFieldFocus(const QString& fieldKey, std::shared_ptr<platform::richtext::RichTextController> controller,
                            QWidget* editor) override;
    void unregisterField(const QString& fieldKey) override;
    void noteFieldTouched(const QString& fieldKey) override;
    void releaseField(const QString& fieldKey) override;
    [[nodiscard]] QWidget* inlinePanelForField(const QString& fieldKey) override;
    void onFocusRequestHandled() override {}

    [[nodiscard]] std::shared_ptr<platform::richtext::RichTextController> controllerOf(const QString& fieldKey) const;
    [[nodiscard]] QWidget* editorOf(const QString& fieldKey) const;
    [[nodiscard]] QWidget* sectionOf(const QString& fieldKey) const;
    // The field that had the focus last, while it is registered.
    [[nodiscard]] const std::optional<QString>& activeField() const { return active_; }

private:
    struct Field {
        QPointer<QWidget> section;
        QPointer<QWidget> editor;
        std::weak_ptr<platform::richtext::RichTextController> controller;
    };
    Page page_;
    QHash<QString, Field> fields_;
    std::optional<QString> active_;
};

}  // namespace solution_flow::flow_editor
