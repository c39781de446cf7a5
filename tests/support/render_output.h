#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

namespace testing_support {

// Renders are written only when someone asks to look at them, into the
// folder named by LORVAN_RENDER_DIR; without it a run leaves no pictures.
[[nodiscard]] inline QString renderDir() { return qEnvironmentVariable("LORVAN_RENDER_DIR"); }

// Writes `image` as <name>.png into the render folder, when one is asked for.
// False only when a folder was asked for and the file could not be written.
inline bool saveRender(const QImage& image, const QString& name) {
    const QString dir = renderDir();
    if (dir.isEmpty()) return true;
    QDir().mkpath(dir);
    return image.save(dir + u'/' + name + QStringLiteral(".png"));
}

// The widget as drawn, grabbed only when a render folder is asked for.
inline bool saveRender(QWidget& widget, const QString& name) {
    return renderDir().isEmpty() || saveRender(widget.grab().toImage(), name);
}

}  // namespace testing_support
