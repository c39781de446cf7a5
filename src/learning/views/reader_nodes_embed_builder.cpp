/*
 * Draws a node reference in a text as a chip: a kind mark, then a pill with the title and, when
 * locked, a lock icon. The builder turns the embed's JSON into a plain DrillNodeChip, in which all
 * decisions about tapping are already made, and hands it to a view that measures, paints and
 * answers taps. Bad data does not throw out of the parser; it becomes a chip with an error title.
 * size() and paint() must use the same paddings and gaps, or the title is cut although room was
 * reserved for it.
 */
#include "learning/views/reader_nodes_embed_builder.h"

#include "app/dialogs/page_context.h"
#include "content/format/delta_readers.h"
#include "content/format/embed_types.h"
#include "content/format/stored_json.h"
#include "content/toolbar/node_kind_chip.h"
#include "platform/ui/icons.h"
#include "platform/ui/theme_lookup.h"
#include "platform/ui/theme_scope.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>

namespace learning::views {

namespace fmt = content::format;
using platform::json::Json;
using protocol::models::ServerNodeKind;

namespace {

constexpr qreal kGap = 4;
constexpr qreal kLockSize = 14;
constexpr qreal kPadX = 10;
constexpr qreal kPadY = 3;

// The payload of the embed: the "nodes" value (inside "custom" or not),
// decoded when it is a text.
std::optional<Json> payloadOf(const Json& embed) {
    const auto custom = fmt::customPayloadOf(embed);
    // When a custom payload is found, only it is searched; there is no second look at the embed
    // itself.
    const Json* nodes = custom ? fmt::member(*custom, "nodes") : fmt::member(embed, "nodes");
    if (!nodes) return std::nullopt;
    if (nodes->is_object()) return *nodes;
    if (!nodes->is_string()) return std::nullopt;
    // The value may be JSON stored as text, which is decoded once here; a text that decodes to
    // something other than an object counts as no payload.
    const auto decoded = fmt::tryDecodeStoredJson(fmt::textOf(*nodes).value_or(QString()));
    if (!decoded || !decoded->is_object()) return std::nullopt;
    return decoded;
}

// A missing field is none; a field of another type is an error.
struct FieldError {};
// Throws FieldError for a number, list or other non-text value; drillNodeChipOf catches it, so
// callers elsewhere need a handler of their own. An explicit null counts as missing.
std::optional<QString> stringField(const Json& payload, std::string_view key) {
    const Json* value = fmt::member(payload, key);
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_string()) throw FieldError{};
    return fmt::textOf(*value);
}

// An absent name compares unequal to each literal, so it ends as no kind, just like an unknown
// name.
std::optional<ServerNodeKind> kindNamed(const std::optional<QString>& name) {
    if (name == QStringLiteral("problem")) return ServerNodeKind::problem;
    if (name == QStringLiteral("section")) return ServerNodeKind::section;
    if (name == QStringLiteral("directory")) return ServerNodeKind::directory;
    return std::nullopt;
}

class DrillChipView : public platform::richtext::EmbedView {
public:
    DrillChipView(DrillNodeChip chip, const platform::richtext::EmbedViewContext& context, ReaderDrillAction onDrill)
        : chip_(std::move(chip)),
          font_(context.font),
          editor_(context.editor),
          onDrill_(std::move(onDrill)),
          theme_(*platform::ui::themeForPalette(context.palette)) {}

    // The width is the fixed parts plus the title, cut to what the line leaves. Apart from the
    // mark, an unlocked chip takes 4 + 20 = 24 and a locked one 14 + 4 more, so 42. The title
    // keeps a limit of at least 40, so on a very narrow line the chip can be wider than the line.
    [[nodiscard]] QSizeF size(double lineWidth) const override {
        const QFontMetricsF metrics(font_);
        const qreal height = metrics.height() + 2 * kPadY;
        const qreal fixed = content::toolbar::kKindChipSize + kGap + 2 * kPadX + (chip_.locked ? kLockSize + kGap : 0);
        const qreal title = std::min(metrics.horizontalAdvance(chip_.title), std::max(40.0, lineWidth - fixed));
        return {fixed + title, height};
    }
    [[nodiscard]] double baseline(double lineWidth) const override {
        const QFontMetricsF metrics(font_);
        // Measured from the top of the chip to the text's baseline. With ascent 12 and descent 4
        // the height is 16 + 6 = 22 and the baseline 22 - 3 - 4 = 15.
        return size(lineWidth).height() - kPadY - metrics.descent();
    }

