#pragma once

#include "platform/richtext/embed_view.h"
#include "platform/ui/themed.h"
#include "protocol/models/object_storage.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace platform::richtext {
class RichTextController;
}

namespace learning::views {

class ReadonlyDocumentView;

struct PresentationIntroInputs {
    // A stored text: a JSON list of ops only ("[]" when there is none).
    QString text;
    // The text's media: storage keys with their addresses.
    std::vector<protocol::models::Ptr<protocol::models::CosIndex>> media;
    // The presentation's own embeds, after the standard ones; a "table"
    // builder among them replaces the standard one.
    platform::richtext::EmbedBuilderList extraBuilders;
    // The problem-area card scrolls inside; the lecture panel scrolls whole.
    bool scrollable = false;
};

// A stored text of the spectrum as the presentation shows it, read-only:
// its videos and table images through the text's media. A text that is not
// a non-empty op list, or a build that fails, reads "内容解析失败"; the
// presentation goes on.
class PresentationIntroReadonlyQuill : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit PresentationIntroReadonlyQuill(PresentationIntroInputs inputs, QWidget* parent = nullptr);
    ~PresentationIntroReadonlyQuill() override;

    // A new text makes a new document; new media alone keep it (and the
    // reading position) and rebuild the embeds.
    void setInputs(PresentationIntroInputs inputs);
    [[nodiscard]] const std::shared_ptr<platform::richtext::RichTextController>& controller() const {
        return controller_;
    }
    // Null while the notice shows.
    [[nodiscard]] ReadonlyDocumentView* documentView() const { return document_; }

private:
    void show();

    PresentationIntroInputs inputs_;
    std::shared_ptr<platform::richtext::RichTextController> controller_;
    QWidget* shown_ = nullptr;
    ReadonlyDocumentView* document_ = nullptr;
};

// The builders of a presentation text, in their order: the image builder
// with each value as stored, the video builder through the media, the
// table builder unless the extras hold one, then the extras.
[[nodiscard]] platform::richtext::EmbedBuilderList presentationTextBuilders(
    const std::vector<protocol::models::Ptr<protocol::models::CosIndex>>& media,
    const platform::richtext::EmbedBuilderList& extraBuilders);

}  // namespace learning::views
