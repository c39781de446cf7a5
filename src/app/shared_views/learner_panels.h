#pragma once

#include "platform/ui/themed.h"

#include <QMargins>
#include <QWidget>

#include <any>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform::ui {
class Card;
class Label;
}  // namespace platform::ui

namespace app::shared_views {

// The views the reader's learning page composes a problem from. They show
// what the host passes and report taps; the rules live with the host.

// The child on a card surface, inset by the given amounts.
class PaddedPanel : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit PaddedPanel(QWidget* child, QMargins inset = QMargins(8, 8, 8, 8), QWidget* parent = nullptr);
    [[nodiscard]] platform::ui::Card* card() const { return card_; }

private:
    platform::ui::Card* card_;
};

class ContentNotice : public PaddedPanel {
    Q_OBJECT

public:
    explicit ContentNotice(const QString& text, QWidget* parent = nullptr);
};

class FinalAnswerSection : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit FinalAnswerSection(const QString& finalAnswerDelta, QWidget* parent = nullptr);
};

// The stem of a problem: the failure text, the loading skeleton or the
// stem's rich content.
class ProblemContentSection : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    ProblemContentSection(std::optional<QString> stemDelta, bool loading, std::int64_t learningSpectrumId,
                          QWidget* parent = nullptr);
};

// "途衡" over the read-only solution-flow view, which takes the remaining
// height; the host's inputs go to that view unchanged.
class SolutionFlowEntryButton : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit SolutionFlowEntryButton(std::any flowViewInputs, QWidget* parent = nullptr);
};

// The share of the progress bar: current / total clamped to 0..1.
[[nodiscard]] double problemProgress(int current, int total);

class ProblemIndexHeader : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    ProblemIndexHeader(int current, int total, QWidget* parent = nullptr);

protected:
    void themeChanged() override;

private:
    platform::ui::Label* label_;
};

class LearningModeBadge : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit LearningModeBadge(const QString& label, QWidget* parent = nullptr);
};

enum class LearningAction { continueOnly, selfEvaluate, next };
// Continue-only wins over self-evaluation.
[[nodiscard]] LearningAction learningActionOf(bool selfEvaluate, bool continueOnly);

class LearningActionSelector : public QWidget {
    Q_OBJECT

public:
    LearningActionSelector(std::any learningState, bool selfEvaluate, bool continueOnly, QWidget* parent = nullptr);
    [[nodiscard]] LearningAction action() const { return action_; }

private:
    LearningAction action_;
};

// One option card of the learning-mode picker; the whole card is the tap
// target, and Enter activates it when focused.
class LearningModeOption : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    struct Options {
        QString icon;
        QString title;
        QString description;
        std::function<void()> onTap;
        bool highlighted = false;
        std::optional<QString> badge;
    };
    explicit LearningModeOption(Options options, QWidget* parent = nullptr);
    [[nodiscard]] QColor backgroundColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void themeChanged() override;

private:
    Options options_;
    bool hovered_ = false;
    QWidget* icon_;
    platform::ui::Label* title_;
};

// The read-only page of a section node opened from a preview.
class SectionLectureCard : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    SectionLectureCard(const QString& title, const QString& lectureDelta, std::int64_t learningSpectrumId,
                       QWidget* parent = nullptr);
};

class SpectrumSearchSkeleton : public platform::ui::Themed<QWidget> {
    Q_OBJECT

public:
    explicit SpectrumSearchSkeleton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace app::shared_views
