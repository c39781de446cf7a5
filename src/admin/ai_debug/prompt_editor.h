#pragma once

#include "platform/ui/themed.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <vector>

class QScrollBar;

namespace platform::ui {
class TextArea;
}

namespace admin {

// The exported prompt, editable, in the box of the kit's TextArea. A prompt
// of a whole subtree runs to megabytes, and a text document of that size
// takes longer to build than the reply took to decode. So a long text is
// first shown by a light view that lays out only the lines in sight and
// scrolls by line; the first press, key or focus in it hands the text to
// the text area, where it is edited as any other. A short text goes to the
// text area at once.
class PromptEditor : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    // Texts of at least this many UTF-16 code units start in the light view.
    static constexpr qsizetype kLightViewFrom = 200'000;

    explicit PromptEditor(int minLines, int maxLines, QWidget* parent = nullptr);

    void setText(const QString& text);
    // What the operator sees and may have edited.
    [[nodiscard]] QString text() const;
    void setPlaceholderText(const QString& text);
    void setEditorFont(const QFont& font);
    // True once the text is in the text area (a short text, or after the
    // first press in the light view).
    [[nodiscard]] bool isEditing() const { return editing_; }
    // The text area, made when first needed.
    [[nodiscard]] platform::ui::TextArea* textArea();
    // Index of the first line the light view shows.
    [[nodiscard]] int firstShownLine() const { return firstLine_; }
    void scrollToLine(int line);

signals:
    void textChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Hands the text to the text area with the cursor at the start of `line`.
    void startEditing(int line);
    // Leaves the light view for the text area, which takes `text`.
    void showInTextArea(QString text);
    void fitLightView();
    [[nodiscard]] int lineCount() const { return int(lineStarts_.size()); }
    [[nodiscard]] QStringView lineText(int line) const;
    [[nodiscard]] qreal lineSpacing() const;
    [[nodiscard]] int lineAt(qreal y) const;

    int minLines_;
    int maxLines_;
    QString text_;
    std::vector<qsizetype> lineStarts_;
    QString placeholder_;
    QFont font_;
    bool fontSet_ = false;
    bool editing_ = false;
    int firstLine_ = 0;
    // The lines the last paint showed, with the bottom of each.
    std::vector<std::pair<int, qreal>> shownLines_;
    QScrollBar* scrollBar_;
    platform::ui::TextArea* area_ = nullptr;
};

}  // namespace admin
