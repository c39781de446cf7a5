#pragma once

#include "platform/richtext/delta.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform::richtext {

// What an embed that is neither an image nor a video is written as. `block`
// HTML (a table) alone on its line is written without a paragraph around it.
struct EmbedHtml {
    QString html;
    bool block = false;
};

struct DeltaHtmlOptions {
    // Inline style declarations added to one operation's element (images).
    std::function<QStringList(const Op&)> opStyles;
    // Every other embed; the hook escapes what it writes. None: nothing.
    std::function<EmbedHtml(const Op&)> customEmbedHtml;
    // Which links get an href (the text stays either way). None: no link.
    std::function<bool(const QString&)> isAllowedLink;
    // Which "color" and "background" values are written. None: no colour.
    std::function<bool(const QString&)> isAllowedColor;
};

// A Delta as HTML for other programs: <p> per line (<p><br></p> when empty),
// <h1>-<h6>, <ul>/<ol> nested by "indent", <blockquote>, one <pre> per run of
// code-block lines, text-align; <strong>, <em>, <u>, <s>, <sub>/<sup>,
// <code>, <a href>; colours as inline styles only when allowed; fonts and
// sizes left out. Images are <img> when their source is http(s), a "data:"
// image, a "cos:" reference or a path, else the text "[图片]"; a video is a
// link with the text "[视频]" to its http(s) address, else that text alone.
// Every text and attribute value is escaped with escapeHtml.
[[nodiscard]] QString deltaToHtml(const Delta& delta, const DeltaHtmlOptions& options = {});

}  // namespace platform::richtext
