#pragma once

#include "platform/ui/animation.h"
#include "platform/ui/themed.h"

#include <QSvgRenderer>
#include <QWidget>

#include <optional>

namespace account::pages {

// One choice of the user-type page: its picture, title and line. The chosen
// card grows to 1.2 over 200 ms with its picture in the primary colour; the
// other, and both before any choice, stay muted at full size.
class UserTypeCard : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    UserTypeCard(const QString& picture, QString title, QString line, QWidget* parent = nullptr);

    void setChosen(bool chosen);
    [[nodiscard]] bool isChosen() const { return chosen_; }
    [[nodiscard]] double scale() const { return scale_.value(); }
    [[nodiscard]] const QString& title() const { return title_; }
    [[nodiscard]] QSize sizeHint() const override { return {180, 220}; }

signals:
    void pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSvgRenderer picture_;
    QString title_;
    QString line_;
    bool chosen_ = false;
    platform::ui::Animation scale_;
};

}  // namespace account::pages
