/*
 * Writes a Delta as one HTML string. The writer first collects the lines and then goes through
 * them in order, sending each to one of three paths: a run of code lines, a list item, or a block
 * such as a heading or paragraph. List items leave their lists open for the lines that follow, so
 * the other two paths close all open lists before writing. Text and embeds inside list items and
 * blocks go through inlineHtml, while code lines keep only their text. Output and open lists
 * accumulate in the writer, so each writer serves one document.
 */
#include "platform/richtext/delta_html_writer.h"

#include "platform/json/json_text.h"
#include "platform/richtext/html_escape.h"

#include <QUrl>

#include <algorithm>

#include <vector>

namespace platform::richtext {

namespace {

using platform::json::Json;

// Limits nesting to nine open lists, as indent 0 already needs one.
constexpr int kMaxIndent = 8;

// Holds its own copy of what eachLine passes in, so that write can look ahead over following lines
// after the walk has ended.
struct Line {
    Delta content;
    Json attributes;
};

// Missing attributes, a missing key and a value that is not a string all give nullopt; an empty
// string is still returned as a value.
std::optional<QString> textAttribute(const Json& attributes, const char* key) {
    if (!attributes.is_object()) return std::nullopt;
    const auto it = attributes.find(key);
    if (it == attributes.end() || !it->is_string()) return std::nullopt;
    return platform::json::toQString(it->get<std::string>());
}

// Only a JSON true counts; the number 1 and the string "true" read as false.
bool flagAttribute(const Json& attributes, const char* key) {
    if (!attributes.is_object()) return false;
    const auto it = attributes.find(key);
    return it != attributes.end() && it->is_boolean() && it->get<bool>();
}

// Accepts integers and strings holding one, and limits both to low..high: a header of 9 or "9"
// becomes 6. Integers are clamped in 64 bits before the cast, so 2^32 + 1 gives the upper limit
// and not 1. A string that does not fit an int, a fraction or a boolean gives the fallback.
int intAttribute(const Json& attributes, const char* key, int low, int high, int fallback) {
    if (!attributes.is_object()) return fallback;
    const auto it = attributes.find(key);
    if (it == attributes.end()) return fallback;
    if (it->is_number_integer()) return int(std::clamp<std::int64_t>(it->get<std::int64_t>(), low, high));
    if (it->is_string()) {
        bool ok = false;
        const int value = QString::fromStdString(it->get<std::string>()).toInt(&ok);
        if (ok) return std::clamp(value, low, high);
    }
    return fallback;
}

// Only these three fixed words reach the style attribute, which is why the value is written
// without escaping. Any other value, "left" included, writes no style.
QString alignStyle(const Json& attributes) {
    const auto align = textAttribute(attributes, "align");
    if (align == QLatin1String("center") || align == QLatin1String("right") || align == QLatin1String("justify"))
        return QStringLiteral(" style=\"text-align:%1\"").arg(*align);
    return {};
}

// The host is required as well as the scheme, so "http:" alone is refused.
bool isHttpUrl(const QString& text) {
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// A path with one leading slash is accepted, but "//host/x" drops through to isHttpUrl, which
// refuses it for lack of a scheme.
bool isWritableImageSource(const QString& source) {
    const QString trimmed = source.trimmed();
    if (trimmed.startsWith(QLatin1String("data:image/"), Qt::CaseInsensitive)) return true;
    if (trimmed.startsWith(QLatin1String("cos://"))) return true;
    if (trimmed.startsWith(QLatin1Char('/')) && !trimmed.startsWith(QLatin1String("//"))) return true;
    return isHttpUrl(trimmed);
}

class HtmlWriter {
public:
    explicit HtmlWriter(const DeltaHtmlOptions& options) : options_(options) {}

    QString write(const Delta& delta) {
        std::vector<Line> lines;
        delta.eachLine([&](const Delta& content, const Json& attributes, int) {
            lines.push_back(Line{content, attributes});
            return true;
        });
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            // Tested before "list", so a line carrying both attributes is written as code.
            if (flagAttribute(line.attributes, "code-block")) {
                closeLists();
                out_ += QLatin1String("<pre>");
                // Consumes the whole run of code lines through the outer index. The "\n" goes
                // between lines only, so lines a, b and c become one <pre> holding "a\nb\nc".
                for (bool first = true; i < lines.size() && flagAttribute(lines[i].attributes, "code-block");
                     ++i, first = false) {
                    if (!first) out_ += QLatin1Char('\n');
                    out_ += plainTextOf(lines[i].content);
                }
                --i;
                out_ += QLatin1String("</pre>");
                continue;
            }
            if (const auto list = textAttribute(line.attributes, "list")) {
                // Any list value other than "ordered" is written as a bulleted list.
                listLine(line, *list == QLatin1String("ordered"));
                continue;
            }
            closeLists();
            blockLine(line);
        }
        closeLists();
        return out_;
    }

private:
    // itemOpen means that an <li> has been written without its </li>. It stays open because a
    // deeper list belongs inside it.
    struct OpenList {
        bool ordered;
        bool itemOpen;
    };

    // Needs at least one open list; the callers check the stack first.
    void closeTopList() {
        if (lists_.back().itemOpen) out_ += QLatin1String("</li>");
        out_ += lists_.back().ordered ? QLatin1String("</ol>") : QLatin1String("</ul>");
        lists_.pop_back();
    }

    void closeLists() {
        while (!lists_.empty()) closeTopList();
    }

    // Brings the stack to the line's depth and then opens its item. Bullets a, b and c with
    // indents 0, 1 and 0 give <ul><li>a<ul><li>b</li></ul></li><li>c</li></ul>: the inner list is
    // closed before c, and so is the item of a that contained it.
    void listLine(const Line& line, bool ordered) {
        const std::size_t depth = std::size_t(intAttribute(line.attributes, "indent", 0, kMaxIndent, 0)) + 1;
        while (lists_.size() > depth) closeTopList();
        if (lists_.size() == depth) {
            // A change between ordered and bulleted at the same depth ends that list, and the loop
            // below opens one of the new kind in its place.
            if (lists_.back().ordered != ordered) closeTopList();
            else if (lists_.back().itemOpen) {
                out_ += QLatin1String("</li>");
                lists_.back().itemOpen = false;
            }
        }
        // An indent that skips levels opens several lists at once. Those in between have no item,
        // and their false itemOpen keeps closeTopList from writing a stray </li>.
        while (lists_.size() < depth) {
            out_ += ordered ? QLatin1String("<ol>") : QLatin1String("<ul>");
            lists_.push_back(OpenList{ordered, false});
        }
        out_ += QLatin1String("<li") + alignStyle(line.attributes) + QLatin1Char('>');
        out_ += inlineOrBreak(line.content);
        lists_.back().itemOpen = true;
    }

    void blockLine(const Line& line) {
        // A block embed (a table) alone on its line stands without a paragraph.
        if (line.content.ops().size() == 1 && line.content.ops().front().isEmbed()) {
            const Op& op = line.content.ops().front();
            const Json& embed = op.embed();
            if (!(embed.is_object() && (embed.contains("image") || embed.contains("video")))) {
                // If the answer is not a block, the line goes on as a paragraph and embedHtml asks
                // the hook again, so the hook can run twice for one embed.
                const EmbedHtml html = customHtml(op);
                if (html.block) {
                    out_ += html.html;
                    return;
                }
            }
        }
        // Zero stands for no header, and negative values are clamped to it. A header takes
        // precedence over a blockquote.
        const int header = intAttribute(line.attributes, "header", 0, 6, 0);
        const QString tag = header > 0                                        ? QStringLiteral("h%1").arg(header)
                            : flagAttribute(line.attributes, "blockquote") ? QStringLiteral("blockquote")
                                                                            : QStringLiteral("p");
        out_ += QLatin1Char('<') + tag + alignStyle(line.attributes) + QLatin1Char('>');
        out_ += inlineOrBreak(line.content);
        out_ += QLatin1String("</") + tag + QLatin1Char('>');
    }

    // The break also stands in when the line holds only embeds that produced no HTML.
    QString inlineOrBreak(const Delta& content) {
        const QString html = inlineHtml(content);
        return html.isEmpty() ? QStringLiteral("<br>") : html;
    }

    [[nodiscard]] EmbedHtml customHtml(const Op& op) const {
        return options_.customEmbedHtml ? options_.customEmbedHtml(op) : EmbedHtml{};
    }

    // Embeds inside code lines are dropped, and so is inline formatting.
    QString plainTextOf(const Delta& content) const {
        QString text;
        for (const auto& op : content.ops())
            if (op.isText()) text += escapeHtml(op.text());
        return text;
    }

    // The declarations are joined first, so the whole attribute value passes through escapeHtml
    // once.
    QString styleAttribute(const QStringList& declarations) const {
        if (declarations.isEmpty()) return {};
        return QStringLiteral(" style=\"") + escapeHtml(declarations.join(QLatin1String("; "))) + QLatin1Char('"');
    }

    QStringList colourStyles(const Json& attributes) const {
        QStringList styles;
        if (!options_.isAllowedColor) return styles;
        if (const auto color = textAttribute(attributes, "color"); color && options_.isAllowedColor(*color))
            styles << QStringLiteral("color:") + *color;
        if (const auto background = textAttribute(attributes, "background");
            background && options_.isAllowedColor(*background))
            styles << QStringLiteral("background-color:") + *background;
        return styles;
    }

    QString embedHtml(const Op& op) const {
        const Json& embed = op.embed();
        if (embed.is_object() && embed.contains("image")) {
            // The contains check above is required: operator[] on a const Json must not be given a
            // missing key.
            const Json& value = embed["image"];
            const QString source = value.is_string() ? platform::json::toQString(value.get<std::string>()) : QString();
            // A value that is not a string leaves the source empty, so it ends in this placeholder
            // too.
            if (!isWritableImageSource(source)) return escapeHtml(QStringLiteral("[图片]"));
            QStringList styles;
            if (options_.opStyles) styles = options_.opStyles(op);
            return QStringLiteral("<img src=\"") + escapeHtml(source.trimmed()) + QLatin1Char('"') +
                   styleAttribute(styles) + QLatin1Char('>');
        }
        if (embed.is_object() && embed.contains("video")) {
            const Json& value = embed["video"];
            const QString source = value.is_string() ? platform::json::toQString(value.get<std::string>()) : QString();
            const QString label = escapeHtml(QStringLiteral("[视频]"));
            if (!isHttpUrl(source)) return label;
            return QStringLiteral("<a href=\"") + escapeHtml(source.trimmed()) + QStringLiteral("\">") + label +
                   QStringLiteral("</a>");
        }
        return customHtml(op).html;
    }

    // Wraps each text op from the inside out in a fixed order, with colour innermost and the link
    // outermost. A bold "x" with an allowed link becomes <a href="..."><strong>x</strong></a>. The
    // text is escaped before the first wrapper, since escaping later would also hit the tags.
    QString inlineHtml(const Delta& content) const {
        QString html;
        for (const auto& op : content.ops()) {
            if (op.isEmbed()) {
                html += embedHtml(op);
                continue;
            }
            if (!op.isText()) continue;
            const Json& attributes = op.attributes();
            QString piece = escapeHtml(op.text());
            const QStringList styles = colourStyles(attributes);
            if (!styles.isEmpty()) piece = QStringLiteral("<span") + styleAttribute(styles) + QLatin1Char('>') + piece + QStringLiteral("</span>");
            if (flagAttribute(attributes, "code")) piece = QStringLiteral("<code>") + piece + QStringLiteral("</code>");
            const auto script = textAttribute(attributes, "script");
            if (script == QLatin1String("sub")) piece = QStringLiteral("<sub>") + piece + QStringLiteral("</sub>");
            else if (script == QLatin1String("super")) piece = QStringLiteral("<sup>") + piece + QStringLiteral("</sup>");
            if (flagAttribute(attributes, "strike")) piece = QStringLiteral("<s>") + piece + QStringLiteral("</s>");
            if (flagAttribute(attributes, "underline")) piece = QStringLiteral("<u>") + piece + QStringLiteral("</u>");
            if (flagAttribute(attributes, "italic")) piece = QStringLiteral("<em>") + piece + QStringLiteral("</em>");
            if (flagAttribute(attributes, "bold")) piece = QStringLiteral("<strong>") + piece + QStringLiteral("</strong>");
            if (const auto link = textAttribute(attributes, "link");
                link && options_.isAllowedLink && options_.isAllowedLink(*link))
                piece = QStringLiteral("<a href=\"") + escapeHtml(link->trimmed()) + QStringLiteral("\">") + piece +
                        QStringLiteral("</a>");
            html += piece;
        }
        return html;
    }

    // Held by reference, so the options must outlive the writer.
    const DeltaHtmlOptions& options_;
    QString out_;
    // Outermost list first; the size is the current nesting depth.
    std::vector<OpenList> lists_;
};

}  // namespace

QString deltaToHtml(const Delta& delta, const DeltaHtmlOptions& options) { return HtmlWriter(options).write(delta); }

}  // namespace platform::richtext
