#pragma once

#include "content/toolbar/editor_font_options.h"
#include "platform/json/json.h"
#include "platform/state/subscription.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace platform::richtext {
class RichTextEditor;
}
namespace platform::ui {
class Button;
class Popover;
}  // namespace platform::ui

namespace content::toolbar {

class LinkEditorPanel;
class EditorFindBar;

// Toolbar buttons are 38 × 38.
inline constexpr int kToolbarButtonSize = 38;

// The line heights and headings the menus offer (a null value is the
// default: the attribute removed).
struct FormatMenuItem {
    QString label;
    platform::json::Json value;
};
[[nodiscard]] const std::vector<FormatMenuItem>& lineHeightItems();
[[nodiscard]] const std::vector<FormatMenuItem>& headingItems();

// The inline attributes "清除格式" removes.
[[nodiscard]] const QStringList& clearableInlineAttributes();

// The standard formatting buttons of the rich toolbar, in their groups:
// history, font and character formats, alignment, line height and headings,
// lists and code block, quote and indent, link and search. Every button acts
// through the editor's formatting and history operations; active states are
// read from the attributes at the selection after each change. The buttons
// never take the keyboard focus, so the editor keeps its caret.
class RichFormattingRow : public QObject {
    Q_OBJECT

public:
    RichFormattingRow(platform::richtext::RichTextEditor* editor, EditorFontOptions fontSizes,
                      EditorFontOptions fontFamilies, QWidget* owner);

    // The buttons of each group, in order.
    [[nodiscard]] const QList<QList<QWidget*>>& groups() const { return groups_; }
    // A button by its accessible name ("加粗", "撤销" ...), for tests and hosts.
    [[nodiscard]] platform::ui::Button* button(const QString& name) const;
    // The popovers are made on first use: a toolbar is built on every focus
    // change, and most of its menus and panels are never opened.
    [[nodiscard]] platform::ui::Popover* linkPopover();
    [[nodiscard]] LinkEditorPanel* linkEditor();
    [[nodiscard]] platform::ui::Popover* findPopover();
    [[nodiscard]] EditorFindBar* findBar();

    // Reads the states again (the host's editor changed outside).
    void refresh();

private:
    // A popover and the panel it shows, made when first opened.
    struct LazyPopover {
        platform::ui::Button* anchor = nullptr;
        std::function<QWidget*()> makePanel;
        platform::ui::Popover* popover = nullptr;
    };

    struct Toggle {
        platform::ui::Button* button;
        std::function<bool(const platform::json::Json&)> isActive;
    };

    platform::ui::Button* addToggle(QList<QWidget*>& group, const QString& icon, const QString& name,
                                    std::function<bool(const platform::json::Json&)> isActive,
                                    std::function<void(const platform::json::Json&)> act);
    platform::ui::Button* addCommand(QList<QWidget*>& group, const QString& icon, const QString& name,
                                     std::function<void()> act);
    platform::ui::Button* addMenu(QList<QWidget*>& group, const QString& name, std::vector<FormatMenuItem> items,
                                  const char* attribute, std::function<QString(const platform::json::Json&)> shown);
    LazyPopover* addPopover(QList<QWidget*>& group, const QString& icon, const QString& name,
                            std::function<QWidget*()> makePanel, std::function<void()> beforeOpen);
    platform::ui::Popover* ensure(LazyPopover& lazy);
    void format(const platform::json::Json& attributes);

    QPointer<platform::richtext::RichTextEditor> editor_;
    QWidget* owner_;
    QList<QList<QWidget*>> groups_;
    std::vector<Toggle> toggles_;
    std::vector<std::function<void(const platform::json::Json&)>> labelRefreshers_;
    platform::ui::Button* undo_ = nullptr;
    platform::ui::Button* redo_ = nullptr;
    std::vector<std::unique_ptr<LazyPopover>> popovers_;
    LazyPopover* link_ = nullptr;
    LinkEditorPanel* linkEditor_ = nullptr;
    LazyPopover* find_ = nullptr;
    EditorFindBar* findBar_ = nullptr;
    platform::state::Subscription controllerSubscription_;
    platform::state::Subscription historySubscription_;
};

}  // namespace content::toolbar
