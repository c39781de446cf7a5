/*
 * Builds the buttons, menus and popovers that act on an editor's selection and keeps their look in
 * step with it. Toggles, menus and the colour and link panels pass JSON attributes to format,
 * where null turns an attribute off. Listeners on the controller and the history call refresh,
 * which reads the attributes at the selection and updates toggles, menu labels and the undo and
 * redo buttons. Popover panels are made on first use through ensure, and making them also sets the
 * panel pointers that the accessors return.
 */
#include "content/toolbar/rich_formatting_row.h"

#include "content/toolbar/colour_swatch_panel.h"
#include "content/toolbar/editor_find_bar.h"
#include "content/toolbar/link_editor_panel.h"
#include "content/toolbar/toolbar_icon_button.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/richtext/rich_text_history.h"
#include "platform/ui/popover.h"
#include "platform/ui/text_field.h"

#include <QTimer>

#include <tuple>

namespace content::toolbar {

using platform::json::Json;

namespace {

// Numbers become text, so 14 gives "14" and can be compared with an option's string value. An
// absent key, null or another type gives an empty string.
QString textAt(const Json& attributes, const char* key) {
    const auto it = attributes.find(key);
    if (it == attributes.end()) return {};
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    if (it->is_number()) return QString::number(it->get<double>());
    return {};
}

// Absent, null and false count as off; every other value counts as on, including strings and
// numbers.
bool isOn(const Json& attributes, const char* key) {
    const auto it = attributes.find(key);
    return it != attributes.end() && !it->is_null() && !(it->is_boolean() && !it->get<bool>());
}

// An absent or non-integer indent counts as level 0.
int indentAt(const Json& attributes) {
    const auto it = attributes.find("indent");
    return it != attributes.end() && it->is_number_integer() ? int(it->get<qint64>()) : 0;
}

void setSquare(platform::ui::Button* button) {
    button->setFixedSize(kToolbarButtonSize, kToolbarButtonSize);
    // A click must not take keyboard focus from the editor whose selection is being formatted.
    button->setFocusPolicy(Qt::NoFocus);
}

}  // namespace

// The null entry removes the attribute, which is how the default height is expressed. The list is
// built once, so the returned reference stays valid.
const std::vector<FormatMenuItem>& lineHeightItems() {
    static const std::vector<FormatMenuItem> items{
        {QStringLiteral("默认行高"), nullptr}, {QStringLiteral("1.0"), 1.0}, {QStringLiteral("1.15"), 1.15},
        {QStringLiteral("1.5"), 1.5},        {QStringLiteral("2.0"), 2.0},
    };
    return items;
}

// The levels are integers because the heading label accepts only an integer header; body text is
// the absence of the attribute.
const std::vector<FormatMenuItem>& headingItems() {
    static const std::vector<FormatMenuItem> items{
        {QStringLiteral("正文"), nullptr}, {QStringLiteral("标题 1"), 1}, {QStringLiteral("标题 2"), 2},
        {QStringLiteral("标题 3"), 3},
    };
    return items;
}

// Holds character formats and the link, but no paragraph keys such as align, list or header, so
// clearing formats leaves the paragraph layout alone.
const QStringList& clearableInlineAttributes() {
    static const QStringList keys{QStringLiteral("bold"),  QStringLiteral("italic"),     QStringLiteral("underline"),
                                  QStringLiteral("strike"), QStringLiteral("code"),      QStringLiteral("script"),
                                  QStringLiteral("small"), QStringLiteral("color"),      QStringLiteral("background"),
                                  QStringLiteral("font"),  QStringLiteral("size"),       QStringLiteral("link")};
    return keys;
}

// The order of the groups here is their order in groups_. The editor may be null: the
// subscriptions are then skipped, and toggles and commands do nothing when clicked.
RichFormattingRow::RichFormattingRow(platform::richtext::RichTextEditor* editor, EditorFontOptions fontSizes,
                                     EditorFontOptions fontFamilies, QWidget* owner)
    : QObject(owner), editor_(editor), owner_(owner) {
    // The new value is chosen from the attributes at the moment of the click, not from the
    // button's look: bold on sends null, bold off sends true. Only the pointer to the key is
    // captured, so keys must outlive the row, as string literals do.
    auto toggleKey = [this](const char* key) {
        return [this, key](const Json& at) { format(Json{{key, isOn(at, key) ? Json(nullptr) : Json(true)}}); };
    };
    // Sends null when the attribute already has exactly this value, otherwise the value. Subscript
    // and superscript share the key script, so choosing "super" over "sub" replaces it in one
    // step.
    auto valueToggle = [this](const char* key, Json value) {
        return [this, key, value](const Json& at) {
            const auto it = at.find(key);
            format(Json{{key, it != at.end() && *it == value ? Json(nullptr) : value}});
        };
    };
    // The active test that pairs with valueToggle: the button lights only for its own value, not
    // for any value under the key.
    auto hasValue = [](const char* key, Json value) {
        return [key, value](const Json& at) {
            const auto it = at.find(key);
            return it != at.end() && *it == value;
        };
    };
    auto on = [](const char* key) { return [key](const Json& at) { return isOn(at, key); }; };

    // History, fonts and character formats.
    QList<QWidget*> characters;
    undo_ = addCommand(characters, QStringLiteral("undo"), QStringLiteral("撤销"), [this] { editor_->undo(); });
    redo_ = addCommand(characters, QStringLiteral("redo"), QStringLiteral("重做"), [this] { editor_->redo(); });
    // A default option is stored as null, so picking it removes the attribute instead of writing a
    // font name.
    std::vector<FormatMenuItem> families;
    for (const auto& option : fontFamilies)
        families.push_back({option.label, isDefaultFontValue(option.value) ? Json(nullptr) : Json(option.value.toStdString())});
    // The option list is captured by value because this label function outlives the constructor. A
    // font that is not among the options shows the default label.
    addMenu(characters, QStringLiteral("字体"), families, "font", [fontFamilies](const Json& at) {
        const QString value = textAt(at, "font");
        for (const auto& option : fontFamilies)
            if (option.value == value) return option.label;
        return QStringLiteral("默认");
    });
    std::vector<FormatMenuItem> sizes;
    for (const auto& option : fontSizes)
        sizes.push_back({option.label, isDefaultFontValue(option.value) ? Json(nullptr) : Json(option.value.toStdString())});
    addMenu(characters, QStringLiteral("字号"), sizes, "size", [fontSizes](const Json& at) {
        const QString value = textAt(at, "size");
        // Without a size the lookup is skipped, so an option whose value is empty cannot supply
        // the label. A numeric size of 14 matches an option valued "14" through textAt.
        if (!value.isEmpty()) {
            for (const auto& option : fontSizes)
                if (option.value == value) return option.label;
        }
        return QStringLiteral("正文");
    });
    addToggle(characters, QStringLiteral("format_bold"), QStringLiteral("加粗"), on("bold"), toggleKey("bold"));
    addToggle(characters, QStringLiteral("format_italic"), QStringLiteral("斜体"), on("italic"), toggleKey("italic"));
    addToggle(characters, QStringLiteral("format_underlined"), QStringLiteral("下划线"), on("underline"),
              toggleKey("underline"));
    addToggle(characters, QStringLiteral("strikethrough_s"), QStringLiteral("删除线"), on("strike"), toggleKey("strike"));
    addToggle(characters, QStringLiteral("code"), QStringLiteral("行内代码"), on("code"), toggleKey("code"));
    addToggle(characters, QStringLiteral("subscript"), QStringLiteral("下标"), hasValue("script", "sub"),
              valueToggle("script", "sub"));
    addToggle(characters, QStringLiteral("superscript"), QStringLiteral("上标"), hasValue("script", "super"),
              valueToggle("script", "super"));
    addToggle(characters, QStringLiteral("text_fields"), QStringLiteral("小号文字"), on("small"), toggleKey("small"));
    // Both colours share one construction and differ in icon, name and key. The names hold Chinese
    // text and so need fromUtf8, while the icon names are plain ASCII.
    for (const auto& [icon, name, key] : {std::tuple{"format_color_text", "文字颜色", "color"},
                                          std::tuple{"format_color_fill", "背景颜色", "background"}}) {
        addPopover(
            characters, QString::fromLatin1(icon), QString::fromUtf8(name),
            [this, key = key] {
                return new ColourSwatchPanel([this, key](std::optional<QString> colour) {
                    // No colour from the panel becomes null and removes the attribute.
                    format(Json{{key, colour ? Json(colour->toStdString()) : Json(nullptr)}});
                });
            },
            {});
    }
    addCommand(characters, QStringLiteral("format_clear"), QStringLiteral("清除格式"), [this] {
        // All keys go into one object, so the selection is formatted once and refreshed once, not
        // key by key.
        Json cleared = Json::object();
        for (const auto& key : clearableInlineAttributes()) cleared[key.toStdString()] = nullptr;
        format(cleared);
    });
    groups_.append(characters);

    QList<QWidget*> alignment;
    // Left is the absence of align, so the button lights when nothing is stored and clicking it
    // sends null.
    addToggle(alignment, QStringLiteral("format_align_left"), QStringLiteral("左对齐"),
              [](const Json& at) { return textAt(at, "align").isEmpty(); },
              [this](const Json&) { format(Json{{"align", nullptr}}); });
    const std::pair<const char*, const char*> aligns[] = {{"center", "居中"}, {"right", "右对齐"}, {"justify", "两端对齐"}};
    for (const auto& [value, name] : aligns) {
        // These set their value and do not toggle: clicking an active centre button keeps the text
        // centred, and only the left button removes the alignment.
        addToggle(alignment, QStringLiteral("format_align_") + QLatin1String(value), QString::fromUtf8(name),
                  hasValue("align", value), [this, value = value](const Json&) { format(Json{{"align", value}}); });
    }
    groups_.append(alignment);

    QList<QWidget*> lines;
    // The label is formatted from the stored number, so 1.15 shows as "1.15" and 2.0 as "2".
    // Without a number it shows the menu's name.
    addMenu(lines, QStringLiteral("行高"), lineHeightItems(), "line-height", [](const Json& at) {
        const auto it = at.find("line-height");
        return it != at.end() && it->is_number() ? QString::number(it->get<double>()) : QStringLiteral("行高");
    });
    // A header of 2 shows as heading 2; an absent or non-integer value shows as body text.
    addMenu(lines, QStringLiteral("标题"), headingItems(), "header", [](const Json& at) {
        const auto it = at.find("header");
        return it != at.end() && it->is_number_integer() ? QStringLiteral("标题 %1").arg(it->get<qint64>())
                                                         : QStringLiteral("正文");
    });
    groups_.append(lines);

    QList<QWidget*> lists;
    addToggle(lists, QStringLiteral("format_list_numbered"), QStringLiteral("编号列表"), hasValue("list", "ordered"),
              valueToggle("list", "ordered"));
    addToggle(lists, QStringLiteral("format_list_bulleted"), QStringLiteral("项目符号列表"), hasValue("list", "bullet"),
              valueToggle("list", "bullet"));
    // A checklist line has one of two values, checked or unchecked, so hasValue and valueToggle,
    // which know a single value, do not fit.
    addToggle(lists, QStringLiteral("check_box"), QStringLiteral("清单"),
              [](const Json& at) {
                  const QString list = textAt(at, "list");
                  return list == QLatin1String("checked") || list == QLatin1String("unchecked");
              },
              [this](const Json& at) {
                  const QString list = textAt(at, "list");
                  const bool checklist = list == QLatin1String("checked") || list == QLatin1String("unchecked");
                  // Either checklist value is removed by the click. From a numbered, bulleted or
                  // plain line the result is "unchecked", since all lists share the key list.
                  format(Json{{"list", checklist ? Json(nullptr) : Json("unchecked")}});
              });
    addToggle(lists, QStringLiteral("data_object"), QStringLiteral("代码块"), on("code-block"), toggleKey("code-block"));
    groups_.append(lists);

    QList<QWidget*> blocks;
    addToggle(blocks, QStringLiteral("format_quote"), QStringLiteral("引用"), on("blockquote"), toggleKey("blockquote"));
    addCommand(blocks, QStringLiteral("format_indent_increase"), QStringLiteral("增加缩进"), [this] {
        // Level 8 is the ceiling: 3 becomes 4, while 8 gives 9 and is held at 8.
        format(Json{{"indent", std::min(indentAt(editor_->attributesAtSelection()) + 1, 8)}});
    });
    addCommand(blocks, QStringLiteral("format_indent_decrease"), QStringLiteral("减少缩进"), [this] {
        const int indent = indentAt(editor_->attributesAtSelection()) - 1;
        // Level 0 is stored as no attribute: 2 becomes 1, while 1 and an absent indent both become
        // null.
        format(Json{{"indent", indent > 0 ? Json(indent) : Json(nullptr)}});
    });
    groups_.append(blocks);

    QList<QWidget*> links;
    // The panel's callback uses link_, which is assigned only when addPopover returns. That works
    // because the panel is made later, at the first click or accessor call.
    link_ = addPopover(
        links, QStringLiteral("link"), QStringLiteral("链接"),
        [this] {
            linkEditor_ = new LinkEditorPanel([this](std::optional<QString> address) {
                format(Json{{"link", address ? Json(address->toStdString()) : Json(nullptr)}});
                // ensure has stored the popover by the time the panel can report an address, so it
                // can be closed from here.
                link_->popover->controller()->hide();
            });
            // The assignment above is what linkEditor() relies on to reach the panel.
            return linkEditor_;
        },
        [this] { linkEditor_->setAddress(textAt(editor_->attributesAtSelection(), "link")); });
    find_ = addPopover(
        links, QStringLiteral("search"), QStringLiteral("查找"),
        [this] {
            findBar_ = new EditorFindBar(editor_);
            return findBar_;
        },
        [this] {
            // The focus waits for the next turn of the event loop, because this runs before the
            // popover is toggled open. With the field as the timer's context, the call is dropped
            // if the field is destroyed first.
            QTimer::singleShot(0, findBar_->field(), [field = findBar_->field()] { field->lineEdit()->setFocus(); });
        });
    groups_.append(links);

    // Subscribed last, since refresh uses undo_, redo_ and the toggles built above. The results of
    // addListener are kept in members for the life of the row.
    if (editor_) {
        controllerSubscription_ = editor_->controller()->addListener([this](const auto&) { refresh(); });
        historySubscription_ = editor_->history().addListener([this] { refresh(); });
    }
    // Gives the buttons and menu labels their first state without waiting for a change in the
    // editor.
    refresh();
}

// Searches by accessible name, not by visible text, because menu buttons change their text with
// the selection. Gives nullptr when no button has the name.
platform::ui::Button* RichFormattingRow::button(const QString& name) const {
    for (const auto& group : groups_)
        for (auto* widget : group)
            if (auto* button = qobject_cast<platform::ui::Button*>(widget); button && button->accessibleName() == name)
                return button;
    return nullptr;
}

void RichFormattingRow::refresh() {
    if (!editor_) return;
    // Read once, so that all toggles and labels describe the same state.
    const Json at = editor_->attributesAtSelection();
    for (const auto& toggle : toggles_)
        toggle.button->setVariant(toggle.isActive(at) ? platform::ui::ButtonVariant::primary
                                                      : platform::ui::ButtonVariant::ghost);
    for (const auto& refreshLabel : labelRefreshers_) refreshLabel(at);
    // In a read-only editor undo and redo stay disabled even when the history has steps.
    const bool editable = !editor_->controller()->isReadOnly();
    undo_->setEnabled(editable && editor_->history().canUndo());
    redo_->setEnabled(editable && editor_->history().canRedo());
}

// The common path for attribute changes. It refreshes at once, so the buttons match the new
// formats when it returns.
void RichFormattingRow::format(const Json& attributes) {
    if (!editor_) return;
    editor_->formatSelection(attributes);
    refresh();
}

platform::ui::Button* RichFormattingRow::addToggle(QList<QWidget*>& group, const QString& icon, const QString& name,
                                                   std::function<bool(const Json&)> isActive,
                                                   std::function<void(const Json&)> act) {
    // The empty action keeps addCommand from connecting a click handler, so the one below is the
    // only one.
    auto* button = addCommand(group, icon, name, {});
    connect(button, &QAbstractButton::clicked, this, [this, act = std::move(act)] {
        // Attributes are read at the click, so act decides on the current selection and not on the
        // last refresh.
        if (editor_) act(editor_->attributesAtSelection());
    });
    // refresh walks this list and shows the button as primary while isActive holds.
    toggles_.push_back({button, std::move(isActive)});
    return button;
}

// The shared base of commands, toggles and popover anchors. It gives the button its size and focus
// rule and adds it to the group.
platform::ui::Button* RichFormattingRow::addCommand(QList<QWidget*>& group, const QString& icon, const QString& name,
                                                    std::function<void()> act) {
    auto* button = new ToolbarIconButton(icon, name, owner_);
    setSquare(button);
    if (act) {
        connect(button, &QAbstractButton::clicked, this, [this, act = std::move(act)] {
            // The editor is checked at each click, so actions may use editor_ without a check of
            // their own.
            if (editor_) act();
        });
    }
    group.append(button);
    return button;
}

platform::ui::Button* RichFormattingRow::addMenu(QList<QWidget*>& group, const QString& name,
                                                 std::vector<FormatMenuItem> items, const char* attribute,
                                                 std::function<QString(const Json&)> shown) {
    auto* button = new platform::ui::Button(name, platform::ui::ButtonVariant::ghost, owner_);
    // Set apart from the text, which refresh replaces with the current value; button() can still
    // find the menu by this name.
    button->setAccessibleName(name);
    button->setTrailingIcon(QStringLiteral("arrow_drop_down"));
    button->setFixedHeight(kToolbarButtonSize);
    button->setFocusPolicy(Qt::NoFocus);
    // The menu is made on its first opening.
    connect(button, &QAbstractButton::clicked, this,
            [this, button, items = std::move(items), attribute, menu = static_cast<platform::ui::PopoverMenu*>(nullptr)]() mutable {
                // menu is part of the lambda's own state, which is why the lambda is mutable: the
                // first click builds it and later clicks reuse it.
                if (!menu) {
                    std::vector<platform::ui::PopoverMenuItem> entries;
                    for (const auto& item : items)
                        entries.push_back(
                            {item.label, {}, [this, attribute, value = item.value] { format(Json{{attribute, value}}); }});
                    menu = new platform::ui::PopoverMenu(button, std::move(entries));
                }
                menu->controller()->toggle();
            });
    // Called by refresh with the attributes at the selection, so the button shows the current
    // choice.
    labelRefreshers_.push_back([button, shown = std::move(shown)](const Json& at) { button->setText(shown(at)); });
    group.append(button);
    return button;
}

// Creates the anchor button now and leaves the panel for later. beforeOpen may be empty, as it is
// for the colour popovers.
RichFormattingRow::LazyPopover* RichFormattingRow::addPopover(QList<QWidget*>& group, const QString& icon,
                                                              const QString& name, std::function<QWidget*()> makePanel,
                                                              std::function<void()> beforeOpen) {
    auto lazy = std::make_unique<LazyPopover>();
    lazy->anchor = addCommand(group, icon, name, {});
    lazy->makePanel = std::move(makePanel);
    // The entry lives on the heap, so this pointer stays valid when popovers_ takes ownership and
    // grows. link_ and find_ keep such pointers.
    LazyPopover* raw = lazy.get();
    popovers_.push_back(std::move(lazy));
    connect(raw->anchor, &QAbstractButton::clicked, this, [this, raw, beforeOpen = std::move(beforeOpen)] {
        auto* popover = ensure(*raw);
        // ensure comes first because beforeOpen uses the panel it makes. The hook is skipped when
        // the click is about to close the popover.
        if (!popover->controller()->isOpen() && beforeOpen) beforeOpen();
        popover->controller()->toggle();
    });
    return raw;
}

// Makes the panel and its popover at most once per entry. makePanel may also set linkEditor_ or
// findBar_, so those are valid only after this has run.
platform::ui::Popover* RichFormattingRow::ensure(LazyPopover& lazy) {
    if (!lazy.popover) {
        lazy.popover = new platform::ui::Popover(lazy.anchor, lazy.makePanel());
        lazy.popover->setGap(6);
    }
    return lazy.popover;
}

// Makes the popover if needed but does not open it, so it can be had before any click.
platform::ui::Popover* RichFormattingRow::linkPopover() { return ensure(*link_); }

LinkEditorPanel* RichFormattingRow::linkEditor() {
    // Must run before the return, since linkEditor_ is set while the panel is being made.
    ensure(*link_);
    return linkEditor_;
}

platform::ui::Popover* RichFormattingRow::findPopover() { return ensure(*find_); }

EditorFindBar* RichFormattingRow::findBar() {
    // As with the link panel, findBar_ is set by this call when the popover has not been used yet.
    ensure(*find_);
    return findBar_;
}

}  // namespace content::toolbar
