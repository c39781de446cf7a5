#pragma once

#include "platform/ui/themed.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace platform::richtext {
class RichTextEditor;
}
namespace platform::ui {
class Label;
class TextField;
}  // namespace platform::ui

namespace content::toolbar {

// Where a text occurs in a document's plain text, ignoring case: the start
// offsets, in order, never overlapping. Offsets are the editor's (each embed
// one character), so a match selects exactly its text.
[[nodiscard]] std::vector<qint64> findMatches(const QString& documentText, const QString& needle);

// The toolbar's find bar over one editor: a field, the count "n / m" (or
// "无结果"), and previous and next, which select the match in the editor and
// scroll to it. Typing jumps to the first match at or after the caret.
class EditorFindBar : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit EditorFindBar(platform::richtext::RichTextEditor* editor, QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::TextField* field() const { return field_; }
    [[nodiscard]] QString countText() const;
    void next();
    void previous();

private:
    void search();
    void select(int index);

    QPointer<platform::richtext::RichTextEditor> editor_;
    platform::ui::TextField* field_;
    platform::ui::Label* count_;
    std::vector<qint64> matches_;
    int current_ = -1;
};

}  // namespace content::toolbar
