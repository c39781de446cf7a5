#pragma once

#include "content/format/stored_json.h"

#include <QString>

// Plain-text views of stored rich text. They stay plain text: nothing here
// escapes HTML, so views show them with Qt::PlainText.
namespace content::format {

// "途衡引用已废弃，请打开途衡面板查看": what a deprecated scope reference shows.
[[nodiscard]] QString scopeReferenceNotice();

// One plain text of a stored field: text inserts joined, a formula as its
// marker, any other embed as "[embed]", trailing line breaks removed. A field
// that is not a list of insert ops (also inside {"ops"}) stays as it is.
[[nodiscard]] QString deltaJsonToPlainText(const QString& text);

// The plain text an editor copies for one embed value: a formula's marker
// (U+FFFC when it holds no formula), "[表格: caption]" or "[表格]",
// "[pending_media:image|video]", "[图片]", "[视频]", the scope-reference
// notice, or U+FFFC.
[[nodiscard]] QString embedPlainText(const Json& embedValue);

// Plain text as a stored field: one text insert holding the lines joined by
// "\n" and a final "\n", one paragraph per line. Equal texts give equal
// bytes, so fields written from the same lines compare equal.
[[nodiscard]] QString plainTextToDeltaJson(const QString& text);

}  // namespace content::format
