/*
 * Turns the XML parts of an unpacked .docx into Delta insert operations, review notes and
 * warnings. The relationships and numbering formats are loaded first, then the main document is
 * walked once by a forward-only reader that is handed down from body to paragraph, run, table and
 * formula. Each of these methods is entered on a start element and must return with the matching
 * end consumed, or the caller's loop loses its place. Paragraph content goes through a sink
 * interface, so the same code fills the body and table cells, while notes, counters and the
 * content flag gather in the converter.
 */
#include "support/server/docx_conversion.h"

#include "content/format/math_embed_data.h"
#include "content/format/stored_json.h"
#include "content/format/table_embed_data.h"

#include <QMap>
#include <QXmlStreamReader>

#include <functional>
#include <map>
#include <memory>

namespace testing_support {

namespace {

using platform::json::Json;
namespace fmt = content::format;

// Placeholders written into the text where an element could not be converted. Each goes together
// with a note, so the gap shows both in place and in the review list.
const QString kUnsupportedImageText = QStringLiteral("[图片无法导入]");
const QString kUnsupportedTableText = QStringLiteral("[表格暂不支持导入]");
const QString kUnsupportedFormulaText = QStringLiteral("[公式暂不支持导入]");

// Word and math elements are matched by namespace and local name, so a document that binds other
// prefixes than the usual w and m reads the same.
const QString kWordNs = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kMathNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/math");
const QString kRelNs = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

bool isWord(const QXmlStreamReader& xml, QLatin1StringView name) {
    return xml.namespaceUri() == kWordNs && xml.name() == name;
}
bool isMath(const QXmlStreamReader& xml, QLatin1StringView name) {
    return xml.namespaceUri() == kMathNs && xml.name() == name;
}
// A missing attribute gives an empty string. Callers build on that: toggleOn takes it as on, and
// toInt turns it into 0.
QString wordAttribute(const QXmlStreamReader& xml, QLatin1StringView name) {
    return xml.attributes().value(kWordNs, name).toString();
}
QString mathAttribute(const QXmlStreamReader& xml, QLatin1StringView name) {
    return xml.attributes().value(kMathNs, name).toString();
}
// An on/off property such as <w:b/>: on unless its value says off.
bool toggleOn(const QXmlStreamReader& xml) {
    // <w:b/> without a value is therefore on. The value none is there for underline, which shares
    // this test: <w:u w:val="single"/> is on, <w:u w:val="none"/> is off.
    const QString value = wordAttribute(xml, QLatin1StringView("val"));
    return value != QLatin1String("0") && value != QLatin1String("false") && value != QLatin1String("off") &&
           value != QLatin1String("none");
}

// The MIME type of a media part, by its first bytes, else its extension;
// empty for what the import does not keep (EMF and WMF among them).
QString imageMimeOf(const QString& name, const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG")) return QStringLiteral("image/png");
    if (bytes.startsWith("\xFF\xD8\xFF")) return QStringLiteral("image/jpeg");
    if (bytes.startsWith("GIF8")) return QStringLiteral("image/gif");
    // RIFF is a container that other formats such as WAV use too, so the format tag at bytes 8 to
    // 11 has to match as well.
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP") return QStringLiteral("image/webp");
    if (bytes.startsWith("BM")) return QStringLiteral("image/bmp");
    Q_UNUSED(name);
    return {};
}

// Where the inline content of a paragraph goes: the body's operations or
// the runs of a table cell.
class InlineSink {
public:
    virtual ~InlineSink() = default;
    virtual void text(const QString& text, const Json& attributes) = 0;
    virtual void image(const QString& dataUri, const QString& mimeType, const QString& alt) = 0;
    virtual void formula(const QString& latex) = 0;
    // Also called for a line break inside a run, so one paragraph may end more than once.
    virtual void paragraphEnd() = 0;
};

// Only the formats that are on get a key. Plain text thus gives an empty object, which both sinks
// store as no attributes at all.
Json textAttributes(bool bold, bool italic, bool underline, bool strike) {
    Json attributes = Json::object();
    if (bold) attributes["bold"] = true;
    if (italic) attributes["italic"] = true;
    if (underline) attributes["underline"] = true;
    if (strike) attributes["strike"] = true;
    return attributes;
}

class BodySink final : public InlineSink {
public:
    // Keeps a reference to an array it does not own. In run() that array belongs to the result,
    // which may be moved out only after the last write through the sink.
    explicit BodySink(Json& ops) : ops_(ops) {}

