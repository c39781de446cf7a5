/*
 * Turns the JSON of a table embed into something an editor can show, and opens the table's editor
 * on a tap. The view gathers the text lines, the layout and the hint in one shared content object,
 * from which size(), paint() and the frame widget of an on-screen editor all read. When an image
 * of a cell arrives, the view swaps in a new content object and asks for the embed to be laid out
 * again. Its callbacks hold weak or guarded pointers, since they can run after the view or the
 * editor is gone.
 */
#include "content/tables/table_embed_builder.h"

#include "content/format/table_embeds.h"
#include "content/tables/table_embed_frame.h"
#include "content/tables/table_embed_layout.h"
#include "content/tables/table_embed_renderer.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/ui/theme_lookup.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>

namespace content::tables {

namespace format = content::format;

namespace {

constexpr double kCaptionGap = 6;
constexpr double kHintSize = 12;
const QString kUnreadable = QStringLiteral("表格渲染错误：无法解析表格数据");

// The offset of the embed whose view hosts `frame`, or -1.
qint64 offsetOfFrame(const platform::richtext::RichTextEditor& editor, const QWidget* frame) {
    // Edits shift offsets, so the view stores none: the document is walked when a tap comes in. A
    // frame that no view hosts gives -1.
    const qint64 length = editor.controller()->length();
    for (qint64 offset = 0; offset < length; ++offset)
        if (auto* view = editor.embedViewAt(offset); view && view->hostedWidget() == frame) return offset;
    return -1;
}

class TableEmbedView : public platform::richtext::EmbedView {
public:
    TableEmbedView(const platform::richtext::EmbedViewContext& context, const content::embeds::TableEmbedBuilderInputs& inputs)
        : editor_(context.editor), inputs_(inputs) {
        const auto theme = platform::ui::themeForPalette(context.palette);
        const auto text = format::tableJsonOfEmbedValue(context.embed);
        table_ = text ? format::TableEmbedData::parse(*text) : std::nullopt;
        const QFont& base = context.font;
        auto content = std::make_shared<TableFrameContent>();
        // A table without rows counts as unreadable. Clearing table_ makes relayoutSoon() do
        // nothing, and tappable_ stays false, so the view shows the error line and no hint.
        if (!table_ || table_->rows.empty()) {
            table_.reset();
            content->above.push_back(TableFrameLine::make(kUnreadable, base, theme->colors.destructive));
        } else {
            if (table_->caption) {
                QFont caption = base;
                caption.setWeight(QFont::DemiBold);
                content->above.push_back(
                    TableFrameLine::make(*table_->caption, caption, theme->colors.mutedForeground, kCaptionGap));
            }
            style_.text.font = base;
            style_.text.font.setPixelSize(14);
            style_.text.pixelSize = 14;
            style_.text.color = context.palette.color(QPalette::Text);
            style_.borderColor = theme->colors.border;
            style_.linkColor = theme->colors.primary;
            style_.mutedColor = theme->colors.mutedForeground;
            style_.previewUrls = inputs.previewUrls;
            style_.pendingImage = inputs.pendingImage;
            // The style is copied into the layout, so this callback can outlive the view. It holds
            // alive_ weakly: a shared copy would keep the flag alive, and the check could not tell
            // that `this` is gone.
            style_.relayout = [alive = std::weak_ptr<bool>(alive_), this] {
                if (!alive.expired()) relayoutSoon();
            };
            style_.imagePaintables = std::make_shared<TableImageRunPaintables>();
            content->layout = std::make_shared<TableEmbedLayout>(*table_, style_, TableWidthMode{});
            // A table with a structure error is still laid out and drawn below this message, but
            // it gets neither hint nor tap.
            if (const auto& error = content->layout->structureError()) {
                QFont italic = base;
                italic.setItalic(true);
                content->above.push_back(
                    TableFrameLine::make(QStringLiteral("表格结构异常：") + *error, italic, theme->colors.mutedForeground));
            }
            tappable_ = !context.readOnly && inputs.editable && !content->layout->structureError();
            if (tappable_) {
                QFont hint = base;
                hint.setPixelSize(int(kHintSize));
                content->hint = TableFrameLine::make(
                    table_->hasMergedCells() ? QStringLiteral("点击编辑表题") : QStringLiteral("点击编辑表格"), hint,
                    theme->colors.mutedForeground);
            }
        }
        // From here the content is const and shared with the frame: a later change replaces the
        // object instead of altering it.
        content_ = std::move(content);
        // An editor on the screen hosts the frame that scrolls a wide table
        // sideways; a painted one (a card) draws the table cut at the line.
        if (editor_ && !editor_->testAttribute(Qt::WA_DontShowOnScreen)) {
            frame_ = new TableEmbedFrame(content_);
            // The view is found through the frame at tap time: if the embed has moved from offset
            // 10 to 14, the tap acts on 14. A vanished editor or frame ends the action.
            if (tappable_) frame_->setTapAction([editor = editor_, frame = QPointer<TableEmbedFrame>(frame_)] {
                auto* rich = qobject_cast<platform::richtext::RichTextEditor*>(editor.data());
                if (!rich || !frame) return;
                const qint64 offset = offsetOfFrame(*rich, frame);
                if (auto* view = offset >= 0 ? rich->embedViewAt(offset) : nullptr) view->tap(offset);
            });
        }
    }
    ~TableEmbedView() override {
        // Deferred, since the view may go while the frame is still handling a mouse event. frame_
        // is null if the widget was deleted first.
        if (frame_) frame_->deleteLater();
    }

