#pragma once

#include "spectrum_editor/views/mindmap/cards/rich_title.h"

namespace mindmap::cards {

// The cards' titles shown as the rich content's inline text: formulas laid
// out in the line.
class RichInlineTitleRenderer final : public RichTitleRenderer {
public:
    std::shared_ptr<const RichTitle> prepare(const QString& stored, const QFont& font) override;
};

// Registers RichInlineTitleRenderer as the cards' title renderer.
void installRichInlineTitles();

}  // namespace mindmap::cards
