/*
 * Searches an editor's plain text and steps through the hits by selecting them in the editor.
 * Typing runs a search, which rebuilds the list of offsets and picks a starting hit; Enter and the
 * arrow buttons then move through that list with wrap-around. The editor is held by a QPointer, so
 * search and select can test whether it still exists.
 */
#include "content/toolbar/editor_find_bar.h"

#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/button.h"
#include "platform/ui/kit_texts.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"

#include <QHBoxLayout>

namespace content::toolbar {

std::vector<qint64> findMatches(const QString& documentText, const QString& needle) {
    std::vector<qint64> matches;
    // An empty needle matches without moving the start position forward, so the loop below would
    // never end.
    if (needle.isEmpty()) return matches;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = documentText.indexOf(needle, from, Qt::CaseInsensitive);
        if (at < 0) break;
        matches.push_back(at);
        // Continuing after the whole hit keeps matches apart: "aa" in "aaaa" gives 0 and 2, not 1.
        from = at + needle.size();
    }
    return matches;
}

EditorFindBar::EditorFindBar(platform::richtext::RichTextEditor* editor, QWidget* parent)
    : Themed<QWidget>(parent), editor_(editor) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(6);
    field_ = new platform::ui::TextField;
    field_->setPlaceholderText(QStringLiteral("查找"));
    field_->setLeadingIcon(QStringLiteral("search"));
    field_->setMinimumWidth(220);
    row->addWidget(field_);
    count_ = new platform::ui::Label(QString(), platform::ui::TextRole::small, platform::ui::ColorRole::mutedForeground);
    count_->setMinimumWidth(48);
    row->addWidget(count_);
    auto* previousButton = platform::ui::Button::iconButton(QStringLiteral("keyboard_arrow_up"));
    auto* nextButton = platform::ui::Button::iconButton(QStringLiteral("keyboard_arrow_down"));
    previousButton->setAccessibleName(QStringLiteral("上一个"));
    nextButton->setAccessibleName(QStringLiteral("下一个"));
    row->addWidget(previousButton);
    row->addWidget(nextButton);
    connect(field_, &platform::ui::TextField::textChanged, this, &EditorFindBar::search);
    connect(field_, &platform::ui::TextField::returnPressed, this, &EditorFindBar::next);
    connect(previousButton, &QAbstractButton::clicked, this, &EditorFindBar::previous);
    connect(nextButton, &QAbstractButton::clicked, this, &EditorFindBar::next);
}

QString EditorFindBar::countText() const { return count_->text(); }

void EditorFindBar::search() {
    // Old hits are dropped before any early return, which leaves next and previous with nothing to
    // do until a search succeeds.
    matches_.clear();
    current_ = -1;
    if (!editor_) return;
    const QString needle = field_->text();
    matches_ = findMatches(editor_->document()->toPlainText(), needle);
    if (needle.isEmpty()) {
        count_->clear();
        return;
    }
    if (matches_.empty()) {
        count_->setText(platform::ui::kitText::noResults);
        return;
    }
    const auto selection = editor_->controller()->selection();
    // The start of the selection is used, not its end, so typing another letter can stay on the
    // hit just selected instead of skipping past it.
    const qint64 caret = selection.isValid() ? selection.start() : 0;
    // With hits at 3, 10 and 20 and the caret at 12, this stops at index 2. With the caret at 25
    // it runs off the end, and the first hit is chosen.
    int first = 0;
    while (first < int(matches_.size()) && matches_[std::size_t(first)] < caret) ++first;
    select(first < int(matches_.size()) ? first : 0);
}

void EditorFindBar::next() {
    if (matches_.empty()) return;
    select((current_ + 1) % int(matches_.size()));
}

void EditorFindBar::previous() {
    if (matches_.empty()) return;
    // Adding the size keeps the left side of % from going negative: from index 0 of 5 hits, (0 - 1
    // + 5) % 5 gives 4.
    select((current_ - 1 + int(matches_.size())) % int(matches_.size()));
}

// The index must be valid for matches_, so callers rule out an empty list first. The display
// counts from one: index 0 of 5 reads "1 / 5".
void EditorFindBar::select(int index) {
    current_ = index;
    count_->setText(QStringLiteral("%1 / %2").arg(index + 1).arg(matches_.size()));
    if (!editor_) return;
    const qint64 start = matches_[std::size_t(index)];
    editor_->controller()->updateSelection({start, start + field_->text().size()});
    editor_->ensureCursorVisible();
}

}  // namespace content::toolbar
