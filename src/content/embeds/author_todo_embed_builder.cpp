/*
 * Draws author to-dos as rounded chips inside the editor and passes taps on them to an edit
 * callback. The builder decodes the payload once and gives the view a function that recomputes the
 * chip from the source's current types and signed-in author. The view caches that chip, measures
 * and paints from it, and asks for a new layout when a change of types alters it. No chip means
 * zero size, no painting and no tap. The container-backed source and the editable builder at the
 * end connect this to the application's state and the to-do dialog.
 */
#include "content/embeds/author_todo_embed_builder.h"

#include "content/clipboard/embed_builder_texts.h"
#include "content/embeds/author_todo.h"
#include "content/embeds/todo_edit_dialog.h"
#include "content/embeds/todo_type_options_provider.h"
#include "content/format/embed_types.h"
#include "platform/async/unawaited.h"
#include "platform/richtext/rich_text_editor.h"
#include "platform/state/container.h"
#include "platform/ui/icons.h"
#include "platform/ui/theme.h"
#include "platform/ui/theme_lookup.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <map>

namespace content::embeds {

namespace {

constexpr double kPaddingX = 6;
constexpr double kPaddingY = 2;
// Space outside the frame at its left and right: counted in the chip's width but left unpainted,
// so neighbouring text keeps its distance.
constexpr double kOuterX = 4;
constexpr double kRadius = 4;
constexpr double kIconSize = 14;
constexpr double kGap = 4;

// fromRgba keeps the alpha byte, which the QColor constructor taking the same number would ignore.
QColor argb(quint32 value) { return QColor::fromRgba(value); }

class AuthorTodoChipView : public platform::richtext::EmbedView {
public:
    // `chipNow` answers the chip as the source's types stand now.
    AuthorTodoChipView(std::function<std::optional<AuthorTodoChip>()> chipNow,
                       const std::shared_ptr<const AuthorTodoSource>& source,
                       const platform::richtext::EmbedViewContext& context, bool tappable,
                       std::function<void(qint64)> onTap)
        : chipNow_(std::move(chipNow)), chip_(chipNow_()), tappable_(tappable), onTap_(std::move(onTap)) {
        const auto theme = platform::ui::themeForPalette(context.palette);
        muted_ = theme->colors.muted;
        mutedForeground_ = theme->colors.mutedForeground;
        border_ = theme->colors.border;
        prefixFont_ = context.font;
        prefixFont_.setPixelSize(12);
        prefixFont_.setWeight(QFont::DemiBold);
        contentFont_ = context.font;
        contentFont_.setPixelSize(14);
        if (chip_ && chip_->resolved) contentFont_.setStrikeOut(true);
        // build() passes a null `source` for an undecodable payload, which can never yield a chip,
        // so there is nothing to watch.
        if (source)
            typeChanges_ = source->watchTypeOptions([this] {
                auto next = chipNow_();
                // An edit to some other type leaves this chip equal and costs no layout. A changed
                // name alters the prefix width, so a repaint alone would not do.
                if (next == chip_) return;
                chip_ = std::move(next);
                requestLayout();
            });
    }

    // Ignores the offered width, so a long text is neither wrapped nor cut. With content 60 wide
    // and 17 high and a prefix of 30, an open to-do takes 14 + 4 + 60 + 30 + 12 + 8 = 128 by 17 +
    // 4 = 21; a resolved one drops the prefix and takes 98.
    [[nodiscard]] QSizeF size(double) const override {
        if (!chip_) return {0, 0};
        const QFontMetricsF content(contentFont_);
        double width = kIconSize + kGap + content.horizontalAdvance(contentText());
        if (!chip_->resolved) width += QFontMetricsF(prefixFont_).horizontalAdvance(prefix());
        return {width + 2 * kPaddingX + 2 * kOuterX, std::max(content.height(), kIconSize) + 2 * kPaddingY};
    }
    [[nodiscard]] double baseline(double) const override {
        if (!chip_) return 0;
        const QFontMetricsF content(contentFont_);
        const double inner = std::max(content.height(), kIconSize);
        // The middle term matters only when the font is shorter than the icon: height 12 and
        // ascent 9 give 2 + 1 + 9 = 12.
        return kPaddingY + (inner - content.height()) / 2 + content.ascent();
    }
    void paint(QPainter& painter, const QRectF& rect) const override {
        if (!chip_) return;
        const QColor color = argb(chip_->color);
        const QRectF box = rect.adjusted(kOuterX, 0, -kOuterX, 0);
        QPainterPath path;
        // The half-pixel inset keeps the 1-pixel outline, which is centred on the path, inside the
        // box.
        path.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = chip_->resolved ? mutedForeground_ : color;
        QColor fill = chip_->resolved ? muted_ : color;
        QColor edge = chip_->resolved ? border_ : color;
        if (!chip_->resolved) {
            fill.setAlphaF(0.12);
            edge.setAlphaF(0.35);
        }
        painter.fillPath(path, fill);
        painter.setPen(QPen(edge, 1));
        painter.drawPath(path);
        double x = box.left() + kPaddingX;
        const QRectF iconRect(x, box.center().y() - kIconSize / 2, kIconSize, kIconSize);
        platform::ui::paintIcon(painter, iconRect,
                                chip_->resolved ? resolvedTodoIconLigature() : todoTypeIconLigature(chip_->type.icon),
                                ink, kIconSize);
        x += kIconSize + kGap;
        // Taken from baseline() so that the text is drawn on the line the layout aligned it to;
        // prefix and content share it despite their different sizes.
        const double base = rect.top() + baseline(rect.width());
        painter.setPen(ink);
        if (!chip_->resolved) {
            painter.setFont(prefixFont_);
            painter.drawText(QPointF(x, base), prefix());
            x += QFontMetricsF(prefixFont_).horizontalAdvance(prefix());
        }
        painter.setFont(contentFont_);
        painter.drawText(QPointF(x, base), contentText());
    }
    [[nodiscard]] bool hasTap() const override { return chip_ && tappable_; }
    void tap(qint64 offset) override {
        if (onTap_) onTap_(offset);
    }

private:
    // prefix() and contentText() dereference chip_, so call them only after checking it.
    [[nodiscard]] QString prefix() const { return chip_->type.name + QStringLiteral(": "); }
    [[nodiscard]] QString contentText() const {
        return chip_->content.isEmpty() ? QStringLiteral("TODO") : chip_->content;
    }

