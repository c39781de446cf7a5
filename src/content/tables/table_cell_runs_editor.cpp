#include "content/tables/table_cell_runs_editor.h"

#include "platform/math/math_renderer.h"
#include "platform/ui/theme_lookup.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace content::tables {

namespace {

constexpr int kGap = 4;

// "行内公式：" and the formula, or its source when it does not lay out.
class TableFormulaChip : public QWidget {
public:
    TableFormulaChip(QString label, QString latex, bool display, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), label_(std::move(label)), latex_(std::move(latex)), display_(display), onTap_(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(label_ + QStringLiteral("：") + latex_);
        const auto result = platform::math::mathRenderer().layout(
            latex_, display_ ? platform::math::MathStyle::display : platform::math::MathStyle::text);
        layout_ = result.layout();
        setMinimumHeight(int(height()));
    }
    QSize sizeHint() const override { return {200, int(height())}; }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto theme = platform::ui::themeForPalette(palette());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = theme->colors.muted;
        fill.setAlphaF(0.3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 4, 4);
        QFont font = this->font();
        font.setPixelSize(14);
        painter.setFont(font);
        const QString head = label_ + QStringLiteral("：");
        const QFontMetricsF metrics(font);
        const double headWidth = metrics.horizontalAdvance(head);
        painter.setPen(theme->colors.mutedForeground);
        painter.drawText(QRectF(6, 0, headWidth, height()), Qt::AlignVCenter, head);
        const QRectF room(6 + headWidth, 4, width() - 12 - headWidth, height() - 8);
        painter.setPen(theme->colors.foreground);
        if (!layout_) {
            painter.drawText(room, Qt::AlignVCenter | Qt::AlignLeft, metrics.elidedText(latex_, Qt::ElideRight, room.width()));
            return;
        }
        const auto m = layout_->metrics(14);
        const double scale = m.width > room.width() && m.width > 0 ? room.width() / m.width : 1.0;  // down, never up
        painter.translate(room.left(), room.center().y() - (m.height - m.depth) * scale / 2);
        painter.scale(scale, scale);
        layout_->paint(painter, {0, m.height}, 14, theme->colors.foreground);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (rect().contains(event->position().toPoint()) && onTap_) onTap_();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onTap_) onTap_();
        else QWidget::keyPressEvent(event);
    }

private:
    double height() const {
        if (!layout_) return 28;
        const auto m = layout_->metrics(14);
        return std::max(28.0, m.height + m.depth + 8);
    }
    QString label_;
    QString latex_;
    bool display_;
    std::function<void()> onTap_;
    std::shared_ptr<const platform::math::MathLayout> layout_;
};

// A cell's text field: at least one line, as high as its wrapped lines at
// its width, reporting a new height to `onHeightChanged`.
class TableCellTextField : public QPlainTextEdit {
public:
    TableCellTextField(std::function<void()> onHeightChanged, QWidget* parent)
        : QPlainTextEdit(parent), onHeightChanged_(std::move(onHeightChanged)) {
        // Told before the document is laid out again, so that the new lines
        // keep their shaped glyphs: without them a keystroke shapes its line
        // twice, once to lay it out and once more to place the caret.
        connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
            const QTextBlock last = document()->findBlock(from + added);
            for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
                if (auto* layout = block.layout(); layout && !layout->cacheEnabled()) layout->setCacheEnabled(true);
                if (block == last) break;
            }
        });
        connect(this, &QPlainTextEdit::textChanged, this, &TableCellTextField::fit);
        // Laid out for the screen rather than for the viewport: with a paint
        // device, every run of every line asks the viewport for its screen's
        // resolution. The font is given in pixels, so the two lay out alike.
        QFont pixels = font();
        if (pixels.pixelSize() <= 0) pixels.setPixelSize(QFontInfo(pixels).pixelSize());
        setFont(pixels);
        document()->documentLayout()->setPaintDevice(nullptr);
    }
    void fit() {
        // The document's lines are laid out lazily: lay them out at the
        // current width before counting.
        // The lines' own heights, the document's margins, the padding of 4
        // above and below and the outline: a field a few pixels short scrolls its
        // first line out as soon as the caret reaches the last.
        double lines = 0;
        if (auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout()))
            for (auto block = document()->begin(); block.isValid(); block = block.next()) {
                layout->ensureBlockLayout(block);
                lines += layout->blockBoundingRect(block).height();
            }
        lines = std::max(lines, QFontMetricsF(font()).lineSpacing());
        const int height = int(std::ceil(lines + 2 * document()->documentMargin())) + 8 + 2;
        if (minimumHeight() == height && maximumHeight() == height) return;
        setFixedHeight(height);
        // Every line shows now: a line that wrapped before the field grew
        // had scrolled the first one out.
        verticalScrollBar()->setValue(0);
        if (onHeightChanged_) onHeightChanged_();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QPlainTextEdit::resizeEvent(event);
        // A new width wraps the text anew (a field is first laid out at a
        // default width, before its editor has its own).
        if (event->oldSize().width() != event->size().width()) fit();
    }

private:
    std::function<void()> onHeightChanged_;
};

