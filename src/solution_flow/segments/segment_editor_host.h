#pragma once

#include "protocol/models/solution_flow.h"

#include <QString>

#include <memory>
#include <vector>

class QWidget;

namespace platform::richtext {
class RichTextController;
}

namespace solution_flow::segments {

using SegmentRecord = protocol::models::Ptr<protocol::models::SolutionSegment>;
using FlowRecord = protocol::models::Ptr<protocol::models::SolutionFlow>;
using ClueRecord = protocol::models::Ptr<protocol::models::SolutionProposition>;

// The page as a segment's editors see it (the selected segment's card and
// the stem-analysis segment's editor): where an edited segment goes, the
// flow it belongs to, and the page's bookkeeping of the rich fields (which
// one is active, where each sits, how to focus it). The editors report and
// never change the flow themselves. Field keys are "segment:" + id + ":" +
// the field, or "stem:" + id + ":explanation".
class SegmentEditorHost {
public:
    virtual ~SegmentEditorHost();

    // The segment with the texts the author changed.
    virtual void onSegmentChanged(SegmentRecord segment) = 0;
    [[nodiscard]] virtual FlowRecord currentFlow() const = 0;

    // A field took the focus: the active field, its controller, label and
    // the clues it may cite.
    virtual void onFieldFocused(std::shared_ptr<platform::richtext::RichTextController> controller,
                                const QString& fieldKey, const QString& label, std::vector<ClueRecord> clues) = 0;
    virtual void onFieldFocusChanged(const QString& fieldKey, bool hasFocus) = 0;
    // The box a field sits in (to scroll to it) and the editor that takes its
    // focus; both go with unregisterField.
    virtual void registerFieldSection(const QString& fieldKey, QWidget* section) = 0;
    virtual void registerFieldFocus(const QString& fieldKey,
                                    std::shared_ptr<platform::richtext::RichTextController> controller,
                                    QWidget* editor) = 0;
    virtual void unregisterField(const QString& fieldKey) = 0;
    // A press inside the field, and the field letting go of the toolbar.
    virtual void noteFieldTouched(const QString& fieldKey) = 0;
    virtual void releaseField(const QString& fieldKey) = 0;
    // The page's toolbar for the field, or none to keep the field's own.
    [[nodiscard]] virtual QWidget* inlinePanelForField(const QString& fieldKey) = 0;
    // A focus request of the page was carried out.
    virtual void onFocusRequestHandled() = 0;
};
using SegmentEditorHostPtr = std::shared_ptr<SegmentEditorHost>;

}  // namespace solution_flow::segments