    void text(const QString& text, const Json& attributes) override {
        if (text.isEmpty()) return;
        // Text with the same attributes is joined to the last operation: plain "ab" followed by a
        // paragraph end becomes one insert "ab\n". After a bold "ab" the newline needs its own
        // operation, since it carries no attributes.
        if (!ops_.empty()) {
            auto& last = ops_.back();
            const auto lastAttributes = last.contains("attributes") ? last["attributes"] : Json::object();
            // The string test keeps text from being appended to an embed, whose insert is an
            // object.
            if (last["insert"].is_string() && lastAttributes == attributes) {
                last["insert"] = last["insert"].get<std::string>() + text.toStdString();
                return;
            }
        }
        Json op = Json::object();
        op["insert"] = text.toStdString();
        if (!attributes.empty()) op["attributes"] = attributes;
        ops_.push_back(std::move(op));
    }
    void image(const QString& dataUri, const QString&, const QString&) override {
        ops_.push_back(Json{{"insert", Json{{"image", dataUri.toStdString()}}}});
    }
    void formula(const QString& latex) override {
        ops_.push_back(Json{{"insert", fmt::buildMathCustomEmbedValue(latex, std::nullopt, std::nullopt, std::nullopt)}});
    }
    void paragraphEnd() override { text(QStringLiteral("\n"), Json::object()); }
    // The closing newline puts whatever follows the embed on a line of its own.
    void embed(Json value) {
        ops_.push_back(Json{{"insert", std::move(value)}});
        paragraphEnd();
    }

private:
    Json& ops_;
};

// Collects the runs of one table cell. A break is held back until more content arrives, so
// paragraphs "a", an empty one and "b" give "a\nb": the empty paragraph adds no second break and
// nothing trails after "b".
class CellSink final : public InlineSink {
public:
    void text(const QString& text, const Json& attributes) override {
        if (text.isEmpty()) return;
        flushBreak();
        // Plain text is kept as no attributes rather than as an empty object, so the comparison
        // with the last run below treats two plain pieces as equal.
        const std::optional<Json> kept = attributes.empty() ? std::nullopt : std::optional<Json>(attributes);
        if (!runs.empty())
            if (auto* last = std::get_if<fmt::TableTextRun>(&runs.back()); last && last->attributes == kept) {
                last->text += text;
                return;
            }
        runs.push_back(fmt::TableTextRun{text, kept});
    }
    void image(const QString& dataUri, const QString& mimeType, const QString& alt) override {
        flushBreak();
        fmt::TableImageRun run;
        if (!alt.trimmed().isEmpty()) run.alt = alt.trimmed();
        run.source = dataUri;
        run.mimeType = mimeType;
        runs.push_back(std::move(run));
    }
    void formula(const QString& latex) override {
        flushBreak();
        runs.push_back(fmt::TableInlineLatexRun{latex});
    }
    // Paragraphs of one cell are separated by a line break, none after the last.
    void paragraphEnd() override { pendingBreak_ = !runs.empty(); }

    std::vector<fmt::TableCellRun> runs;

private:
    void flushBreak() {
        if (!pendingBreak_) return;
        // Must be cleared before the call to text(), which calls flushBreak() again and would
        // otherwise recurse without end.
        pendingBreak_ = false;
        text(QStringLiteral("\n"), Json::object());
    }
    bool pendingBreak_ = false;
};

struct CellInfo {
    std::vector<fmt::TableCellRun> runs;
    int gridSpan = 1;
    // A cell marked cont belongs to the cell above it and produces no cell of its own in the
    // output.
    enum class Merge { none, restart, cont } merge = Merge::none;
};

class Converter {
public:
    // Both lookups must be filled before run(), because pictures and list items are resolved while
    // the document is being walked. The package is held by reference and has to outlive the
    // converter.
    explicit Converter(const DocxPackage& package) : package_(package) {
        readRelationships();
        readNumbering();
    }

