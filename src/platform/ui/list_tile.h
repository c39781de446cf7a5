#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace platform::ui {

class Label;

// One row of a list: an optional leading view, a title with an optional
// subtitle below it, and an optional trailing view. A tile that is
// clickable shades on hover and emits clicked(); a disabled tile is muted.
class ListTile : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit ListTile(const QString& title = {}, const QString& subtitle = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    // The tile takes ownership; a new view replaces the old one.
    void setTitleWidget(QWidget* title);
    void setSubtitleWidget(QWidget* subtitle);
    void setLeading(QWidget* leading);
    void setTrailing(QWidget* trailing);
    void setClickable(bool clickable);
    [[nodiscard]] bool isClickable() const { return clickable_; }
    void setPadding(const QMargins& padding);

    [[nodiscard]] Label* titleLabel() const { return title_; }
    [[nodiscard]] Label* subtitleLabel() const { return subtitle_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void replace(QWidget*& slot, QWidget* widget, QBoxLayout* layout, int index);

    QHBoxLayout* row_;
    QVBoxLayout* texts_;
    Label* title_;
    Label* subtitle_;
    QWidget* titleWidget_ = nullptr;
    QWidget* subtitleWidget_ = nullptr;
    QWidget* leading_ = nullptr;
    QWidget* trailing_ = nullptr;
    bool clickable_ = false;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace platform::ui
