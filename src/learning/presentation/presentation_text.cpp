/*
 * Builds the rich text view by passing the text, media, embeds and scroll choice straight through.
 */
#include "learning/presentation/presentation_text.h"

#include "learning/views/presentation_intro_readonly_quill.h"

namespace learning {

// The view is created without a parent, so the caller must put it in a widget or layout.
QWidget* buildPresentationText(const QString& deltaJson,
                               const std::vector<protocol::models::Ptr<protocol::models::CosIndex>>& media,
                               const platform::richtext::EmbedBuilderList& extraBuilders, bool scrollable) {
    return new views::PresentationIntroReadonlyQuill(
        {.text = deltaJson, .media = media, .extraBuilders = extraBuilders, .scrollable = scrollable});
}

}  // namespace learning
