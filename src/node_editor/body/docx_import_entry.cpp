/*
 * Builds the context a docx import into a problem's stem needs, and runs an import against a rich
 * field. stemImportContext binds callbacks that send uploads to the pending media notifier and
 * references to the problem's media index; startFieldDocxImport then holds the field's busy flag
 * for the length of the detached run. Both keep only the container's address, so the container
 * must outlive the import.
 */
#include "node_editor/body/docx_import_entry.h"

#include "content/media/pending_media_notifier.h"
#include "node_editor/body/body_rich_field.h"
#include "node_editor/body/problem_stem_media.h"
#include "platform/async/unawaited.h"
#include "platform/state/container.h"

#include <QPointer>

namespace node_editor::body {

std::optional<actions::DocxImportContext> stemImportContext(platform::state::Container& container,
                                                            const ProblemEditorKey& key, protocol::Uuid nodeId,
                                                            std::int64_t spectrumId, std::function<void()> onImported) {
    // The provider is read only when it already exists; a problem without one yields no context.
    if (!container.exists(problemEditorProvider(key))) return std::nullopt;
    const auto value = container.read(problemEditorProvider(key));
    const auto* state = value.valueOrNull();
    if (!state) return std::nullopt;
    // Read anew at every call, so a problem removed meanwhile takes nothing.
    auto target = std::make_shared<ProblemStemMediaTarget>(container, key, nodeId, spectrumId);
    if (!target->isLoaded()) return std::nullopt;
    const auto place = target->place();
    auto* pending = &container;
    actions::DocxImportTarget importTarget{
        .nodeId = nodeId,
        .spectrumId = spectrumId,
        .deltaType = protocol::models::DeltaType::problemContent,
        .problemContentTempId = place.problemContentTempId,
        .problemContentId = place.problemContentId,
        .onPendingUpload =
            [pending](const content::media::PendingMediaUpload& upload) {
                pending->read(content::media::pendingMediaProvider.notifier())->addUpload(upload);
            },
        .onMediaIndex =
            [target](const actions::CosIndexList& entries) {
                if (target->isLoaded()) actions::mergeCosIndexesOfProblem(*target, entries);
            },
        .onEmbedRemoved =
            [pending](const QString& embedId) {
                pending->read(content::media::pendingMediaProvider.notifier())->remove(embedId);
            },
        .onEmbedsRemoved =
            [target](const QSet<QString>& keys) {
                if (target->isLoaded()) actions::removeCosIndexesOfProblem(*target, keys);
            },
    };
    return actions::DocxImportContext{.controller = state->contentController,
                                      .target = std::move(importTarget),
                                      .onImported = std::move(onImported),
                                      .targetLabel = QStringLiteral("题目内容")};
}

void startFieldDocxImport(BodyRichField* field, actions::DocxImportContext context,
                          platform::state::Container& container) {
    // The busy flag is also the guard: it is set before the task starts, so a press that arrives
    // while the task is suspended returns here.
    if (!field || field->importBusy()) return;
    field->setImportBusy(true);
    const QPointer<BodyRichField> self(field);
    // The lambda captures nothing, because its object is gone once this function returns.
    // Parameters live in the coroutine's frame and last across its suspensions.
    auto run = [](QPointer<BodyRichField> self, actions::DocxImportContext context,
                  platform::state::Container& container) -> QCoro::Task<> {
        try {
            (void)co_await actions::startDocxImport(self, std::move(context), container);
        } catch (...) {
            // The flag is cleared before the failure travels on to startDetached, so a failed
            // import leaves the button usable. A field destroyed meanwhile has made self null.
            if (self) self->setImportBusy(false);
            throw;
        }
        if (self) self->setImportBusy(false);
    };
    platform::async::startDetached(run(self, std::move(context), container), QStringLiteral("the field's docx import"));
}

}  // namespace node_editor::body
