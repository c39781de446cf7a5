#pragma once

#include "spectrum_editor/session/common/records.h"

#include <QHash>
#include <QString>

#include <vector>

namespace editor {

// Returns when every problem has embedded content; else a
// ProblemContentHydrationException (contentNotReadyAfterHydrate) for the
// first one without.
void checkProblemsHydrated(const std::vector<ProblemPtr>& problems);

struct NodeClone {
    NodePtr clone;
    // Every known id of source problem j (and of problem j as the spectrum
    // in edit holds it) to the new temporary id of copied problem j.
    QHash<QString, QString> idMap;
};

// A copy that shares no identity with `node`: a new node id, and for every
// problem a not yet saved content (new temporary id, no id) carrying the
// source's content, answer and media, with the source's id as previous id.
// The copy keeps the children and loses the tags. `currentProblems` is the
// node's problem list in the spectrum in edit. A
// ProblemContentHydrationException (contentMissingInClone) for a problem
// without embedded content.
[[nodiscard]] NodeClone cloneNode(const models::ServerNode& node, const std::vector<ProblemPtr>& currentProblems);

// Stored rich text with `line` appended as one plain line: every line break
// of the text goes, then the line and a final line break. Plain text becomes
// a document first; a document in the {"ops"} form is read as its ops. The
// result is written as an op list. An empty line, or text that cannot be
// read, comes back unchanged.
[[nodiscard]] QString appendLineToContent(const QString& stored, const QString& line);

}  // namespace editor
