#pragma once

#include "platform/ui/themed.h"

#include <QMargins>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace platform::ui {

class Label;

// A card surface: the theme's card colour, a border and rounded corners,
// with an optional title and description above its content and a footer
// below it.
class Card : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit Card(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setDescription(const QString& description);
    // The card takes ownership; a new content or footer replaces the old one.
    void setContent(QWidget* content);
    void setFooter(QWidget* footer);
    [[nodiscard]] QWidget* content() const { return content_; }
    [[nodiscard]] Label* titleLabel() const { return title_; }

    void setPadding(const QMargins& padding);
    void setSpacing(int spacing);
    void setRadius(qreal radius);
    // Fill and border apart from the theme (invalid colours go back to it).
    void setFill(const QColor& fill);
    void setBorderColor(const QColor& border);
    void setShadow(bool shadow);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    QVBoxLayout* layout_;
    Label* title_;
    Label* description_;
    QWidget* content_ = nullptr;
    QWidget* footer_ = nullptr;
    qreal radius_ = 12;
    QColor fill_;
    QColor border_;
    bool shadow_ = false;
};

}  // namespace platform::ui
