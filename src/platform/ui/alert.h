#pragma once

#include "platform/ui/themed.h"

#include <QWidget>

namespace platform::ui {

class IconView;
class Label;

enum class AlertVariant { primary, destructive };

// An alert-style panel: an icon beside a title and a description, in a
// bordered box. The destructive look draws border, icon and texts in the
// destructive colour.
class Alert : public Themed<QWidget> {
    Q_OBJECT

public:
    explicit Alert(const QString& title = {}, const QString& description = {},
                   AlertVariant variant = AlertVariant::primary, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setDescription(const QString& description);
    // An icon name of the icon font; empty for none.
    void setIcon(const QString& icon);
    // Any view in place of the icon (the alert takes ownership).
    void setIconWidget(QWidget* icon);
    void setVariant(AlertVariant variant);

    [[nodiscard]] Label* titleLabel() const { return title_; }
    [[nodiscard]] Label* descriptionLabel() const { return description_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void themeChanged() override;

private:
    void setTitleRole();

    AlertVariant variant_;
    IconView* icon_;
    QWidget* iconWidget_ = nullptr;
    Label* title_;
    Label* description_;
};

}  // namespace platform::ui
