/*
 * Provides the image resize dialog and the confirmation for deleting an embed. showMediaSizeDialog
 * derives the maxima and starting size from the screen, then has buildImageResizeDialog lay out
 * two sliders that work in positions from 0 to 1. A move is turned back into a length, stored in a
 * state both sliders share, and passed on at once, so closing the dialog neither applies nor
 * undoes anything. The deletion dialog changes nothing itself and only returns the answer.
 */
#include "content/media/media_size_dialogs.h"

#include "app/dialogs/show_app_dialog.h"
#include "content/media/media_dialog_parts.h"
#include "platform/ui/dialog.h"
#include "platform/ui/slider.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace content::media {

namespace {

// Smallest width or height the sliders can give, and the zero point of both conversions below.
constexpr double kMinimumSide = 60;

// The current size, shared by both slider handlers so that a move of one side is reported together
// with the latest value of the other.
struct ResizeState {
    double width;
    double height;
};

// A label, the slider and the value printed without decimals.
QWidget* sliderRow(const QString& label, double value, double maximum, platform::ui::Slider*& slider,
                   platform::ui::Label*& shown) {
    auto* row = new QWidget();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new platform::ui::Label(label, platform::ui::TextRole::bodyMedium));
    slider = new platform::ui::Slider();
    slider->setRange(0, 1);
    // Set before the caller connects valueChanged, so placing the slider at its start does not
    // reach onChanged.
    slider->setValue(resizeSliderPosition(value, maximum));
    layout->addWidget(slider, 1);
    shown = new platform::ui::Label(QString::number(std::llround(value)), platform::ui::TextRole::bodyMedium);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A fixed width keeps the slider from changing length as the number gains or loses digits.
    shown->setFixedWidth(56);
    layout->addWidget(shown);
    return row;
}

}  // namespace

double resizeSliderPosition(double value, double maximum) {
    // With no room above the minimum the division below would be by zero or a negative span, so
    // the slider rests at the start.
    if (maximum <= kMinimumSide) return 0;
    // With a maximum of 1280, a value of 670 gives 610 / 1220 = 0.5. Values outside the range land
    // on the nearer end.
    return std::clamp((value - kMinimumSide) / (maximum - kMinimumSide), 0.0, 1.0);
}

// Inverse of resizeSliderPosition for values within the range: 0.5 with a maximum of 1280 gives
// 670 again. The position is not clamped here and relies on the slider's range of 0 to 1.
double resizeValueAt(double position, double maximum) { return position * (maximum - kMinimumSide) + kMinimumSide; }

QWidget* buildImageResizeDialog(double width, double height, double maxWidth, double maxHeight,
                                std::function<void(double, double)> onChanged, std::function<void()> onReset) {
    auto* dialog = new platform::ui::Dialog(QStringLiteral("调整图片大小"));
    // Held by shared pointer because the handlers outlive this function; it is freed with the last
    // of them.
    auto state = std::make_shared<ResizeState>(ResizeState{width, height});
    platform::ui::Slider* widthSlider = nullptr;
    platform::ui::Slider* heightSlider = nullptr;
    platform::ui::Label* widthShown = nullptr;
    platform::ui::Label* heightShown = nullptr;
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    // sliderRow fills in the slider and label pointers, so both rows must exist before the
    // connections below capture them.
    column->addWidget(sliderRow(QStringLiteral("宽度"), width, maxWidth, widthSlider, widthShown));
    column->addWidget(sliderRow(QStringLiteral("高度"), height, maxHeight, heightSlider, heightShown));
    column->addSpacing(8);
    auto* reset = new platform::ui::Button(QStringLiteral("恢复自适应"), platform::ui::ButtonVariant::ghost);
    column->addWidget(reset, 0, Qt::AlignRight);
    QObject::connect(widthSlider, &platform::ui::Slider::valueChanged, widthSlider,
                     [state, maxWidth, widthShown, onChanged](double position) {
                         state->width = resizeValueAt(position, maxWidth);
                         widthShown->setText(QString::number(std::llround(state->width)));
                         // The unrounded width is passed on; only the label is rounded.
                         if (onChanged) onChanged(state->width, state->height);
                     });
    QObject::connect(heightSlider, &platform::ui::Slider::valueChanged, heightSlider,
                     [state, maxHeight, heightShown, onChanged](double position) {
                         state->height = resizeValueAt(position, maxHeight);
                         heightShown->setText(QString::number(std::llround(state->height)));
                         if (onChanged) onChanged(state->width, state->height);
                     });
    QObject::connect(reset, &platform::ui::Button::clicked, reset, [reset, onReset] {
        // The reset runs before the modal is closed, while the button and this handler's captures
        // still exist.
        if (onReset) onReset();
        platform::ui::closeModalOf(reset);
    });
    dialog->setBody(body);
    dialog->addAction(closingButton(QStringLiteral("关闭"), platform::ui::ButtonVariant::primary, {}));
    return dialog;
}

// Height comes before width here, and reset before apply, the opposite of buildImageResizeDialog.
// The types match either way, so the compiler does not catch swapped sizes.
QCoro::Task<> showMediaSizeDialog(QWidget* view, std::optional<double> height, std::optional<double> width,
                                  std::function<void()> reset, std::function<void(double, double)> apply) {
    if (!view) co_return;
    // Falls back from the view's screen to the primary one, and to a fixed size when there is
    // none.
    const auto* screen = view->screen() ? view->screen() : QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->size() : QSize(1280, 800);
    // Keeps each maximum at 60 or more, since std::clamp below requires that its lower bound not
    // exceed the upper.
    const double maxWidth = std::max<double>(area.width(), kMinimumSide);
    const double maxHeight = std::max<double>(area.height(), kMinimumSide);
    const double startWidth = std::clamp(width.value_or(maxWidth), kMinimumSide, maxWidth);
    // On a screen of 1280 by 800 with no size given, the dialog starts at 1280 by 400.
    const double startHeight = std::clamp(height.value_or(maxHeight / 2), kMinimumSide, maxHeight);
    (void)co_await app::dialogs::showAppDialog(
        [=] { return buildImageResizeDialog(startWidth, startHeight, maxWidth, maxHeight, apply, reset); }, view);
}

// `kind` is placed into both the title and the sentence, so it should be a noun that reads well in
// each.
QWidget* buildEmbedDeletionConfirm(const QString& kind) {
    auto* dialog = new platform::ui::Dialog(QStringLiteral("确认删除") + kind);
    dialog->setBody(linesBody({dialogLine(QStringLiteral("删除后将从当前内容中移除此") + kind + QStringLiteral("。"))}));
    dialog->addAction(closingButton(QStringLiteral("取消"), platform::ui::ButtonVariant::outline, false));
    dialog->addAction(closingButton(QStringLiteral("删除"), platform::ui::ButtonVariant::destructive, true));
    return dialog;
}

QCoro::Task<bool> confirmEmbedDeletion(QWidget* view, QString kind) {
    if (!view) co_return false;
    const QVariant answer = co_await app::dialogs::showAppDialog([kind] { return buildEmbedDeletionConfirm(kind); }, view);
    // Closing without a choice yields no valid answer and counts as a refusal, so the embed stays.
    co_return answer.isValid() && answer.toBool();
}

}  // namespace content::media