    void paint(QPainter& painter, const QRectF& rect) const override {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // The theme of the editor now: the view outlives a switch of light and dark.
        const auto& theme = editor_ ? platform::ui::themeOf(editor_) : theme_;
        const auto& colors = theme.colors;
        const QColor lockColor = colors.mutedForeground;
        if (chip_.kind) {
            const QRectF mark(rect.left(), rect.center().y() - content::toolbar::kKindChipSize / 2,
                              content::toolbar::kKindChipSize, content::toolbar::kKindChipSize);
            content::toolbar::paintNodeKindChip(painter, mark, *chip_.kind,
                                                chip_.locked ? std::optional<QColor>(lockColor) : std::nullopt, theme);
        }
        // The mark's room is left free even when the chip has no kind, which matches the width
        // that size() reports.
        QRectF pill = rect.adjusted(content::toolbar::kKindChipSize + kGap, 0, 0, 0);
        QColor fill = colors.secondary;
        // Pressed wins over hovered and is the darker of the two. Hovering changes the fill only
        // on a chip that answers a tap.
        if (pressed_) fill = fill.darker(112);
        else if (hovered_ && hasTap()) fill = fill.darker(106);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        QRectF inner = pill.adjusted(kPadX, 0, -kPadX, 0);
        if (chip_.locked) {
            platform::ui::paintIcon(painter, QRectF(inner.left(), inner.center().y() - kLockSize / 2, kLockSize, kLockSize),
                                    QStringLiteral("lock"), lockColor, kLockSize);
            // Takes the same 14 + 4 from the title's room that size() added for a locked chip.
            inner.setLeft(inner.left() + kLockSize + kGap);
        }
        painter.setFont(font_);
        // Set after the pill and the lock are drawn, so only the title fades; restore() undoes it
        // for whatever is painted next.
        painter.setOpacity(chip_.locked ? 0.55 : 1.0);
        painter.setPen(colors.secondaryForeground);
        const QFontMetricsF metrics(font_);
        painter.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft,
                         metrics.elidedText(chip_.title, Qt::ElideRight, inner.width()));
        painter.restore();
    }

    void setHovered(bool hovered) override { hovered_ = hovered; }
    void setPressed(bool pressed) override { pressed_ = pressed; }
    [[nodiscard]] bool hasTap() const override { return chip_.hasTap(); }
    // A locked chip explains itself and never drills. An empty reason is replaced by a general
    // sentence, and without an editor there is nowhere to show the toast.
    void tap(qint64) override {
        if (chip_.locked) {
            if (editor_) {
                app::dialogs::WidgetPageContext(editor_).toast(
                    QStringLiteral("暂不可下钻"),
                    chip_.lockedReason.isEmpty() ? QStringLiteral("该节点尚未解锁") : chip_.lockedReason);
            }
            return;
        }
        if (chip_.drillToken && onDrill_) onDrill_(editor_, *chip_.drillToken);
    }
    [[nodiscard]] QString tooltip() const override { return chip_.title; }

private:
    DrillNodeChip chip_;
    QFont font_;
    // Becomes null by itself when the editor is destroyed, hence the checks before use.
    QPointer<QWidget> editor_;
    ReaderDrillAction onDrill_;
    // A copy taken at construction, used for painting once the editor is gone.
    platform::ui::Theme theme_;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace

DrillNodeChip drillNodeChipOf(const Json& embed, bool allowDrill, bool canDrill) {
    // One answer for both failures: an unusable payload and a field of the wrong type. It has no
    // token and is not locked, so it takes no tap.
    DrillNodeChip broken{.title = QStringLiteral("节点数据错误")};
    const auto payload = payloadOf(embed);
    if (!payload) return broken;
    try {
        // The fields are all read before any is used, so a wrong type in one the chip would not
        // need, such as the locked reason, still gives the error chip.
        const auto token = stringField(*payload, "token");
        const auto title = stringField(*payload, "title");
        const auto action = stringField(*payload, "drillAction");
        const auto reason = stringField(*payload, "drillLockedReason");
        const auto kind = stringField(*payload, "kind");
        DrillNodeChip chip{.title = title.value_or(QStringLiteral("未知节点")), .kind = kindNamed(kind)};
        const bool lockedAction = action == QStringLiteral("locked");
        // Drilling needs a token, both permissions and an action other than "locked". With a token
        // and action "locked" the chip is locked and its tap shows the reason; with a token but
        // allowDrill false and no action it is neither, and does nothing when tapped. A missing
        // action does not count as locked.
        if (token && allowDrill && canDrill && !lockedAction) {
            chip.drillToken = token;
        } else {
            chip.locked = lockedAction;
            // Kept even when the chip is not locked; tap() reads it only for locked chips.
            chip.lockedReason = reason.value_or(QString());
        }
        return chip;
    } catch (const FieldError&) {
        return broken;
    }
}

ReaderNodesEmbedBuilder::ReaderNodesEmbedBuilder(bool allowDrill, ReaderDrillAction onDrill)
    : allowDrill_(allowDrill), onDrill_(std::move(onDrill)) {}

QString ReaderNodesEmbedBuilder::key() const { return fmt::embed_types::nodes; }

QString ReaderNodesEmbedBuilder::plainText(const Json& embed) const {
    // The flags affect only tapping, never the title, so false serves for both here.
    return drillNodeChipOf(embed, false, false).title;
}

std::unique_ptr<platform::richtext::EmbedView> ReaderNodesEmbedBuilder::build(
    const platform::richtext::EmbedViewContext& context) const {
    // An empty action counts as being unable to drill, so such a chip offers no tap that would
    // lead nowhere.
    return std::make_unique<DrillChipView>(drillNodeChipOf(context.embed, allowDrill_, bool(onDrill_)), context,
                                           onDrill_);
}

}  // namespace learning::views
