/*
 * Declares the widget that shows one spectrum's name and rich-text description, built from a
 * single Inputs bundle. The bundle is kept for the widget's lifetime, so it shares ownership of
 * the two controllers with the caller. The accessors lend pointers to the built parts and hand
 * over no ownership.
 */
#pragma once

#include "platform/state/subscription.h"
#include "platform/ui/themed.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace platform::richtext {
class RichTextController;
class RichTextEditor;
}
namespace platform::state {
class Container;
}
namespace platform::ui {
class TextField;
}
namespace content::toolbar {
class RichFormattingRow;
}
namespace library::state {
class TextFieldController;
}

// The editor of a spectrum's basic information: an optional note, the
// header (cover), the name field, and the description with its toolbar,
// formula and symbol buttons and framed rich-text editor. Text lives in the
// caller's controllers.
namespace library::pages {

class SpectrumDescriptionEditor : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    struct Inputs {
        // A bare pointer that defaults to null; SpectrumInfoForm passes a newly made cover field
        // without a parent and keeps no pointer to it.
        QWidget* header = nullptr;
        std::shared_ptr<state::TextFieldController> nameController;
        std::shared_ptr<platform::richtext::RichTextController> descriptionController;
        QString note;
        QString nameLabel;
        QString nameHint;
        QString descriptionPlaceholder;
        QString nameFieldKey;
        QString descriptionEditorKey;
        bool scrollable = false;
    };

    SpectrumDescriptionEditor(platform::state::Container& container, Inputs inputs, QWidget* parent = nullptr);
    ~SpectrumDescriptionEditor() override;

    // Borrowed, like the three below: SpectrumInfoForm replaces the whole editor when its dialog
    // state brings new controllers, so fetch these again instead of storing them.
    [[nodiscard]] platform::ui::TextField* nameField() const { return name_; }
    [[nodiscard]] platform::richtext::RichTextEditor* descriptionEditor() const { return editor_; }
    [[nodiscard]] content::toolbar::RichFormattingRow* formatting() const { return formatting_; }
    [[nodiscard]] QWidget* toolbar() const { return toolbar_; }

    static constexpr int kMinimumEditorHeight = 180;

private:
    QWidget* buildColumn(platform::state::Container& container);

    Inputs inputs_;
    platform::ui::TextField* name_ = nullptr;
    platform::richtext::RichTextEditor* editor_ = nullptr;
    QWidget* frame_ = nullptr;
    QWidget* toolbar_ = nullptr;
    content::toolbar::RichFormattingRow* formatting_ = nullptr;
    // Declared last and so destroyed first, while inputs_ still holds the controllers.
    platform::state::Subscription nameChanges_;
};

}  // namespace library::pages
