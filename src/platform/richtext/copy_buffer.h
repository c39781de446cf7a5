#pragma once

#include "platform/richtext/delta.h"

#include <QString>

namespace platform::richtext {

// The last copy made inside the program: the copied slice of a document and
// its plain text. One per process, like the system clipboard it shadows; a
// paste compares the clipboard's text with it to tell its own copy.
struct CopiedContent {
    Delta delta;
    QString plainText;

    friend bool operator==(const CopiedContent&, const CopiedContent&) = default;
};

[[nodiscard]] const CopiedContent& copyBuffer();
void setCopyBuffer(CopiedContent content);
// Empties the buffer (tests start from an empty one).
void resetCopyBuffer();

}  // namespace platform::richtext