    [[nodiscard]] bool takesWholeLine() const override { return true; }
    [[nodiscard]] QSizeF size(double lineWidth) const override {
        return {std::max(lineWidth, 1.0), content_->height(lineWidth, frame_ ? frame_->scrollBarExtent() : 0)};
    }
    void paint(QPainter& painter, const QRectF& rect) const override { content_->paint(painter, rect); }
    [[nodiscard]] QWidget* hostedWidget() override { return frame_; }

    [[nodiscard]] bool hasTap() const override { return tappable_; }
    void tap(qint64 offset) override {
        auto* editor = qobject_cast<platform::richtext::RichTextEditor*>(editor_.data());
        if (!editor || !tappable_) return;
        platform::async::startDetached(
            content::embeds::openTableEmbedEditor(editor, {editor->controller(), offset}, inputs_.previewUrls,
                                                  inputs_.resolveImage),
            QStringLiteral("a tap on a table"));
    }

private:
    // An image of a cell arrived: its cell is measured again, outside the
    // paintable that told us.
    void relayoutSoon() {
        if (!editor_ || !table_) return;
        // Two lifetimes are guarded: Qt drops the queued call when its context object, the editor,
        // is destroyed, and alive_ covers a view destroyed while its editor lives on.
        QMetaObject::invokeMethod(editor_, [this, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.expired()) return;
            // The copy keeps the caption, message and hint. content_ is replaced before
            // requestLayout(), because size() answers from it.
            auto content = std::make_shared<TableFrameContent>(*content_);
            content->layout = std::make_shared<TableEmbedLayout>(*table_, style_, TableWidthMode{});
            content_ = std::move(content);
            if (frame_) frame_->setContent(content_);
            requestLayout();
        }, Qt::QueuedConnection);
    }

    QPointer<QWidget> editor_;
    content::embeds::TableEmbedBuilderInputs inputs_;
    std::optional<format::TableEmbedData> table_;
    TableRenderStyle style_;
    std::shared_ptr<const TableFrameContent> content_;
    QPointer<TableEmbedFrame> frame_;
    bool tappable_ = false;
    // Its lifetime is what counts; nothing reads the bool. Declared last, it is destroyed before
    // the other members, so callbacks see the view as gone first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

TableEmbedBuilder::TableEmbedBuilder(content::embeds::TableEmbedBuilderInputs inputs) : inputs_(std::move(inputs)) {}

QString TableEmbedBuilder::key() const { return QStringLiteral("table"); }

QString TableEmbedBuilder::plainText(const platform::richtext::Json& embed) const {
    const auto text = format::tableJsonOfEmbedValue(embed);
    return format::tablePlainText(text ? format::TableEmbedData::parse(*text) : std::nullopt);
}

std::unique_ptr<platform::richtext::EmbedView> TableEmbedBuilder::build(
    const platform::richtext::EmbedViewContext& context) const {
    // The view copies the inputs, so it does not need the builder to stay alive.
    return std::make_unique<TableEmbedView>(context, inputs_);
}

void registerTableRenderer() {
    content::embeds::registerTableEmbedBuilderFactory([](const content::embeds::TableEmbedBuilderInputs& inputs) {
        return std::make_shared<const TableEmbedBuilder>(inputs);
    });
}

}  // namespace content::tables
