#pragma once

#include "platform/richtext/delta_text_format.h"
#include "platform/richtext/embed_view.h"
#include "platform/richtext/rich_text_controller.h"
#include "platform/state/subscription.h"

#include <QTextEdit>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform::richtext {

class EmbedObjectHandler;
class RichTextHistory;

// The intents the shared key map raises that the editor does not handle
// itself: the copy of a read-only view and the to-do insert.
namespace editor_intents {
inline const QString copy = QStringLiteral("copy");
inline const QString insertTodo = QStringLiteral("insertTodo");
}  // namespace editor_intents

// The rich-text editing widget: a QTextEdit shown for one controller.
//
// The controller's Delta is the document of record; the QTextDocument is
// only its view, with offsets one to one (each embed one U+FFFC, lists
// adding no characters). Every controller change is applied to the view as
// one edit block of cursor operations, and every edit the user makes
// (typing, deletions, Enter, an input-method commit, a paste) is made on the
// controller, never on the document, so the two cannot drift and the view
// never reloads. Qt's own undo stack is off; Ctrl+Z and Ctrl+Shift+Z step
// the controller's RichTextHistory.
class RichTextEditor : public QTextEdit {
    Q_OBJECT

public:
    // An intent's action: the intent type and, for a copy, whether the
    // selection collapses after it (a cut).
    using IntentAction = std::function<void(bool collapseSelection)>;

    explicit RichTextEditor(std::shared_ptr<RichTextController> controller, QWidget* parent = nullptr);
    ~RichTextEditor() override;

    [[nodiscard]] const std::shared_ptr<RichTextController>& controller() const { return controller_; }
    [[nodiscard]] RichTextHistory& history() const;

    // The builders embeds are drawn with, in order, and the one for embeds
    // none of them takes. Views are rebuilt.
    void setEmbedBuilders(EmbedBuilderList builders);
    void setFallbackBuilder(std::shared_ptr<const EmbedBuilder> builder);
    [[nodiscard]] const EmbedBuilderList& embedBuilders() const { return builders_; }
    // The look of one attribute the widget cannot draw on its own ("font").
    void setStyleHook(const QString& attribute, text_format::StyleHook hook);

    // Read-only: the text can be selected and copied, nothing edited.
    void setEditorReadOnly(bool readOnly);
    [[nodiscard]] bool isEditorReadOnly() const;
    // Enter and numpad Enter are swallowed (a one-line title).
    void setEnterSuppressed(bool suppressed) { enterSuppressed_ = suppressed; }
    // Actions for the intents of the key map (editor_intents). A read-only
    // editor runs the copy action it is given; the to-do intent is also
    // raised as intentRaised.
    void setIntentAction(const QString& intent, IntentAction action);

    // Formatting for toolbars: inline attributes on the selected text, line
    // attributes on the selected lines (null values remove); a collapsed
    // caret sets the attributes the next typed text takes. One history step.
    void formatSelection(const Json& attributes);
    // What is set across the whole selection (or at the caret).
    [[nodiscard]] Json attributesAtSelection() const;

    // The attributes typed text would take at the caret now.
    [[nodiscard]] Json typingAttributes() const;

    // The editor on the screen, for toolbars that follow it.
    [[nodiscard]] QRect globalRect() const;
    // The rectangle of the object at a document offset, in viewport
    // coordinates; empty when no embed is there.
    [[nodiscard]] QRectF embedRect(qint64 offset) const;
    // The same in document coordinates (what the document's own painting uses).
    [[nodiscard]] QRectF embedDocumentRect(qint64 offset) const;
    // The view that draws the embed at a document offset, or null.
    [[nodiscard]] EmbedView* embedViewAt(qint64 offset) const;

    // The user's own clipboard paths (also the context menu's).
    void copyToClipboard(bool cut);
    void pasteFromClipboard();
    void undo();
    void redo();

    [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void focusChanged(bool focused);
    void globalRectChanged(QRect rect);
    void intentRaised(const QString& intent);
    // After each change the user typed in this editor (typing, deletion,
    // Enter, an input-method commit); never for undo, redo, pastes or
    // changes made by code.
    void textEdited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    [[nodiscard]] QMimeData* createMimeDataFromSelection() const override;
    [[nodiscard]] bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    friend class EmbedObjectHandler;
    struct EmbedEntry;

    // Controller to view.
    void load();
    void onControllerChange(const ControllerChange& change);
    void applyChange(const Delta& change);
    void insertOps(qint64 position, const std::vector<Op>& ops);
    void insertText(class QTextCursor& cursor, const QString& text, const Json& attributes);
    void insertEmbed(QTextCursor& cursor, const Op& op);
    void removeRange(qint64 position, qint64 length);
    void reformatRange(qint64 position, qint64 length, const Json& attributes);
    void setLineFormat(const class QTextBlock& block, const Json& lineAttributes);
    void restyleBlock(const QTextBlock& block);
    void syncLists(int firstBlock, int lastBlock);
    void showSelection(Selection selection);

    // View to controller.
    void replaceRange(qint64 start, qint64 length, const Delta& content, int editKind, bool typed);
    void typeText(const QString& text);
    void deleteBackward(bool word);
    void deleteForward(bool word);
    void insertLineBreak();
    void commitComposition(const QInputMethodEvent& event);
    void clearComposition();
    [[nodiscard]] Json inlineAttributesBefore(qint64 offset) const;
    [[nodiscard]] Json lineAttributesAt(qint64 offset) const;
    [[nodiscard]] Selection viewSelection() const;
    void onViewSelectionChanged();

    // Embeds.
    [[nodiscard]] QTextCharFormat embedFormat(const Op& op);
    std::unique_ptr<EmbedView> buildView(const EmbedViewContext& context) const;
    [[nodiscard]] EmbedEntry* entryAt(qint64 offset) const;
    [[nodiscard]] std::optional<qint64> embedOffsetAt(QPoint viewportPoint) const;
    [[nodiscard]] qint64 offsetOfEmbed(int id) const;
    void rebuildEmbedViews();
    void dropEmbedViews(qint64 position, qint64 length);
    // After a change, only the views in the blocks it touched can have
    // new room beside their text; the rest is checked on every layout.
    void placeHostedWidgets(int firstBlock = 0, int lastBlock = std::numeric_limits<int>::max());
    // Narrows the room of views that wrapped off a line of text so that they
    // fit beside it; true when one changed and the layout must run again.
    bool fitEmbedsBesideText(int firstBlock, int lastBlock);
    // Gives the blocks of whole-line views shown below their line the room.
    void spaceBelowLines();
    void setHoveredEmbed(std::optional<qint64> offset);
    bool handleShortcut(QKeyEvent* event);
    void raiseIntent(const QString& intent, bool collapse);

    std::shared_ptr<RichTextController> controller_;
    platform::state::Subscription subscription_;
    std::unique_ptr<EmbedObjectHandler> objects_;
    EmbedBuilderList builders_;
    std::shared_ptr<const EmbedBuilder> fallback_;
    text_format::StyleHooks styleHooks_;
    std::map<QString, IntentAction> intentActions_;
    std::map<int, std::unique_ptr<EmbedEntry>> embeds_;
    std::vector<QTextCursor> spacedBlocks_;
    int nextEmbedId_ = 1;
    std::optional<Json> pendingTypingAttributes_;
    bool applying_ = false;
    bool fitting_ = false;
    bool enterSuppressed_ = false;
    QString preedit_;
    qint64 preeditOffset_ = -1;
    std::optional<int> hoveredEmbed_;
    std::optional<int> pressedEmbed_;
};

}  // namespace platform::richtext
