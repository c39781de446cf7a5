/*
 * Builds text through a replaceable process-wide factory, with a plain label when none is set.
 */
#include "learning/presentation/presentation_text_slot.h"

#include "content/format/plain_text.h"
#include "platform/ui/label.h"

namespace learning {

PresentationTextFactory& presentationTextFactory() {
    // Returned by reference, so an assignment through it affects later builds but no widget
    // already built.
    static PresentationTextFactory factory;
    return factory;
}

QWidget* buildPresentationText(const QString& deltaJson, bool scrollable) {
    if (const auto& factory = presentationTextFactory()) return factory(deltaJson, scrollable);
    auto* label = new platform::ui::Label(content::format::deltaJsonToPlainText(deltaJson).trimmed(),
                                          platform::ui::TextRole::bodyLarge);
    label->setWordWrap(true);
    // Without this, text that resembles HTML tags could be rendered as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace learning
