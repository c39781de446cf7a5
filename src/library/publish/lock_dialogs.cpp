/*
 * Builds the two dialogs met while a spectrum is being opened for editing. The progress dialog is
 * returned as a route that its caller has to close, while the conflict dialog is started here and
 * looks after itself.
 */
#include "library/publish/lock_dialogs.h"

#include "library/publish/open_spectrum_for_edit.h"
#include "platform/async/unawaited.h"
#include "platform/ui/dialog.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_host.h"
#include "platform/ui/progress_spinner.h"

#include <QHBoxLayout>

namespace library::publish {

namespace ui = platform::ui;

ui::ModalRoute* showLockProgressDialog(ui::OverlayHost* host) {
    auto* dialog = new ui::Dialog;
    dialog->setObjectName(QStringLiteral("mindmap-open-lock-progress"));
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(new ui::ProgressSpinner(ui::SpinnerSize::small));
    auto* text = new ui::Label(QString::fromUtf8(kLockProgressText));
    // Shows the text literally instead of letting the label guess whether it is rich text.
    text->setTextFormat(Qt::PlainText);
    layout->addWidget(text, 1);
    dialog->setBody(row);
    ui::ModalOptions options;
    options.barrierDismissible = false;
    options.escapeCloses = false;
    // The route is the caller's handle on the dialog. It has to be kept until the work is over,
    // since the dialog itself offers no way out.
    return new ui::ModalRoute(host, dialog, options);
}

// The dialog is built in a callback that captures nothing, so no local of the caller has to
// outlive this call.
void showLockConflictDialog(QWidget* context) {
    platform::async::startDetached(ui::showDialog(context,
                                                  [] {
                                                      auto* dialog = new ui::Dialog(QString::fromUtf8(kLockConflictTitle),
                                                                                    QString::fromUtf8(kLockConflictText));
                                                      dialog->setObjectName(QStringLiteral("mindmap-open-lock-conflict"));
                                                      dialog->titleLabel()->setTextFormat(Qt::PlainText);
                                                      dialog->descriptionLabel()->setTextFormat(Qt::PlainText);
                                                      // A close action needs no handler, and there is no
                                                      // result for anyone to read.
                                                      dialog->addCloseAction(QStringLiteral("确定"),
                                                                             ui::ButtonVariant::primary);
                                                      return dialog;
                                                  }),
                                   QStringLiteral("lock dialog"));
}

}  // namespace library::publish
