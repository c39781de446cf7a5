#pragma once

#include "protocol/models/people.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace account::pages {

inline constexpr char kManifestoShownKeyPrefix[] = "first_use_manifesto_shown_";

// The first-use manifesto dialog belongs to the signed-in home, a later
// part of the program, which registers its builder at start-up. With none
// registered no manifesto is shown and none is marked as shown.
using FirstUseManifestoDialogBuilder = std::function<QWidget*()>;
void registerFirstUseManifestoDialog(FirstUseManifestoDialogBuilder builder);
[[nodiscard]] bool hasFirstUseManifestoDialog();

// An author with a record id sees the manifesto once per user and device:
// after the next frame, unless a check for the same id is already pending
// or running.
void scheduleFirstUseManifesto(QWidget* context, const protocol::models::User& user);

// The check itself: marks the manifesto visible (the editor's guides wait
// for it), shows the dialog unless the preference says it was shown, and
// records it once closed. The id always leaves the pending set, also after
// an error, which is passed on.
QCoro::Task<> showFirstUseManifestoOnce(QPointer<QWidget> context, QString id);

// Whether a check for the id is pending or running (tests).
[[nodiscard]] bool firstUseManifestoPending(const QString& id);

}  // namespace account::pages
