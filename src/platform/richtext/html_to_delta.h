#pragma once

#include "platform/richtext/delta.h"
#include "platform/richtext/html_document.h"

namespace platform::richtext {

// Reads pasted HTML as a Delta.
//
// Lines: p, div, h1-h6, li, blockquote, pre, tr, dt, dd and hr (and the
// usual block containers, which only end a line); <br> breaks a line. Line
// attributes: "header" 1-6, "list" "ordered"/"bullet" with "indent" for
// nesting (also the lists office programs write as paragraphs), "blockquote",
// "code-block" (text kept exactly), "align" from text-align. Inline: bold,
// italic, underline, strike, "script" sub/super, "code" and "link" (the href
// as written; callers decide which links to keep), each from its tags and
// overridden by a style declaration. Table rows become lines with their cells
// joined by a tab. <img src> becomes {"image": src}, as written.
//
// Dropped: colours, fonts, sizes, classes and every other style; script,
// style, template, head, svg, math, iframe, object and similar subtrees;
// comments. White space collapses outside pre; the last line's "\n" is
// dropped unless it carries line attributes. An unreadable document gives an
// empty Delta.
[[nodiscard]] Delta htmlToDelta(const HtmlDocument& document);

}  // namespace platform::richtext
