/*
 * Gives a rich-text controller a button that opens a symbol palette and writes the picked symbol
 * into the document. A click, a pick and a press outside all pass through setOpen, which keeps the
 * one open flag and reports only real changes of it. The popover is built at the first opening and
 * then reused; its close signal is checked against the flag to tell a dismissal by the user from a
 * close by code.
 */
#include "content/formulas/symbol_insert_button.h"

#include "content/formulas/symbol_palette_panel.h"
#include "content/toolbar/toolbar_icon_button.h"
#include "platform/richtext/delta.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/ui/popover.h"

#include <QHBoxLayout>

#include <algorithm>

namespace content::formulas {

namespace {
const QString kSymbolIcon = QStringLiteral("emoji_symbols");
constexpr int kPopoverGap = 8;
constexpr int kMargin = 2;
}  // namespace

void insertSymbolAtSelection(platform::richtext::RichTextController& controller, const QString& symbol) {
    if (controller.isDisposed() || controller.isReadOnly() || symbol.isEmpty()) return;
    // The document's final line break must stay last, so no position may lie after it. With length
    // 6 the limit is 5; a selection from base 9 to extent 2 becomes 5 and 2, is swapped, and
    // replaces the 3 characters from 2 on.
    const qint64 last = std::max<qint64>(controller.length() - 1, 0);
    const auto selection = controller.selection();
    qint64 start = last;
    qint64 end = last;
    if (selection.isValid()) {
        start = std::clamp<qint64>(selection.base, 0, last);
        end = std::clamp<qint64>(selection.extent, 0, last);
        if (end < start) std::swap(start, end);
    }
    // The caret moves by the symbol's length in UTF-16 units, the unit QString counts in.
    controller.replace(start, end - start, platform::richtext::Delta().insert(symbol),
                       platform::richtext::Selection::collapsed(start + symbol.size()));
}

SymbolInsertButton::SymbolInsertButton(std::shared_ptr<platform::richtext::RichTextController> controller,
                                       Options options, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)), options_(std::move(options)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    if (options_.iconOnly) {
        button_ = new content::toolbar::ToolbarIconButton(kSymbolIcon, QStringLiteral("插入符号"), this);
    } else {
        button_ = new platform::ui::Button(QStringLiteral("符号"), platform::ui::ButtonVariant::ghost, this);
        button_->setLeadingIcon(kSymbolIcon);
        button_->setIconPixelSize(18);
    }
    row->addWidget(button_);
    connect(button_, &QAbstractButton::clicked, this, &SymbolInsertButton::toggle);
    refreshEnabled();
}

platform::ui::Popover* SymbolInsertButton::popover() {
    if (popover_) return popover_;
    auto* self = this;
    auto* palette = new SymbolPalettePanel([self](const QString& symbol) { self->pick(symbol); });
    popover_ = new platform::ui::Popover(button_, palette);
    popover_->setPlacement(platform::ui::PopoverPlacement::belowCenter);
    popover_->setGap(kPopoverGap);
    // The button is the context object of this connection, so Qt drops it when the button is
    // destroyed and the captured pointer is not used afterwards.
    connect(popover_->controller(), &platform::ui::PopoverController::openChanged, self, [self](bool open) {
        if (open || !self->open_) return;
        // Closed by a press outside, not by the button or a pick.
        self->setOpen(false);
        if (!self->closingByCode_ && self->options_.onDismissed) self->options_.onDismissed();
    });
    return popover_;
}

SymbolInsertButton::~SymbolInsertButton() {
    // A button destroyed while closed reports nothing, since its last change was already reported.
    // The flag is cleared before the callback so that isOpen is already false when the callback
    // runs.
    if (!open_) return;
    open_ = false;
    if (options_.onOpenChanged) options_.onOpenChanged(false);
}

void SymbolInsertButton::refreshEnabled() { button_->setEnabled(!controller_->isReadOnly() && !controller_->isDisposed()); }

void SymbolInsertButton::toggle() {
    // Runs before both opening and closing, ahead of any change to the flag.
    if (options_.beforeAction) options_.beforeAction();
    if (open_) {
        close();
        return;
    }
    setOpen(true);
    popover()->controller()->show();
}

void SymbolInsertButton::close() {
    closingByCode_ = true;
    // The flag drops before the popover hides, so the openChanged handler finds it already false
    // and does not report a dismissal.
    setOpen(false);
    if (popover_) popover_->controller()->hide();
    closingByCode_ = false;
}

void SymbolInsertButton::setOpen(bool open) {
    if (open == open_) return;
    open_ = open;
    if (options_.onOpenChanged) options_.onOpenChanged(open);
}

void SymbolInsertButton::pick(const QString& symbol) {
    if (options_.beforeAction) options_.beforeAction();
    // The insertion comes before the close, so callbacks run by closing already see the changed
    // document.
    insertSymbolAtSelection(*controller_, symbol);
    close();
}

}  // namespace content::formulas
