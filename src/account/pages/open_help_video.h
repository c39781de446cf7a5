#pragma once

#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

namespace platform::state {
class Container;
}

namespace account::pages {

// The help video in a dialog of its own over the whole window, fading in and
// out; a tap beside it closes it. Titled "说明视频" without a title. Ends
// when it closes.
QCoro::Task<> openHelpVideo(QWidget* context, platform::state::Container& container, std::optional<QString> title,
                            QString videoUrl);

}  // namespace account::pages
