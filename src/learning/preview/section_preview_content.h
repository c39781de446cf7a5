#pragma once

#include "learning/preview/preview_content_loading.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <memory>

namespace platform::richtext {
class RichTextController;
}
namespace platform::state {
class Container;
}

namespace learning::preview {

// A stored lecture body (a section's lecture text, a directory's guide)
// read-only, with the media and embeds that fit the opener. The body is a
// list of operations or a document holding them under "ops", as the
// editors and the server store it; an empty list, another object or text
// that is not JSON reads "精讲内容解析失败，请稍后重试".
class SectionPreviewContent : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    SectionPreviewContent(platform::state::Container& container, PreviewArgsPtr args, PreviewContentState state,
                          QWidget* parent = nullptr);
    ~SectionPreviewContent() override;

    // Keeps the document unless the node or its body changed.
    void setState(PreviewContentState state);
    // Null while the notice shows.
    [[nodiscard]] const std::shared_ptr<platform::richtext::RichTextController>& controller() const {
        return controller_;
    }

private:
    void show();

    platform::state::Container& container_;
    PreviewArgsPtr args_;
    PreviewContentState state_;
    QString signature_;
    std::shared_ptr<platform::richtext::RichTextController> controller_;
    QWidget* shown_ = nullptr;
};

// The controller of a lecture body as the section preview reads it (tests).
[[nodiscard]] std::shared_ptr<platform::richtext::RichTextController> sectionBodyController(const QString& body);

}  // namespace learning::preview
