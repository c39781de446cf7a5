/*
 * Builds a wrapping row of buttons and turns clicks into format changes on the injected editor.
 * The selected look is not stored: refreshSelected() derives it from the editor's attributes after
 * each change the controller reports and after the toolbar's own edits. Actions call
 * runBeforeAction() first and look at the editor only afterwards, since it is held weakly and may
 * be gone.
 */
#include "node_editor/fields/compact_format_toolbar.h"

#include "content/formulas/symbol_insert_button.h"
#include "content/toolbar/toolbar_icon_button.h"
#include "content/toolbar/wrapping_run_layout.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"

#include <QMouseEvent>

#include <array>

namespace node_editor::fields {

namespace rt = platform::richtext;
namespace ui = platform::ui;

namespace {

struct StyleToggle {
    const char* attribute;
    const char* icon;
    const char* label;
};
// The order matters: the constructor fills `toggles_` in it, and refreshSelected() pairs button i
// with entry i. The labels hold UTF-8 text and the icons plain ASCII, hence the two different
// decodings in the constructor.
constexpr std::array kStyleToggles{StyleToggle{"bold", "format_bold", "粗体"},
                                   StyleToggle{"italic", "format_italic", "斜体"},
                                   StyleToggle{"underline", "format_underlined", "下划线"},
                                   StyleToggle{"strike", "strikethrough_s", "删除线"}};

// Only a boolean true counts; a missing attribute, a null or a value of another type reads as not
// set.
bool carries(const rt::Json& attributes, const char* attribute) {
    const auto it = attributes.find(attribute);
    return it != attributes.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

CompactFormatToolbar::CompactFormatToolbar(Inputs inputs, QWidget* parent) : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("compact-format-toolbar"));
    auto* row = new content::toolbar::WrappingRunLayout(this, 4, 4);
    row->setContentsMargins(0, 0, 0, 0);
    row->setRunAlignment(Qt::AlignLeft);
    for (const auto& toggle : kStyleToggles) {
        auto* button = new content::toolbar::ToolbarIconButton(QString::fromLatin1(toggle.icon),
                                                               QString::fromUtf8(toggle.label), this);
        // The lambda keeps the bare pointer, which stays valid because it points to a string
        // literal.
        const char* attribute = toggle.attribute;
        connect(button, &ui::Button::clicked, this, [this, attribute] { toggleStyle(attribute); });
        row->addWidget(button);
        toggles_.push_back(button);
    }
    clear_ = new content::toolbar::ToolbarIconButton(QStringLiteral("format_clear"), QStringLiteral("清除行内样式"), this);
    connect(clear_, &ui::Button::clicked, this, [this] { clearInlineStyles(); });
    row->addWidget(clear_);
    formula_ = new ui::Button(QStringLiteral("插入公式"), ui::ButtonVariant::ghost, this);
    formula_->setObjectName(QStringLiteral("compact-format-formula"));
    formula_->setLeadingIcon(QStringLiteral("functions"));
    connect(formula_, &ui::Button::clicked, this, [this] {
        runBeforeAction();
        if (inputs_.insertFormula) inputs_.insertFormula();
    });
    row->addWidget(formula_);
    // Without an editor there is no palette and no listener, so symbolButton() returns null; the
    // other buttons are still built.
    if (inputs_.editor) {
        const auto before = [this] { runBeforeAction(); };
        symbol_ = new content::formulas::SymbolInsertButton(
            inputs_.editor->controller(),
            {.iconOnly = false, .onDismissed = {}, .beforeAction = before, .onOpenChanged = inputs_.onPopoverChanged},
            this);
        row->addWidget(symbol_);
        // The subscription is kept in a member so that the listener, which captures `this`, lasts
        // no longer than the toolbar.
        changes_ = inputs_.editor->controller()->addListener([this](const rt::ControllerChange&) { refreshSelected(); });
    }
    refreshSelected();
}

// The row wraps, so its height depends on the width; the layout's answer is passed on for a parent
// layout to use.
int CompactFormatToolbar::heightForWidth(int width) const { return layout()->heightForWidth(width); }

void CompactFormatToolbar::mousePressEvent(QMouseEvent* event) {
    // A press on the bar between its buttons still makes the field the active one.
    runBeforeAction();
    QWidget::mousePressEvent(event);
}

void CompactFormatToolbar::runBeforeAction() const {
    if (inputs_.beforeAction) inputs_.beforeAction();
}

// Reads the state at the moment of the click, after the host's action has run, because that action
// may change which field is active.
void CompactFormatToolbar::toggleStyle(const char* attribute) {
    runBeforeAction();
    if (!inputs_.editor) return;
    const bool on = carries(inputs_.editor->attributesAtSelection(), attribute);
    // A null value removes the attribute. Bold text gets {"bold": null} and loses it; otherwise
    // {"bold": true} is applied to the selection.
    inputs_.editor->formatSelection(rt::Json{{attribute, on ? rt::Json() : rt::Json(true)}});
    refreshSelected();
}

void CompactFormatToolbar::clearInlineStyles() {
    runBeforeAction();
    if (!inputs_.editor) return;
    rt::Json cleared = rt::Json::object();
    // One change carries a null for each of the four toggles, so the styles go together in a
    // single format call; other attributes, which are not named, are left alone.
    for (const auto& toggle : kStyleToggles) cleared[toggle.attribute] = rt::Json();
    inputs_.editor->formatSelection(cleared);
    refreshSelected();
}

void CompactFormatToolbar::refreshSelected() {
    // With the editor gone the empty object makes every toggle show as unselected.
    const auto attributes = inputs_.editor ? inputs_.editor->attributesAtSelection() : rt::Json::object();
    for (std::size_t i = 0; i < toggles_.size(); ++i)
        toggles_[i]->setVariant(carries(attributes, kStyleToggles[i].attribute) ? ui::ButtonVariant::primary
                                                                               : ui::ButtonVariant::ghost);
}

}  // namespace node_editor::fields
