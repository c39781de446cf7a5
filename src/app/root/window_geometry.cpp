/*
 * Places the main window and remembers where it was. keepWindowGeometry sets a first geometry at
 * once and attaches a keeper to the window; a detached coroutine then reads the stored record and,
 * if it still fits a present screen, moves the window there. On close the keeper writes the record
 * back as JSON text under the same key. The rules that compute rectangles take screens as plain
 * values and touch no window.
 */
#include "app/root/window_geometry.h"

#include "app/preferences/app_preferences.h"
#include "platform/async/unawaited.h"
#include "platform/json/json.h"
#include "platform/json/json_text.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace app::root {

namespace {

using platform::json::Json;

std::vector<ScreenArea> currentScreens() {
    std::vector<ScreenArea> screens;
    for (const QScreen* screen : QGuiApplication::screens()) screens.push_back({screen->name(), screen->availableGeometry()});
    return screens;
}

// The size is cut down first, so the upper bound passed to std::clamp cannot fall below the lower
// one, which std::clamp requires. QRect::right() is left + width - 1, hence the + 1. On an area
// 1920 wide starting at 0, a window 1280 wide may start at 640 at most, so a left edge of 1700
// becomes 640.
QRect clampedInto(QRect geometry, const QRect& available) {
    geometry.setSize(geometry.size().boundedTo(available.size()));
    geometry.moveLeft(std::clamp(geometry.left(), available.left(), available.right() + 1 - geometry.width()));
    geometry.moveTop(std::clamp(geometry.top(), available.top(), available.bottom() + 1 - geometry.height()));
    return geometry;
}

// Saves the window's place when it closes; restores it when the preferences
// are read.
class GeometryKeeper final : public QObject {
public:
    // The window is also the parent, so the keeper is deleted with it and needs no other owner.
    explicit GeometryKeeper(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

    void restore(const SavedWindowGeometry& saved) {
        const auto geometry = restorableGeometry(saved, currentScreens());
        if (!geometry || !window_) return;
        // The normal geometry is set before maximising, so the window has a place to return to
        // when it is un-maximised. Other window state flags are kept.
        window_->setGeometry(*geometry);
        if (saved.maximized) window_->setWindowState(window_->windowState() | Qt::WindowMaximized);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Close) save();
        return QObject::eventFilter(watched, event);
    }

private:
    void save() {
        if (!window_) return;
        const QScreen* screen = window_->screen();
        // A maximised window's geometry() is the area it fills, so the normal geometry is stored
        // with the flag instead.
        SavedWindowGeometry saved{.screen = screen ? screen->name() : QString(),
                                  .geometry = window_->isMaximized() ? window_->normalGeometry() : window_->geometry(),
                                  .maximized = window_->isMaximized()};
        // The write may finish after the window is gone. The text is therefore built first and
        // passed as a parameter, which lives in the coroutine's own frame, and the lambda captures
        // nothing.
        platform::async::startDetached(
            [](QString text) -> QCoro::Task<> {
                auto* preferences = co_await app::preferences::appPreferences();
                co_await preferences->setString(QString::fromLatin1(kWindowGeometryKey), std::move(text));
            }(saved.toText()),
            QStringLiteral("saveWindowGeometry"));
    }

    QPointer<QWidget> window_;
};

// The window can be closed while the preferences load, taking the keeper with it; the QPointer is
// tested after the wait for that reason.
QCoro::Task<> restoreSavedGeometry(QPointer<GeometryKeeper> keeper) {
    auto* preferences = co_await app::preferences::appPreferences();
    std::optional<QString> text;
    try {
        text = preferences->getString(QString::fromLatin1(kWindowGeometryKey));
    } catch (...) {
        // A value of another kind: as if none was stored.
    }
    if (!text || !keeper) co_return;
    if (const auto saved = SavedWindowGeometry::fromText(*text)) keeper->restore(*saved);
}

}  // namespace

QString SavedWindowGeometry::toText() const {
    Json json = Json::object();
    json["screen"] = platform::json::toStdString(screen);
    json["x"] = geometry.x();
    json["y"] = geometry.y();
    json["width"] = geometry.width();
    json["height"] = geometry.height();
    json["maximized"] = maximized;
    return QString::fromStdString(platform::json::encode(json));
}

// The screen and the four integers are required, while a missing or non-boolean "maximized" just
// reads as false. A width or height of zero or less rejects the whole record, and a parse error
// gives none instead of an exception.
std::optional<SavedWindowGeometry> SavedWindowGeometry::fromText(const QString& text) {
    try {
        const Json json = platform::json::parse(text.toUtf8());
        if (!json.is_object()) return std::nullopt;
        for (const char* key : {"x", "y", "width", "height"}) {
            if (!json.contains(key) || !json[key].is_number_integer()) return std::nullopt;
        }
        if (!json.contains("screen") || !json["screen"].is_string()) return std::nullopt;
        SavedWindowGeometry saved;
        saved.screen = QString::fromStdString(json["screen"].get<std::string>());
        saved.geometry = QRect(json["x"].get<int>(), json["y"].get<int>(), json["width"].get<int>(),
                               json["height"].get<int>());
        saved.maximized = json.contains("maximized") && json["maximized"].is_boolean() && json["maximized"].get<bool>();
        if (saved.geometry.width() <= 0 || saved.geometry.height() <= 0) return std::nullopt;
        return saved;
    } catch (...) {
        return std::nullopt;
    }
}

// For 1280x800 on a 1920x1080 area at the origin, the centre is (959, 539) and the window lands at
// (320, 140).
QRect firstWindowGeometry(QSize preferred, const QRect& available) {
    QRect geometry(QPoint(0, 0), preferred.boundedTo(available.size()));
    geometry.moveCenter(available.center());
    return geometry;
}

QSize minimumWindowSize(const QRect& available) { return kMinimumWindowSize.boundedTo(available.size()); }

std::optional<QRect> restorableGeometry(const SavedWindowGeometry& saved, const std::vector<ScreenArea>& screens) {
    const auto screen = std::find_if(screens.begin(), screens.end(),
                                     [&](const ScreenArea& area) { return area.name == saved.screen; });
    if (screen == screens.end() || screen->available.isEmpty()) return std::nullopt;
    QRect geometry = saved.geometry;
    // Growing comes before clamping, since a larger window may need to move. A saved 300x200 at
    // (1800, 1000) on a 1920x1040 area at the origin grows to 480x560 and is then moved to (1440,
    // 480).
    geometry.setSize(geometry.size().expandedTo(minimumWindowSize(screen->available)));
    return clampedInto(geometry, screen->available);
}

void keepWindowGeometry(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect available = screen->availableGeometry();
        window->setMinimumSize(minimumWindowSize(available));
        // Set without waiting for the preferences; it stays in force when nothing usable was
        // stored.
        window->setGeometry(firstWindowGeometry(kPreferredWindowSize, available));
    }
    auto* keeper = new GeometryKeeper(window);
    platform::async::startDetached(restoreSavedGeometry(keeper), QStringLiteral("restoreWindowGeometry"));
}

}  // namespace app::root
