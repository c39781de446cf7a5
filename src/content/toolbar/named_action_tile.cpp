/*
 * Builds a tile from an optional node-kind chip and a title button, and turns the JSON text of an
 * embed into a box holding such a tile. The payload is parsed first, then its id and title are
 * read, and the id is looked up to find the kind and the tap. A missing id or an unknown node
 * still gives a tile, without a chip and with the button disabled, while an unreadable payload
 * gives a placeholder label.
 */
#include "content/toolbar/named_action_tile.h"

#include "content/format/json_payloads.h"
#include "content/toolbar/node_kind_chip.h"
#include "platform/ui/label.h"
#include "platform/ui/theme.h"

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace content::toolbar {

namespace {

constexpr qreal kPadding = 10;
constexpr int kHeight = 28;

// The title button: the secondary fill, the title as inline rich text.
class TitleButton : public platform::ui::Themed<QAbstractButton> {
public:
    TitleButton(const QString& title, QWidget* parent) : Themed<QAbstractButton>(parent), title_(title) {
        setText(title);
        setAccessibleName(title);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        const QSizeF text = inline_().size(std::nullopt, 1);
        // Rounded up so that the title is not cut by a fraction of a pixel: a title 61.3 wide
        // gives 81.3 with both paddings, hence 82.
        return {int(std::ceil(text.width() + 2 * kPadding)), kHeight};
    }
    // Leaves 16 for the text between the paddings, 36 in all, so a layout may squeeze the button
    // well below its title's width.
    QSize minimumSizeHint() const override { return {int(2 * kPadding + 16), kHeight}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& colors = theme().colors;
        painter.setOpacity(isEnabled() ? 1 : 0.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? colors.secondary.darker(108) : colors.secondary);
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        const auto text = inline_();
        // The local name hides QWidget::width() from here on, even in its own initializer, which
        // is why the value comes through width_().
        const qreal width = width_() - 2 * kPadding;
        const QSizeF size = text.size(width, 1);
        // Centred vertically by the measured height: text 18 high in the 28 high button starts at
        // 5.
        text.paint(painter, QRectF(kPadding, (height() - size.height()) / 2, width, size.height()), 1,
                   colors.secondaryForeground);
    }

private:
    [[nodiscard]] qreal width_() const { return width(); }
    // Made anew for each measurement and each paint, so it follows the widget's current font.
    [[nodiscard]] RichInlineText inline_() const { return RichInlineText(title_, font()); }

    QString title_;
};

}  // namespace

NamedActionTile::NamedActionTile(const QString& title, std::optional<protocol::models::ServerNodeKind> kind,
                                 std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (kind) {
        chip_ = new NodeKindChip(*kind, std::nullopt, this);
        row->addWidget(chip_, 0, Qt::AlignVCenter);
    }
    button_ = new TitleButton(title, this);
    // An empty function converts to false, which leaves the button disabled and unconnected.
    button_->setEnabled(bool(onTap));
    if (onTap) connect(button_, &QAbstractButton::clicked, this, [onTap] { onTap(); });
    row->addWidget(button_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QWidget* buildPresentationNodesEmbedShell(const QString& payloadText, const PresentedNodeLookup& lookup,
                                          std::function<void(const QString& nodeId)> onOpenNode, QWidget* parent) {
    auto* shell = new QWidget(parent);
    shell->setObjectName(QStringLiteral("presentation-nodes-embed-shell"));
    auto* row = new QHBoxLayout(shell);
    row->setContentsMargins(0, 0, 0, 0);
    const auto payload = content::format::jsonObjectOfText(platform::json::Json(payloadText.toStdString()));
    // The outer optional tells whether the field reads, the inner one whether it is there. A
    // missing key gives a set outer and an empty inner value; a number or a JSON null gives an
    // empty outer one. Call it only once the payload is known to exist, as it dereferences it.
    const auto field = [&](const char* key) -> std::optional<std::optional<QString>> {
        const auto it = payload->find(key);
        if (it == payload->end()) return std::optional<QString>();
        if (!it->is_string()) return std::nullopt;  // present but not a text: unreadable
        return std::optional<QString>(QString::fromStdString(it->get<std::string>()));
    };
    std::optional<std::optional<QString>> id;
    std::optional<std::optional<QString>> title;
    if (payload) {
        id = field("id");
        title = field("title");
    }
    if (!payload || !id || !title) {
        row->addWidget(new platform::ui::Label(QStringLiteral("[节点]"), platform::ui::TextRole::bodyMedium,
                                               platform::ui::ColorRole::mutedForeground));
        row->addStretch();
        return shell;
    }
    // The default replaces a missing title only; an empty string in the payload stays empty.
    const QString shownTitle = title->value_or(QStringLiteral("节点"));
    std::optional<protocol::models::ServerNodeKind> kind;
    std::function<void()> tap;
    if (*id) {
        // Lookup and tap both get the lowercased id, so "AB1" in the payload is looked up and
        // opened as "ab1".
        const QString nodeId = (*id)->toLower();
        if (const auto found = lookup ? lookup(nodeId) : std::nullopt) {
            kind = found->kind;
            if (onOpenNode) tap = [onOpenNode, nodeId] { onOpenNode(nodeId); };
        }
    }
    row->addWidget(new NamedActionTile(shownTitle, kind, std::move(tap)));
    row->addStretch();
    return shell;
}

}  // namespace content::toolbar