    DocxConversion run() {
        // Requires the main document part to be present, since the pointer is dereferenced
        // directly.
        QXmlStreamReader xml(*package_.part(QStringLiteral("word/document.xml")));
        BodySink sink(result_.ops);
        while (xml.readNextStartElement()) {
            // Continuing without a skip makes the next read step into the children of the document
            // element, where the body is found.
            if (isWord(xml, QLatin1StringView("document"))) continue;
            if (isWord(xml, QLatin1StringView("body"))) {
                body(xml, sink);
                break;
            }
            xml.skipCurrentElement();
        }
        // Written after the walk because the counts are final only then. A list gives one note
        // however many items it has: three paragraphs with the same numId yield a single note with
        // the count 3.
        for (const auto& [numId, count] : listItems_)
            note(QStringLiteral("flattenedList"), QStringLiteral("列表（%1 项）已转为正文段落").arg(count));
        // Comments are counted in their own part, whereas footnotes were counted by their
        // references during the walk.
        const int comments = countElements(QStringLiteral("word/comments.xml"), QLatin1StringView("comment"));
        if (comments > 0) result_.warnings << QStringLiteral("已忽略 %1 条批注").arg(comments);
        if (footnotes_ > 0) result_.warnings << QStringLiteral("已忽略 %1 条脚注").arg(footnotes_);
        // Moves the result out, so a converter is good for one run.
        return std::move(result_);
    }

private:
    void note(const QString& reason, const QString& detail) { result_.notes.push_back({reason, detail}); }

    void readRelationships() {
        const auto* rels = package_.part(QStringLiteral("word/_rels/document.xml.rels"));
        if (!rels) return;
        QXmlStreamReader xml(*rels);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship"))
                continue;
            const auto attributes = xml.attributes();
            // Linked resources are not in the package. Leaving them out means picture() finds no
            // target for them and writes the placeholder.
            if (attributes.value(QLatin1StringView("TargetMode")) == QLatin1String("External")) continue;
            QString target = attributes.value(QLatin1StringView("Target")).toString();
            // Relative targets start from the folder of the main document: "media/image1.png"
            // becomes "word/media/image1.png", while "/word/media/image1.png" only loses its
            // slash.
            target = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("word/") + target;
            targets_[attributes.value(QLatin1StringView("Id")).toString()] = target;
        }
    }

    void readNumbering() {
        const auto* numbering = package_.part(QStringLiteral("word/numbering.xml"));
        if (!numbering) return;
        QXmlStreamReader xml(*numbering);
        std::map<QString, std::map<int, QString>> abstractFormats;
        QString abstractId;
        QString numId;
        int level = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            // Numbering is resolved in two steps: level formats are gathered per abstract
            // definition, then each num copies the formats of the definition it refers to. The
            // copy relies on the definitions standing before the nums. With abstract 3 having
            // bullet at level 0 and num 7 pointing to 3, numFormats_["7"][0] becomes bullet.
            if (isWord(xml, QLatin1StringView("abstractNum"))) abstractId = wordAttribute(xml, QLatin1StringView("abstractNumId"));
            else if (isWord(xml, QLatin1StringView("lvl"))) level = wordAttribute(xml, QLatin1StringView("ilvl")).toInt();
            else if (isWord(xml, QLatin1StringView("numFmt"))) abstractFormats[abstractId][level] = wordAttribute(xml, QLatin1StringView("val"));
            else if (isWord(xml, QLatin1StringView("num"))) numId = wordAttribute(xml, QLatin1StringView("numId"));
            else if (isWord(xml, QLatin1StringView("abstractNumId")) && !numId.isEmpty())
                numFormats_[numId] = abstractFormats[wordAttribute(xml, QLatin1StringView("val"))];
        }
    }

