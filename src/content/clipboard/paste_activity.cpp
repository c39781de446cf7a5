/*
 * Counts the pastes in progress under each controller's debug id. Each beginPasteActivity needs
 * one endPasteActivity with the same id, which the caller keeps for the length of the paste.
 */
#include "content/clipboard/paste_activity.h"

#include "platform/richtext/rich_text_controller.h"

#include <QHash>

namespace content::clipboard {

namespace {

const QString kAttachmentName = QStringLiteral("clipboardDebugControllerId");

QHash<qint64, int>& activity() {
    static QHash<qint64, int> counts;
    return counts;
}

}  // namespace

qint64 clipboardDebugControllerId(platform::richtext::RichTextController& controller) {
    static qint64 lastId = 0;
    if (const auto* id = controller.attachment<qint64>(kAttachmentName)) return *id;
    // Incremented before use, so the first id is 1.
    return controller.attach(kAttachmentName, ++lastId);
}

// An id not yet in the table enters with 0, so its first paste gives 1.
int beginPasteActivity(qint64 controllerId) { return ++activity()[controllerId]; }

int endPasteActivity(qint64 controllerId) {
    auto it = activity().find(controllerId);
    // An end without a begin gives 0 and adds no entry, so a count cannot turn negative.
    if (it == activity().end()) return 0;
    if (--it.value() > 0) return it.value();
    activity().erase(it);
    return 0;
}

// Entries go when their count reaches zero, so the size is the number of busy controllers, not of
// pastes.
int controllersWithPasteActivity() { return int(activity().size()); }

}  // namespace content::clipboard