QPlainTextEdit* textField(const QString& key, const QString& text, QWidget* parent, std::function<void()> onHeightChanged) {
    auto* field = new TableCellTextField(std::move(onHeightChanged), parent);
    field->setObjectName(key);
    field->setPlaceholderText(QStringLiteral("单元格文本"));
    field->setPlainText(text);
    field->moveCursor(QTextCursor::End);
    field->setTabChangesFocus(true);
    // Outlined in the theme's border colour, 4 above and below.
    const auto& colors = platform::ui::themeForPalette(parent->palette())->colors;
    field->setFrameShape(QFrame::NoFrame);
    field->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 1px solid %1; border-radius: 4px; padding: 4px 0; "
                                        "background: %2; color: %3; }")
                             .arg(colors.border.name(QColor::HexArgb), colors.background.name(QColor::HexArgb),
                                  colors.foreground.name(QColor::HexArgb)));
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->fit();
    return field;
}

}  // namespace

bool TableCellRunsEditor::sameShape(const EditableTableCell& a, const EditableTableCell& b) {
    // Each formula's LaTeX counts: its chip shows it and its prompt starts
    // from it, so a new answer builds the editor again.
    return std::equal(a.segments.begin(), a.segments.end(), b.segments.begin(), b.segments.end(),
                      [](const TableCellSegment& x, const TableCellSegment& y) {
                          if (x.index() != y.index()) return false;
                          if (const auto* f = std::get_if<TableCellInlineFormula>(&x))
                              return f->latex == std::get<TableCellInlineFormula>(y).latex;
                          if (const auto* f = std::get_if<TableCellDisplayFormula>(&x))
                              return f->latex == std::get<TableCellDisplayFormula>(y).latex;
                          return true;
                      });
}

TableCellRunsEditor::TableCellRunsEditor(EditableTableCell cell, double width, Changed onChanged,
                                         EditFormula onEditFormula, QWidget* parent)
    : QWidget(parent), cell_(std::move(cell)), shape_(cell_), onChanged_(std::move(onChanged)),
      onEditFormula_(std::move(onEditFormula)), column_(new QVBoxLayout(this)), width_(width) {
    setObjectName(QStringLiteral("table-edit-cell-runs-editor"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(kGap);
    int texts = 0;
    int inlines = 0;
    int displays = 0;
    const auto addText = [this](int index, const QString& text) {
        auto* field = textField(QStringLiteral("table-edit-cell-text-") + QString::number(index), text, this, [this] {
            if (onHeightChanged_) onHeightChanged_();
        });
        connect(field, &QPlainTextEdit::textChanged, this, [this, field, index] {
            cell_ = replaceCellText(cell_, index, field->toPlainText());
            if (onChanged_) onChanged_(cell_);
        });
        fields_.push_back(field);
        column_->addWidget(field);
    };
    for (const auto& segment : cell_.segments) {
        if (const auto* text = std::get_if<TableCellText>(&segment)) {
            addText(texts++, text->text);
        } else if (const auto* inlineFormula = std::get_if<TableCellInlineFormula>(&segment)) {
            const int index = inlines++;
            auto* chip = new TableFormulaChip(QStringLiteral("行内公式"), inlineFormula->latex, false,
                                              [this, index, latex = inlineFormula->latex] {
                                                  if (onEditFormula_) onEditFormula_(false, index, latex);
                                              }, this);
            chip->setObjectName(QStringLiteral("table-edit-inline-formula-") + QString::number(index));
            column_->addWidget(chip);
        } else if (const auto* display = std::get_if<TableCellDisplayFormula>(&segment)) {
            const int index = displays++;
            auto* chip = new TableFormulaChip(QStringLiteral("块级公式"), display->latex, true,
                                              [this, index, latex = display->latex] {
                                                  if (onEditFormula_) onEditFormula_(true, index, latex);
                                              }, this);
            chip->setObjectName(QStringLiteral("table-edit-display-formula-") + QString::number(index));
            column_->addWidget(chip);
        } else {
            auto* image = new QLabel(QStringLiteral("[图片]"), this);
            image->setObjectName(QStringLiteral("table-edit-cell-image"));
            column_->addWidget(image);
        }
    }
    if (texts == 0) addText(0, QString());
    setFixedWidth(int(width_));
}

void TableCellRunsEditor::setCell(const EditableTableCell& cell) {
    cell_ = cell;
    int index = 0;
    for (const auto& segment : cell.segments) {
        const auto* text = std::get_if<TableCellText>(&segment);
        if (!text) continue;
        if (index < int(fields_.size()) && fields_[std::size_t(index)]->toPlainText() != text->text) {
            auto* field = fields_[std::size_t(index)];
            const QSignalBlocker quiet(field);
            field->setPlainText(text->text);
            field->moveCursor(QTextCursor::End);
        }
        ++index;
    }
}

void TableCellRunsEditor::focusFirstText() {
    if (fields_.empty()) return;
    fields_.front()->setFocus(Qt::OtherFocusReason);
    fields_.front()->moveCursor(QTextCursor::End);
}

void TableCellRunsEditor::setContentWidth(double width) {
    if (width == width_) return;
    width_ = width;
    setFixedWidth(int(width));
    updateGeometry();
}

QSize TableCellRunsEditor::sizeHint() const {
    // Summed from the children: a field grows with its text (a fixed height
    // set as it changes) while the grid asks, before the column's layout
    // has taken the new height in.
    int height = 0;
    for (int i = 0; i < column_->count(); ++i) {
        const auto* child = column_->itemAt(i)->widget();
        if (!child || child->isHidden()) continue;
        if (height > 0) height += kGap;
        height += child->minimumHeight() == child->maximumHeight() ? child->minimumHeight()
                                                                 : std::max(child->minimumHeight(), child->sizeHint().height());
    }
    return {int(width_), height};
}

}  // namespace content::tables
