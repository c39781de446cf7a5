#pragma once

#include "platform/richtext/embed_view.h"
#include "platform/ui/themed.h"

#include <QWidget>

#include <memory>

namespace platform::richtext {
class RichTextController;
class RichTextEditor;
}  // namespace platform::richtext

namespace learning::views {

// A read-only editor that is as tall as its document at the width it is
// given, so the page around it scrolls instead of the editor: selectable
// and copyable text with the embeds drawn by the builders given.
class ReadonlyDocumentView : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    ReadonlyDocumentView(std::shared_ptr<platform::richtext::RichTextController> controller,
                         platform::richtext::EmbedBuilderList builders, QWidget* parent = nullptr);
    ~ReadonlyDocumentView() override;

    [[nodiscard]] platform::richtext::RichTextEditor* editor() const { return editor_; }
    // Scrolls inside the height it is given instead of growing to the text.
    void setScrollable(bool scrollable);
    // Only while sized to its document: a layout asks a widget with a layout
    // of its own through that layout, which knows no height for a width, so
    // a view that scrolls by itself is sized by its hint instead.
    [[nodiscard]] bool hasHeightForWidth() const override { return !scrollable_; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void themeChanged() override;

private:
    void fitHeight();

    platform::richtext::RichTextEditor* editor_;
    bool scrollable_ = false;
};

}  // namespace learning::views
