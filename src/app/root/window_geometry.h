#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace app::root {

// The preference that remembers the main window between runs.
inline constexpr char kWindowGeometryKey[] = "window_geometry_v1";
// The size a first run asks for, and the least at which every page still
// works (the sign-in column with its padding, the user-type cards side by
// side); both give way to a smaller screen.
inline constexpr QSize kPreferredWindowSize{1280, 800};
inline constexpr QSize kMinimumWindowSize{480, 560};

// Where the window was: the screen's name, the window's frame-less geometry
// in the virtual desktop's logical pixels, and whether it was maximised.
struct SavedWindowGeometry {
    QString screen;
    QRect geometry;
    bool maximized = false;

    [[nodiscard]] QString toText() const;
    // None for text that is not such a record.
    [[nodiscard]] static std::optional<SavedWindowGeometry> fromText(const QString& text);
};

// A screen as the geometry rules see it: its name and its available area
// (without panels and docks), in logical pixels.
struct ScreenArea {
    QString name;
    QRect available;
};

// The first window: the preferred size clamped to the available area, centred in it.
[[nodiscard]] QRect firstWindowGeometry(QSize preferred, const QRect& available);
// The minimum size, never larger than the available area.
[[nodiscard]] QSize minimumWindowSize(const QRect& available);
// The saved geometry when its screen still exists, moved and clamped into
// that screen's available area; none when the screen is gone.
[[nodiscard]] std::optional<QRect> restorableGeometry(const SavedWindowGeometry& saved,
                                                      const std::vector<ScreenArea>& screens);

// Gives `window` its first geometry on the screen it will open on, then the
// remembered one when the preferences hold one for a screen that is still
// there, and remembers it again when the window closes.
void keepWindowGeometry(QWidget* window);

}  // namespace app::root