    // Must stay declared before chip_: members are initialised in declaration order, and the
    // constructor fills chip_ by calling chipNow_.
    std::function<std::optional<AuthorTodoChip>()> chipNow_;
    std::optional<AuthorTodoChip> chip_;
    bool tappable_;
    std::function<void(qint64)> onTap_;
    QColor muted_;
    QColor mutedForeground_;
    QColor border_;
    QFont prefixFont_;
    QFont contentFont_;
    // Declared last so that it is destroyed first, while the members its callback uses through
    // `this` still exist.
    platform::state::Subscription typeChanges_;
};

}  // namespace

QString todoTypeIconLigature(const QString& name) {
    static const std::map<QString, QString> ligatures{
        {"checklist", "checklist"}, {"bug", "bug_report"}, {"note", "sticky_note_2"},
        {"idea", "lightbulb"},      {"warning", "warning"}, {"flag", "flag"},
    };
    const auto it = ligatures.find(name.trimmed().toLower());
    return it == ligatures.end() ? QStringLiteral("checklist") : it->second;
}

QString resolvedTodoIconLigature() { return QStringLiteral("task_alt"); }

AuthorTodoEmbedBuilder::AuthorTodoEmbedBuilder(std::shared_ptr<const AuthorTodoSource> source,
                                               AuthorTodoEditCallback onEdit)
    : source_(std::move(source)), onEdit_(std::move(onEdit)) {}

QString AuthorTodoEmbedBuilder::key() const { return content::format::embed_types::authorTodo; }

QString AuthorTodoEmbedBuilder::plainText(const platform::json::Json& embed) const {
    return content::clipboard::embedBuilderPlainText(embed);
}

std::unique_ptr<platform::richtext::EmbedView> AuthorTodoEmbedBuilder::build(
    const platform::richtext::EmbedViewContext& context) const {
    const auto payload = authorTodoPayloadOfEmbed(context.embed);
    const auto primary = platform::ui::themeForPalette(context.palette)->colors.primary.rgba();
    // The lambda owns what it captures, so the view can outlive this builder. The primary colour
    // is fixed here; types and author are asked for on each call.
    auto chipNow = [source = source_, payload, primary]() -> std::optional<AuthorTodoChip> {
        if (!payload || !source) return std::nullopt;
        return authorTodoChipOf(*payload, source->typeOptions(), source->signedInAuthorId(), primary);
    };
    const bool tappable = !context.readOnly && bool(onEdit_);
    // The editor may be destroyed before a tap arrives; QPointer then reads null, the cast yields
    // null and the tap is dropped.
    QPointer<QWidget> editor(context.editor);
    auto onTap = [editor, onEdit = onEdit_, payload](qint64 offset) {
        auto* richEditor = qobject_cast<platform::richtext::RichTextEditor*>(editor.data());
        if (!richEditor || !onEdit || !payload) return;
        onEdit(richEditor, richEditor->controller(), offset, *payload);
    };
    return std::make_unique<AuthorTodoChipView>(std::move(chipNow), payload ? source_ : nullptr, context, tappable,
                                                std::move(onTap));
}

}  // namespace content::embeds

namespace content::embeds {

namespace {

class ContainerTodoSource : public AuthorTodoSource {
public:
    explicit ContainerTodoSource(platform::state::Container& container) : container_(container) {}

    [[nodiscard]] std::optional<QString> signedInAuthorId() const override { return signedInAuthorIdIn(container_); }
    // Types that have no value yet read as an empty list, which authorTodoChipOf replaces with the
    // default type.
    [[nodiscard]] std::vector<TodoTypeOption> typeOptions() const override {
        const auto options = container_.read(todoTypeOptionsProvider);
        const auto* loaded = options.valueOrNull();
        return loaded ? *loaded : std::vector<TodoTypeOption>{};
    }
    [[nodiscard]] platform::state::Subscription watchTypeOptions(std::function<void()> changed) const override {
        return container_.listen(todoTypeOptionsProvider,
                                 [changed = std::move(changed)](const auto&) { changed(); });
    }

private:
    platform::state::Container& container_;
};

}  // namespace

std::shared_ptr<const AuthorTodoSource> containerTodoSource(platform::state::Container& container) {
    return std::make_shared<ContainerTodoSource>(container);
}

std::shared_ptr<const AuthorTodoEmbedBuilder> editableAuthorTodoEmbedBuilder(platform::state::Container& container) {
    return std::make_shared<AuthorTodoEmbedBuilder>(
        containerTodoSource(container),
        [](QWidget* editor, std::shared_ptr<platform::richtext::RichTextController> controller, qint64 offset,
           const platform::json::Json& payload) {
            // The callback returns nothing and cannot wait for the dialog, so the task runs
            // detached; the shared controller goes with it.
            platform::async::startDetached(openAuthorTodoEditor(editor, std::move(controller), offset, payload),
                                           QStringLiteral("a to-do tap"));
        });
}

}  // namespace content::embeds
