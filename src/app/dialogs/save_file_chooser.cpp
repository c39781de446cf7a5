/*
 * Keeps the one save chooser of the process in a static slot and fills it with Qt's file dialog
 * when nothing else was set.
 */
#include "app/dialogs/save_file_chooser.h"

#include "platform/ui/file_dialog.h"

#include <QFileDialog>

namespace app::dialogs {

namespace {

class QtSaveFileChooser final : public SaveFileChooser {
public:
    QCoro::Task<std::optional<QString>> choose(SaveFileRequest request, QWidget* parent) override {
        auto* dialog = new QFileDialog(parent, request.title);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // Lets the user name a file that does not exist yet.
        dialog->setFileMode(QFileDialog::AnyFile);
        if (!request.nameFilter.isEmpty()) dialog->setNameFilter(request.nameFilter);
        dialog->setDefaultSuffix(request.defaultSuffix);
        dialog->selectFile(request.suggestedName);
        co_return co_await platform::ui::chooseWithFileDialog(dialog);
    }
};

std::shared_ptr<SaveFileChooser>& chooserSlot() {
    static std::shared_ptr<SaveFileChooser> chooser;
    return chooser;
}

}  // namespace

void setSaveFileChooser(std::shared_ptr<SaveFileChooser> chooser) { chooserSlot() = std::move(chooser); }

std::shared_ptr<SaveFileChooser> saveFileChooser() {
    auto& chooser = chooserSlot();
    // Runs on first use and again after setSaveFileChooser(nullptr) has emptied the slot, which is
    // how null brings Qt's dialog back.
    if (!chooser) chooser = std::make_shared<QtSaveFileChooser>();
    return chooser;
}

}  // namespace app::dialogs
