#pragma once

#include "content/toolbar/editor_font_options.h"
#include "platform/json/json.h"
#include "platform/state/subscription.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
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
    [[nodiscard]] platform::ui::Popover* linkPopover() const { return linkPopover_; }
    [[nodiscard]] LinkEditorPanel* linkEditor() const { return linkEditor_; }
    [[nodiscard]] platform::ui::Popover* findPopover() const { return findPopover_; }
    [[nodiscard]] EditorFindBar* findBar() const { return findBar_; }

    // Reads the states again (the host's editor changed outside).
    void refresh();

private:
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
    platform::ui::Popover* addPopover(QList<QWidget*>& group, const QString& icon, const QString& name,
                                      QWidget* panel, std::function<void()> beforeOpen);
    void format(const platform::json::Json& attributes);

    QPointer<platform::richtext::RichTextEditor> editor_;
    QWidget* owner_;
    QList<QList<QWidget*>> groups_;
    std::vector<Toggle> toggles_;
    std::vector<std::function<void(const platform::json::Json&)>> labelRefreshers_;
    platform::ui::Button* undo_ = nullptr;
    platform::ui::Button* redo_ = nullptr;
    platform::ui::Popover* linkPopover_ = nullptr;
    LinkEditorPanel* linkEditor_ = nullptr;
    platform::ui::Popover* findPopover_ = nullptr;
    EditorFindBar* findBar_ = nullptr;
    platform::state::Subscription controllerSubscription_;
    platform::state::Subscription historySubscription_;
};

}  // namespace content::toolbar
