#pragma once

#include "platform/ui/themed.h"

#include <QString>
#include <QWidget>

namespace learning::views {

class ReadonlyDocumentView;

// A final answer as the reader sees it: its text with simple emphasis and
// its formulas, everything else left out (normalizeReadonlyDeltaOps).
class ReadonlyFormulaText : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit ReadonlyFormulaText(const QString& text, QWidget* parent = nullptr);
    // Null when nothing could be made of the text.
    [[nodiscard]] ReadonlyDocumentView* documentView() const { return document_; }

private:
    ReadonlyDocumentView* document_ = nullptr;
};

}  // namespace learning::views
