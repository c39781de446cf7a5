#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace content::media {

// The image resize dialog: two sliders from 60 to the maxima, each move
// applied at once through `onChanged` (width, height); "恢复自适应" runs
// `onReset` and closes.
[[nodiscard]] QWidget* buildImageResizeDialog(double width, double height, double maxWidth, double maxHeight,
                                              std::function<void(double, double)> onChanged,
                                              std::function<void()> onReset);
// Slider position of a value: (v − 60) / (max − 60).
[[nodiscard]] double resizeSliderPosition(double value, double maximum);
[[nodiscard]] double resizeValueAt(double position, double maximum);

// Opens the resize dialog over `view`, starting at the given size, else the
// screen's width and half its height, kept between 60 and the screen.
QCoro::Task<> showMediaSizeDialog(QWidget* view, std::optional<double> height, std::optional<double> width,
                                  std::function<void()> reset, std::function<void(double, double)> apply);

// "确认删除" + kind; true only for "删除".
[[nodiscard]] QWidget* buildEmbedDeletionConfirm(const QString& kind);
QCoro::Task<bool> confirmEmbedDeletion(QWidget* view, QString kind);

}  // namespace content::media