    // Counts matching start elements at any depth; a part that the package lacks counts as zero.
    int countElements(const QString& part, QLatin1StringView name) const {
        const auto* bytes = package_.part(part);
        if (!bytes) return 0;
        QXmlStreamReader xml(*bytes);
        int count = 0;
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && isWord(xml, name)) ++count;
        return count;
    }

    // Content controls are unwrapped by recursion, so paragraphs and tables inside them are read
    // as if they stood directly in the body. Other elements are skipped with everything in them.
    void body(QXmlStreamReader& xml, BodySink& sink) {
        while (xml.readNextStartElement()) {
            if (isWord(xml, QLatin1StringView("p")))
                paragraph(xml, sink);
            else if (isWord(xml, QLatin1StringView("tbl")))
                table(xml, sink);
            else if (isWord(xml, QLatin1StringView("sdt")) || isWord(xml, QLatin1StringView("sdtContent")))
                body(xml, sink);
            else
                xml.skipCurrentElement();
        }
    }

    // The list marker of an item: bullets as "• ", numbers counted per list
    // and level, deeper levels starting again after a shallower item.
    QString listPrefix(const QString& numId, int level) {
        ++listItems_[numId];
        auto& counters = counters_[numId];
        // The vector grows to reach this level but never shrinks, so the counts of the shallower
        // levels are kept. The level has to be non-negative, which paragraphProperties ensures by
        // clamping.
        counters.resize(std::max<std::size_t>(counters.size(), std::size_t(level) + 1), 0);
        ++counters[level];
        // Items at levels 0, 1, 1, 0, 1 are numbered 1, 1, 2, 2, 1: the second item at level 0
        // clears the count below it.
        std::fill(counters.begin() + level + 1, counters.end(), 0);
        const QString indent(level * 2, u' ');
        // A level without a known format counts as decimal, and formats other than bullet are
        // written with plain digits as well.
        const auto format = numFormats_[numId].count(level) ? numFormats_[numId][level] : QStringLiteral("decimal");
        if (format == QLatin1String("bullet")) return indent + QStringLiteral("• ");
        return indent + QString::number(counters[level]) + QStringLiteral(". ");
    }

    static bool isHeadingStyle(const QString& style) {
        // Matches the style id: "Heading2", "heading 1" and a bare "3" count as headings, "10" and
        // "Subtitle" do not.
        return style.startsWith(QLatin1String("Heading"), Qt::CaseInsensitive) || style == QLatin1String("Title") ||
               (style.size() == 1 && style.at(0) >= u'1' && style.at(0) <= u'9');
    }

    // One <w:p>: its runs, formulas and images into the sink, then its end.
    void paragraph(QXmlStreamReader& xml, InlineSink& sink) {
        bool heading = false;
        QString plain;
        // A std::function so that it can call itself for wrappers such as hyperlinks and
        // insertions, whose content is read as part of the paragraph. Elements not named here,
        // tracked deletions among them, are skipped whole, so deleted text does not come back.
        std::function<void()> inlineContent = [&] {
            while (xml.readNextStartElement()) {
                if (isWord(xml, QLatin1StringView("pPr"))) {
                    const auto list = paragraphProperties(xml, heading);
                    // The marker is written as soon as the properties are read, which puts it
                    // before the text because pPr is the first child of a paragraph. It is not
                    // added to plain, so a heading's note shows the text without its number.
                    if (list) sink.text(listPrefix(list->first, list->second), Json::object());
                } else if (isWord(xml, QLatin1StringView("r"))) {
                    plain += run(xml, sink);
                } else if (isMath(xml, QLatin1StringView("oMathPara"))) {
                    while (xml.readNextStartElement())
                        if (isMath(xml, QLatin1StringView("oMath"))) formula(xml, sink);
                        else xml.skipCurrentElement();
                } else if (isMath(xml, QLatin1StringView("oMath"))) {
                    formula(xml, sink);
                } else if (isWord(xml, QLatin1StringView("hyperlink")) || isWord(xml, QLatin1StringView("ins")) ||
                           isWord(xml, QLatin1StringView("smartTag")) || isWord(xml, QLatin1StringView("sdt")) ||
                           isWord(xml, QLatin1StringView("sdtContent")) || isWord(xml, QLatin1StringView("fldSimple"))) {
                    inlineContent();
                } else {
                    xml.skipCurrentElement();
                }
            }
        };
        inlineContent();
        sink.paragraphEnd();
        if (heading) note(QStringLiteral("flattenedHeader"), plain.trimmed());
    }

    // Reads <w:pPr>; the list (numId, level) when the paragraph is an item.
    std::optional<std::pair<QString, int>> paragraphProperties(QXmlStreamReader& xml, bool& heading) {
        std::optional<std::pair<QString, int>> list;
        QString numId;
        int level = 0;
        while (xml.readNextStartElement()) {
            if (isWord(xml, QLatin1StringView("pStyle"))) {
                heading = heading || isHeadingStyle(wordAttribute(xml, QLatin1StringView("val")));
                xml.skipCurrentElement();
            } else if (isWord(xml, QLatin1StringView("outlineLvl"))) {
                heading = true;
                xml.skipCurrentElement();
            } else if (isWord(xml, QLatin1StringView("numPr"))) {
                while (xml.readNextStartElement()) {
                    if (isWord(xml, QLatin1StringView("numId"))) numId = wordAttribute(xml, QLatin1StringView("val"));
                    if (isWord(xml, QLatin1StringView("ilvl"))) level = wordAttribute(xml, QLatin1StringView("val")).toInt();
                    // Reading attributes does not move the reader, so the child still has to be
                    // skipped to its end before the next one can be read.
                    xml.skipCurrentElement();
                }
            } else {
                xml.skipCurrentElement();
            }
        }
        // numId 0 switches numbering off.
        if (!numId.isEmpty() && numId != QLatin1String("0")) list = std::pair{numId, std::clamp(level, 0, 8)};
        return list;
    }

    // One <w:r>; its plain text.
    QString run(QXmlStreamReader& xml, InlineSink& sink) {
        // The flags start afresh for each run and apply to the text after rPr, which comes first
        // in a run.
        bool bold = false, italic = false, underline = false, strike = false;
        QString plain;
        while (xml.readNextStartElement()) {
            if (isWord(xml, QLatin1StringView("rPr"))) {
                while (xml.readNextStartElement()) {
                    if (isWord(xml, QLatin1StringView("b"))) bold = toggleOn(xml);
                    else if (isWord(xml, QLatin1StringView("i"))) italic = toggleOn(xml);
                    else if (isWord(xml, QLatin1StringView("u"))) underline = toggleOn(xml);
                    else if (isWord(xml, QLatin1StringView("strike")) || isWord(xml, QLatin1StringView("dstrike")))
                        strike = toggleOn(xml);
                    xml.skipCurrentElement();
                }
            } else if (isWord(xml, QLatin1StringView("t"))) {
                // readElementText() consumes the end tag itself, so unlike the other branches this
                // one must not skip afterwards.
                const QString text = xml.readElementText();
                plain += text;
                sink.text(text, textAttributes(bold, italic, underline, strike));
                // Blank text is passed on to the sink but does not make the document count as
                // having content.
                result_.hasContent = result_.hasContent || !text.trimmed().isEmpty();
            } else if (isWord(xml, QLatin1StringView("tab"))) {
                sink.text(QStringLiteral("\t"), textAttributes(bold, italic, underline, strike));
                xml.skipCurrentElement();
            } else if (isWord(xml, QLatin1StringView("br")) || isWord(xml, QLatin1StringView("cr"))) {
                // A break without a type is a line break and ends the line in the sink; a page
                // break is dropped.
                if (wordAttribute(xml, QLatin1StringView("type")) != QLatin1String("page")) sink.paragraphEnd();
                xml.skipCurrentElement();
            } else if (isWord(xml, QLatin1StringView("drawing"))) {
                drawing(xml, sink);
            } else if (isWord(xml, QLatin1StringView("pict")) || isWord(xml, QLatin1StringView("object"))) {
                legacyPicture(xml, sink);
            } else if (isWord(xml, QLatin1StringView("footnoteReference"))) {
                ++footnotes_;
                xml.skipCurrentElement();
            } else {
                xml.skipCurrentElement();
            }
        }
        return plain;
    }

    // Every start element inside the current one, up to its end.
    static void eachDescendant(QXmlStreamReader& xml, const std::function<void()>& visit) {
        // Depth starts at 1 for the element already open and reaches 0 at its end tag, which is
        // consumed. The visitor may only look at the current element: if it read on, the depth
        // would no longer match.
        for (int depth = 1; depth > 0 && !xml.atEnd();) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement) --depth;
            if (token != QXmlStreamReader::StartElement) continue;
            ++depth;
            visit();
        }
    }

    // <w:drawing>: the picture its <a:blip r:embed> names, with the shape's description as alt.
    void drawing(QXmlStreamReader& xml, InlineSink& sink) {
        QString relationId;
        QString alt;
        // The values are overwritten on each match, so with several pictures in one drawing the
        // last one counts.
        eachDescendant(xml, [&] {
            if (xml.name() == QLatin1String("docPr")) alt = xml.attributes().value(QLatin1StringView("descr")).toString();
            if (xml.name() == QLatin1String("blip")) relationId = xml.attributes().value(kRelNs, QLatin1StringView("embed")).toString();
        });
        // Called even when no relation was found; a drawing without a picture thus leaves a
        // placeholder and a note.
        picture(relationId, alt, sink);
    }

    // VML pictures of older documents: <v:imagedata r:id>.
    void legacyPicture(QXmlStreamReader& xml, InlineSink& sink) {
        QString relationId;
        eachDescendant(xml, [&] {
            if (xml.name() == QLatin1String("imagedata")) relationId = xml.attributes().value(kRelNs, QLatin1StringView("id")).toString();
        });
        // An object or shape without image data leaves no trace here, unlike a drawing.
        if (!relationId.isEmpty()) picture(relationId, {}, sink);
    }

    void picture(const QString& relationId, const QString& alt, InlineSink& sink) {
        // Set before the picture is resolved, so a document holding just one unsupported picture
        // is not refused as empty.
        result_.hasContent = true;
        const QString target = targets_.value(relationId);
        const auto* bytes = target.isEmpty() ? nullptr : package_.part(target);
        const QString name = target.section(u'/', -1);
        // Missing bytes give an empty type, so past the return below the pointer is known to be
        // non-null.
        const QString mime = bytes ? imageMimeOf(name, *bytes) : QString();
        if (mime.isEmpty()) {
            sink.text(kUnsupportedImageText, Json::object());
            note(QStringLiteral("unsupportedImage"),
                 name.isEmpty() ? QStringLiteral("图片缺失") : QStringLiteral("%1 的格式无法导入").arg(name));
            return;
        }
        const QString dataUri = QStringLiteral("data:") + mime + QStringLiteral(";base64,") + QString::fromLatin1(bytes->toBase64());
        sink.image(dataUri, mime, alt);
        // An accepted picture gets a note too, because its bytes travel inline in the data URI.
        note(QStringLiteral("pendingUploadRequired"), name);
    }

    // <m:oMath>: a formula of fractions, scripts, radicals and runs, or the
    // review note of what it holds beyond them.
    void formula(QXmlStreamReader& xml, InlineSink& sink) {
        result_.hasContent = true;
        QString unsupported;
        const QString latex = mathChildren(xml, unsupported).trimmed();
        // Tested first, because one unsupported structure discards the whole formula: the LaTeX
        // built around it would have a hole. A formula that is merely empty writes nothing into
        // the text and leaves only a note.
        if (!unsupported.isEmpty()) {
            sink.text(kUnsupportedFormulaText, Json::object());
            note(QStringLiteral("unsupportedOmml"), QStringLiteral("公式含 %1 结构").arg(unsupported));
        } else if (latex.isEmpty()) {
            note(QStringLiteral("needsLatex"), QStringLiteral("公式没有可识别的内容"));
        } else {
            sink.formula(latex);
        }
    }

    static QString escapeMathText(const QString& text) {
        QString out;
        for (const QChar c : text) {
            if (c == u'{' || c == u'}' || c == u'%' || c == u'#' || c == u'&' || c == u'$' || c == u'_') out += u'\\';
            if (c == u'\\') {
                // The trailing space ends the command, so a following letter is not read as part
                // of its name: a_b\c becomes a\_b\backslash c.
                out += QStringLiteral("\\backslash ");
                continue;
            }
            out += c;
        }
        return out;
    }

    // The LaTeX of the children of the current element, up to its end.
    QString mathChildren(QXmlStreamReader& xml, QString& unsupported) {
        QString latex;
        while (xml.readNextStartElement()) latex += mathElement(xml, unsupported);
        return latex;
    }

    // The named argument (<m:num>, <m:e>, …) of a structure, by name.
    QMap<QString, QString> mathArguments(QXmlStreamReader& xml, QString& unsupported, QString* degreeHidden = nullptr) {
        QMap<QString, QString> arguments;
        while (xml.readNextStartElement()) {
            // Copied because the name is a view into the reader, and mathChildren moves the reader
            // before the name is used as the key.
            const QString name = xml.name().toString();
            if (name.endsWith(QLatin1String("Pr"))) {
                if (degreeHidden) {
                    while (xml.readNextStartElement()) {
                        // A bare <m:degHide/> means on, hence the "1" for a missing value. Only
                        // the radical asks for this flag; for other structures the property
                        // element is skipped.
                        if (isMath(xml, QLatin1StringView("degHide")))
                            *degreeHidden = mathAttribute(xml, QLatin1StringView("val")).isEmpty()
                                                ? QStringLiteral("1")
                                                : mathAttribute(xml, QLatin1StringView("val"));
                        xml.skipCurrentElement();
                    }
                } else {
                    xml.skipCurrentElement();
                }
                continue;
            }
            arguments[name] = mathChildren(xml, unsupported);
        }
        return arguments;
    }

    QString mathElement(QXmlStreamReader& xml, QString& unsupported) {
        // Foreign elements inside a formula, such as Word run properties, are ignored without
        // marking the formula as unsupported.
        if (xml.namespaceUri() != kMathNs) {
            xml.skipCurrentElement();
            return {};
        }
        const auto name = xml.name();
        if (name == QLatin1String("r")) {
            QString text;
            while (xml.readNextStartElement()) {
                if (isMath(xml, QLatin1StringView("t"))) text += escapeMathText(xml.readElementText());
                else xml.skipCurrentElement();
            }
            return text;
        }
        if (name == QLatin1String("f")) {
            const auto a = mathArguments(xml, unsupported);
            // Both arguments go into one arg() call, which fills the places in a single pass. With
            // chained calls, a %1 or %2 inside the first argument's LaTeX would be taken for a
            // place to fill.
            return QStringLiteral("\\frac{%1}{%2}").arg(a.value(QStringLiteral("num")), a.value(QStringLiteral("den")));
        }
        if (name == QLatin1String("sSub")) {
            const auto a = mathArguments(xml, unsupported);
            // The braces around the base make the script apply to all of it: base ab with
            // subscript 1 gives {ab}_{1}.
            return QStringLiteral("{%1}_{%2}").arg(a.value(QStringLiteral("e")), a.value(QStringLiteral("sub")));
        }
        if (name == QLatin1String("sSup")) {
            const auto a = mathArguments(xml, unsupported);
            return QStringLiteral("{%1}^{%2}").arg(a.value(QStringLiteral("e")), a.value(QStringLiteral("sup")));
        }
        if (name == QLatin1String("sSubSup")) {
            const auto a = mathArguments(xml, unsupported);
            return QStringLiteral("{%1}_{%2}^{%3}")
                .arg(a.value(QStringLiteral("e")), a.value(QStringLiteral("sub")), a.value(QStringLiteral("sup")));
        }
        if (name == QLatin1String("rad")) {
            QString hidden;
            const auto a = mathArguments(xml, unsupported, &hidden);
            const QString degree = a.value(QStringLiteral("deg"));
            // A root is square when its degree is blank or hidden. Degree 3 over x gives
            // \sqrt[3]{x}; with degHide set to 1 the same input gives \sqrt{x}.
            const bool noDegree = degree.trimmed().isEmpty() || (!hidden.isEmpty() && hidden != QLatin1String("0") &&
                                                                 hidden != QLatin1String("off"));
            return noDegree ? QStringLiteral("\\sqrt{%1}").arg(a.value(QStringLiteral("e")))
                            : QStringLiteral("\\sqrt[%1]{%2}").arg(degree, a.value(QStringLiteral("e")));
        }
        if (name == QLatin1String("e") || name == QLatin1String("oMath")) return mathChildren(xml, unsupported);
        if (name.endsWith(QLatin1String("Pr")) || name == QLatin1String("ctrlPr")) {
            xml.skipCurrentElement();
            return {};
        }
        // Keeps the first unsupported name for the note. It is copied before the skip, which moves
        // the reader and ends the life of the view.
        if (unsupported.isEmpty()) unsupported = name.toString();
        xml.skipCurrentElement();
        return {};
    }

    // <w:tbl>: a table embed with its spans, or a placeholder for a table
    // inside a table.
    void table(QXmlStreamReader& xml, BodySink& sink) {
        result_.hasContent = true;
        std::vector<std::vector<CellInfo>> rows;
        bool nested = false;
        // Marks where this table's notes begin, so that they can be dropped if the table turns out
        // to be refused.
        const std::size_t notesBefore = result_.notes.size();
        // The table is read completely before anything is written, because a nested table may turn
        // up in its last cell and turn the whole table into a placeholder.
        while (xml.readNextStartElement()) {
            if (!isWord(xml, QLatin1StringView("tr"))) {
                xml.skipCurrentElement();
                continue;
            }
            auto& row = rows.emplace_back();
            while (xml.readNextStartElement()) {
                if (!isWord(xml, QLatin1StringView("tc"))) {
                    xml.skipCurrentElement();
                    continue;
                }
                CellInfo cell;
                CellSink cellSink;
                while (xml.readNextStartElement()) {
                    if (isWord(xml, QLatin1StringView("tcPr"))) {
                        while (xml.readNextStartElement()) {
                            // A missing or unreadable value parses as 0 and is raised to 1, so the
                            // grid column always advances.
                            if (isWord(xml, QLatin1StringView("gridSpan")))
                                cell.gridSpan = std::max(1, wordAttribute(xml, QLatin1StringView("val")).toInt());
                            // A vMerge without a value continues the cell above; only restart
                            // begins a new merge.
                            if (isWord(xml, QLatin1StringView("vMerge")))
                                cell.merge = wordAttribute(xml, QLatin1StringView("val")) == QLatin1String("restart")
                                                 ? CellInfo::Merge::restart
                                                 : CellInfo::Merge::cont;
                            xml.skipCurrentElement();
                        }
                    } else if (isWord(xml, QLatin1StringView("p"))) {
                        paragraph(xml, cellSink);
                    } else if (isWord(xml, QLatin1StringView("tbl"))) {
                        nested = true;
                        xml.skipCurrentElement();
                    } else {
                        xml.skipCurrentElement();
                    }
                }
                cell.runs = std::move(cellSink.runs);
                row.push_back(std::move(cell));
            }
            // Rows without cells are dropped, so a table made up of such rows ends up empty and
            // gets the placeholder.
            if (row.empty()) rows.pop_back();
        }
        // Refused tables take a number too, so the numbers in notes and ids follow the order in
        // which the body's tables are read.
        const int number = ++tables_;
        if (nested || rows.empty()) {
            // The cells' notes (their images among them) go with the table.
            result_.notes.resize(notesBefore);
            sink.text(kUnsupportedTableText, Json::object());
            sink.paragraphEnd();
            note(QStringLiteral("unsupportedTable"),
                 nested ? QStringLiteral("表格 %1 内嵌套了表格").arg(number) : QStringLiteral("表格 %1 没有单元格").arg(number));
            return;
        }
        bool merged = false;
        fmt::TableEmbedData data;
        data.id = QStringLiteral("docx-table-%1").arg(number);
        // The cell that starts a vertical merge, by its first grid column.
        std::map<int, std::pair<std::size_t, std::size_t>> openMerges;
        for (auto& cells : rows) {
            fmt::TableRow row;
            int column = 0;
            for (auto& cell : cells) {
                merged = merged || cell.gridSpan > 1 || cell.merge != CellInfo::Merge::none;
                // A continuing cell adds one to the rowspan of the cell that opened the merge at
                // this grid column and gives no cell itself; its runs are dropped. A restart
                // followed by two continuing rows thus adds two.
                if (cell.merge == CellInfo::Merge::cont) {
                    if (const auto open = openMerges.find(column); open != openMerges.end())
                        ++data.rows[open->second.first].cells[open->second.second].rowspan;
                    // The column still advances, so that the cells to the right are matched to the
                    // merges at their own grid position.
                    column += cell.gridSpan;
                    continue;
                }
                // Stores indexes, not pointers, since the vectors go on growing. The current row
                // is not pushed yet, so data.rows.size() is the index it will get. An ordinary
                // cell closes the merge at its column, so that a later continuation cannot reach
                // past it.
                if (cell.merge == CellInfo::Merge::restart)
                    openMerges[column] = {data.rows.size(), row.cells.size()};
                else
                    openMerges.erase(column);
                fmt::TableCell out;
                out.runs = std::move(cell.runs);
                out.colspan = cell.gridSpan;
                row.cells.push_back(std::move(out));
                column += cell.gridSpan;
            }
            // A row made up of continuing cells alone would be empty, so it gets one blank cell.
            if (row.cells.empty()) row.cells.emplace_back();
            data.rows.push_back(std::move(row));
        }
        sink.embed(Json{{"table", data.encode().toStdString()}});
        // A table with any horizontal or vertical span is reported as flattened, even though the
        // spans are kept in the embed.
        note(merged ? QStringLiteral("flattenedTable") : QStringLiteral("importedTable"),
             QStringLiteral("表格 %1（%2 行 × %3 列）").arg(number).arg(data.rowCount()).arg(data.columnCount()));
    }

    const DocxPackage& package_;
    // Relationship id to part path inside the package, for internal targets only.
    QMap<QString, QString> targets_;
    std::map<QString, std::map<int, QString>> numFormats_;
    // Per numId, the last number used at each level; the index is the level.
    std::map<QString, std::vector<int>> counters_;
    std::map<QString, int> listItems_;
    int footnotes_ = 0;
    int tables_ = 0;
    DocxConversion result_;
};

}  // namespace

// Each call builds its own converter, so list numbers, table ids and notes start afresh for every
// document.
DocxConversion convertDocx(const DocxPackage& package) { return Converter(package).run(); }

}  // namespace testing_support
