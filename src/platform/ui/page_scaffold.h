#pragma once

#include "platform/ui/themed.h"

#include <QMargins>
#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace platform::ui {

class Label;

// How a page header looks: its padding, its box (fill, bottom border,
// corner radius), its height limits and the spacing between its actions.
// A layer above the kit derives its own styles from it (a compact header
// for nested pages, say).
struct HeaderStyle {
    QMargins padding{16, 12, 16, 12};
    // Invalid colours fall back to the theme (background fill, border line).
    QColor fill;
    QColor border;
    bool drawFill = true;
    bool drawBorder = true;
    qreal radius = 0;
    int minHeight = 56;
    int maxHeight = QWIDGETSIZE_MAX;
    // Between the leading actions, and between the trailing ones.
    int actionSpacing = 8;
    // Between the leading part, the title and the trailing part.
    int titleSpacing = 12;
};

// A page header: leading actions (a back button, say), a title of at most
// two lines, and trailing actions.
class PageHeader : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit PageHeader(const QString& title = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // A view in place of the title text (the header takes ownership).
    void setTitleWidget(QWidget* title);
    void addLeading(QWidget* widget);
    void addTrailing(QWidget* widget);
    void setHeaderStyle(const HeaderStyle& style);
    [[nodiscard]] const HeaderStyle& headerStyle() const { return style_; }
    [[nodiscard]] Label* titleLabel() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HeaderStyle style_;
    QHBoxLayout* row_;
    QHBoxLayout* leading_;
    QHBoxLayout* trailing_;
    Label* title_;
    QWidget* titleWidget_ = nullptr;
};

// A full page: an optional header above the content, on the theme's
// background.
class PageScaffold : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit PageScaffold(QWidget* parent = nullptr);

    // The scaffold takes ownership; a new one replaces the old one.
    void setHeader(PageHeader* header);
    void setContent(QWidget* content);
    [[nodiscard]] PageHeader* header() const { return header_; }
    [[nodiscard]] QWidget* content() const { return content_; }
    void setContentPadding(const QMargins& padding);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* column_;
    QVBoxLayout* body_;
    PageHeader* header_ = nullptr;
    QWidget* content_ = nullptr;
};

}  // namespace platform::ui
