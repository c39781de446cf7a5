#pragma once

#include "learning/blackboard/blackboard_board_store.h"
#include "learning/blackboard/blackboard_controller.h"
#include "learning/presentation/presentation_geometry.h"
#include "learning/presentation/presentation_state.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

class QStackedWidget;

namespace platform::router {
class PagePopGuard;
}
namespace platform::state {
class Container;
class ProviderWatcher;
}  // namespace platform::state
namespace platform::ui {
class Button;
class Label;
class ResizableSplit;
}  // namespace platform::ui

namespace learning {

class BlackboardLayer;
class Presentation;
class PresentationBrushPanel;
class PresentationLectureSurface;
class PresentationMindmapPanel;

// The page of "/presentation/:spectrumId": the header with full screen, the
// loading, error, picker and presentation bodies, the keyboard of the
// lecture, and the exit that warns that drawings are lost. It owns the
// blackboard controller and board store for its lifetime.
class PresentationScreen : public QWidget {
    Q_OBJECT

public:
    PresentationScreen(platform::state::Container& container, std::int64_t spectrumId, QWidget* parent = nullptr);
    ~PresentationScreen() override;

    [[nodiscard]] BlackboardController& blackboard() { return controller_; }
    [[nodiscard]] BlackboardBoardStore& boards() { return boards_; }
    [[nodiscard]] std::shared_ptr<Presentation> presentation() const { return presentation_; }
    [[nodiscard]] QString titleText() const;
    [[nodiscard]] bool isFullScreen() const { return fullScreen_; }
    void setFullScreen(bool on);
    // The exit: confirmation, then every board forgotten and the page popped.
    void exitPresentation();
    // An exit's confirmation is open or its answer is still being carried out.
    [[nodiscard]] bool exitInProgress() const { return exitInProgress_; }
    // Reads the laid-out flow area and reveal bar again: where the outer
    // board lets pointers through and what the brush panel keeps clear of.
    void measureGeometry();
    [[nodiscard]] const PresentationGeometry& geometry() const { return geometry_; }
    [[nodiscard]] bool dividerDragging() const { return dividerDragging_; }
    [[nodiscard]] double dividerOffset() const { return dividerOffset_; }
    [[nodiscard]] double lectureScrollOffset() const { return lectureScrollOffset_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();
    void scheduleMeasure();
    void applyOuterBoard();
    // Lays the split out for its width from the remembered divider offset.
    void applySplit();
    void showBody(const PresentationState& state);
    void placePresenting(bool fullScreen);
    void cycleBlackboardMode(const PresentationState& state);
    // The lecture's keys (reveal, hide, back, close, the board's modes);
    // false for any other key and for a key held down.
    bool handleKey(const QKeyEvent& event);

    platform::state::Container& container_;
    std::int64_t spectrumId_;
    BlackboardController controller_;
    BlackboardBoardStore boards_;
    std::shared_ptr<Presentation> presentation_;
    platform::state::ProviderWatcher* watcher_ = nullptr;
    platform::router::PagePopGuard* popGuard_ = nullptr;
    platform::ui::Label* title_ = nullptr;
    platform::ui::Button* fullScreenButton_ = nullptr;
    platform::ui::Button* landscapeButton_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QWidget* loadingBody_ = nullptr;
    QWidget* errorBody_ = nullptr;
    platform::ui::Label* errorText_ = nullptr;
    QWidget* pickerBody_ = nullptr;
    QWidget* presentingBody_ = nullptr;
    platform::ui::ResizableSplit* split_ = nullptr;
    PresentationMindmapPanel* pickerPanel_ = nullptr;
    PresentationMindmapPanel* sidePanel_ = nullptr;
    PresentationLectureSurface* surface_ = nullptr;
    BlackboardLayer* outerLayer_ = nullptr;
    PresentationBrushPanel* brushPanel_ = nullptr;
    bool fullScreen_ = false;
    bool exitInProgress_ = false;
    bool dividerDragging_ = false;
    bool deferredSplit_ = false;
    double dividerOffset_ = 320;
    bool measureScheduled_ = false;
    PresentationGeometry geometry_;
    std::optional<PresentationState> shownState_;
    std::optional<QString> shownBoard_;
    double lectureScrollOffset_ = 0;
};

}  // namespace learning
