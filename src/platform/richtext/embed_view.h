#pragma once

#include "platform/json/json.h"

#include <QFont>
#include <QPalette>
#include <QPoint>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QWidget;

namespace platform::richtext {

using platform::json::Json;

// What a builder is told about the embed it draws and its surroundings.
struct EmbedViewContext {
    Json embed;       // the insert's embed value, as stored
    Json attributes;  // the insert's attributes (null when none)
    QFont font;       // the surrounding text style
    QPalette palette;
    bool readOnly = false;
    QWidget* editor = nullptr;
};

// One embed as the editor shows it: a paintable object measured for the
// line it sits on, or a widget the editor places over the object's
// rectangle (tables that scroll sideways, players).
class EmbedView {
public:
    virtual ~EmbedView() = default;

    // Whether the view takes the whole line (tables and videos); inline
    // views (formulas, chips) sit in the text on their baseline.
    [[nodiscard]] virtual bool takesWholeLine() const { return false; }
    // The size for the given line width.
    [[nodiscard]] virtual QSizeF size(double lineWidth) const = 0;
    // From the top edge down to the baseline; the bottom edge by default.
    [[nodiscard]] virtual double baseline(double lineWidth) const { return size(lineWidth).height(); }
    virtual void paint(QPainter& painter, const QRectF& rect) const = 0;

    virtual void setHovered(bool) {}
    virtual void setPressed(bool) {}
    // A view with a tap action takes the tap; the caret stays where it was.
    // `offset` is where the embed is in the document now.
    [[nodiscard]] virtual bool hasTap() const { return false; }
    virtual void tap(qint64 /*offset*/) {}
    [[nodiscard]] virtual bool hasSecondaryTap() const { return false; }
    virtual void secondaryTap(qint64 /*offset*/, QPoint /*globalPosition*/) {}
    [[nodiscard]] virtual QString tooltip() const { return {}; }

    // A widget shown in place of painting; the editor parents, sizes and
    // moves it. Null for a paintable view.
    [[nodiscard]] virtual QWidget* hostedWidget() { return nullptr; }

    // The editor sets this; a view calls requestLayout() when its size
    // changed (an image arrived).
    void setLayoutRequest(std::function<void()> request) { layoutRequest_ = std::move(request); }

protected:
    void requestLayout() const {
        if (layoutRequest_) layoutRequest_();
    }

private:
    std::function<void()> layoutRequest_;
};

// Makes the views of one embed type. An editor holds an ordered list; the
// first builder whose key matches the embed's key (embedKeyOf) wins, else
// the editor's fallback builder.
class EmbedBuilder {
public:
    virtual ~EmbedBuilder() = default;
    [[nodiscard]] virtual QString key() const = 0;
    // The embed as plain text (what the fallback chip and copies show).
    [[nodiscard]] virtual QString plainText(const Json& embed) const = 0;
    // May throw: the editor then draws the fallback builder's view and
    // reports the failure.
    [[nodiscard]] virtual std::unique_ptr<EmbedView> build(const EmbedViewContext& context) const = 0;
};

using EmbedBuilderList = std::vector<std::shared_ptr<const EmbedBuilder>>;

// The key an embed value is picked by: the single key of its object, and
// for a custom embed ({"custom": JSON text of {custom type: payload}}) the
// custom type. Empty for a value of another shape.
[[nodiscard]] QString embedKeyOf(const Json& embed);

// The first builder of `builders` for `key`, or null.
[[nodiscard]] const EmbedBuilder* findEmbedBuilder(const EmbedBuilderList& builders, const QString& key);

// A muted chip around a short text: the fallback look of every embed that
// has no view (yet), for example "[表格]".
class EmbedChipView : public EmbedView {
public:
    EmbedChipView(QString text, const QFont& font, const QPalette& palette);
    [[nodiscard]] QSizeF size(double lineWidth) const override;
    [[nodiscard]] double baseline(double lineWidth) const override;
    void paint(QPainter& painter, const QRectF& rect) const override;
    [[nodiscard]] const QString& text() const { return text_; }

private:
    QString text_;
    QFont font_;
    QColor fill_;
    QColor ink_;
};

// The fallback builder: the chip of a plain text, by default "[" + key + "]"
// (or U+FFFC for a value without a key).
class FallbackEmbedBuilder : public EmbedBuilder {
public:
    using PlainText = std::function<QString(const Json&)>;
    explicit FallbackEmbedBuilder(PlainText plainText = {});
    [[nodiscard]] QString key() const override { return {}; }
    [[nodiscard]] QString plainText(const Json& embed) const override;
    [[nodiscard]] std::unique_ptr<EmbedView> build(const EmbedViewContext& context) const override;

private:
    PlainText plainText_;
};

}  // namespace platform::richtext
