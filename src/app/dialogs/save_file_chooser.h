#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QWidget;

namespace app::dialogs {

// What a save dialog asks: its title, the name it suggests, the suffix it
// adds to a name typed without one (before it asks about overwriting, so
// the question covers the name that is finally written) and its filter.
struct SaveFileRequest {
    QString title;
    QString suggestedName;
    QString defaultSuffix;  // without the dot, e.g. "json"
    QString nameFilter;     // e.g. "JSON (*.json)"; empty allows every file
};

// The program's one save dialog. The program uses Qt's file dialog; tests
// replace it with a scripted chooser. `choose` gives the chosen path, or
// none when the user cancelled; it throws when the dialog cannot open.
class SaveFileChooser {
public:
    virtual ~SaveFileChooser() = default;
    [[nodiscard]] virtual QCoro::Task<std::optional<QString>> choose(SaveFileRequest request, QWidget* parent) = 0;
};

// Replaces the chooser; null restores Qt's file dialog.
void setSaveFileChooser(std::shared_ptr<SaveFileChooser> chooser);
[[nodiscard]] std::shared_ptr<SaveFileChooser> saveFileChooser();

}  // namespace app::dialogs
