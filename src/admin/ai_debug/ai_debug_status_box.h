#pragma once

#include "platform/ui/themed.h"
#include "protocol/models/admin_ai_debug.h"

#include <QColor>
#include <QWidget>

#include <functional>

namespace platform::ui {
class Label;
struct Theme;
}

namespace admin {

// The accent a box takes from the theme: the error or the primary colour.
enum class AiDebugAccent { error, primary };

// A bordered box in an accent colour: a bold title and, 4 below, the
// message (the AI debugging page's and the prompt context's status boxes).
class AiDebugStatusBox : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AiDebugStatusBox(QWidget* parent = nullptr);

    void present(AiDebugAccent accent, const QString& title, const QString& message);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString message() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AiDebugAccent accent_ = AiDebugAccent::primary;
    platform::ui::Label* title_;
    platform::ui::Label* message_;
};

// One diagnostic: "severity · code", the message and, when given, "路径："
// and the path; bordered in the error colour for "hard", else the primary.
class AiDebugDiagnosticTile : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit AiDebugDiagnosticTile(const protocol::models::AdminAiDebugDiagnostic& diagnostic, QWidget* parent = nullptr);

    [[nodiscard]] bool isHard() const { return hard_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool hard_;
};

}  // namespace admin
