/*
 * Builds .docx packages in memory as zips of XML parts. The snippet functions return
 * WordprocessingML or OMML strings that nest by concatenation: plain text is escaped where it
 * enters (run, mathRun, the picture's alt text), and the outer functions insert what they are
 * given as ready XML. DocxBuilder gathers body XML, media and switches for the optional parts, and
 * build() turns them into named entries for zipOf. A picture's media has to be added before its
 * run is written, because pictureRun needs the id that addMedia returns.
 */
#include "support/docx/docx_builder.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <QBuffer>
#include <QImage>

namespace testing_support::docx {

namespace {

const char kWordNs[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char kMathNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/math";
const char kRelNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Also replaces double quotes, so the result fits an attribute value such as the picture's descr
// as well as element text.
QString escaped(const QString& text) { return text.toHtmlEscaped(); }

// The zip must already be open for creation, and the entry is closed before the next one starts
// because QuaZip writes one at a time.
void addEntry(QuaZip& zip, const QString& name, const QByteArray& bytes) {
    QuaZipFile file(&zip);
    file.open(QIODevice::WriteOnly, QuaZipNewInfo(name));
    file.write(bytes);
    file.close();
}

QByteArray zipOf(const std::vector<std::pair<QString, QByteArray>>& entries) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    zip.open(QuaZip::mdCreate);
    for (const auto& [name, content] : entries) addEntry(zip, name, content);
    // Closing writes the zip's central directory into the buffer, so bytes is a whole archive only
    // after this.
    zip.close();
    return bytes;
}

// The colour is read as 0xRRGGBB and made opaque: 0x3366cc gives red 0x33, green 0x66, blue 0xcc.
// The format is the name of a Qt image codec.
QByteArray imageBytes(int width, int height, unsigned rgb, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(rgb));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

}  // namespace

QString run(const QString& text, RunStyle style) {
    QString properties;
    if (style.bold) properties += QStringLiteral("<w:b/>");
    if (style.italic) properties += QStringLiteral("<w:i/>");
    if (style.underline) properties += QStringLiteral("<w:u w:val=\"single\"/>");
    if (style.strike) properties += QStringLiteral("<w:strike/>");
    // A plain run gets no w:rPr element at all, not an empty one.
    if (!properties.isEmpty()) properties = QStringLiteral("<w:rPr>") + properties + QStringLiteral("</w:rPr>");
    // Both values go in with a single arg call, so a "%1" within the text is not taken for a
    // placeholder. xml:space keeps spaces at the ends of the text, which matter when a sentence is
    // split over several runs.
    return QStringLiteral("<w:r>%1<w:t xml:space=\"preserve\">%2</w:t></w:r>").arg(properties, escaped(text));
}

QString paragraph(const QString& runs, const QString& style) {
    const QString properties =
        style.isEmpty() ? QString() : QStringLiteral("<w:pPr><w:pStyle w:val=\"%1\"/></w:pPr>").arg(style);
    return QStringLiteral("<w:p>%1%2</w:p>").arg(properties, runs);
}

// The runs fill the highest placeholder and so go in last; a percent sign followed by a digit in
// their text then cannot catch the level or the list number.
QString listParagraph(const QString& runs, int numId, int level) {
    return QStringLiteral("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"%1\"/><w:numId w:val=\"%2\"/></w:numPr></w:pPr>%3</w:p>")
        .arg(level)
        .arg(numId)
        .arg(runs);
}

// The placeholders are matched by number, not position: the id fills %1 although %2 stands earlier
// in the XML. The extent is the same for every picture, whatever its pixel size.
QString pictureRun(const QString& relationId, const QString& alt) {
    return QStringLiteral(
               "<w:r><w:drawing><wp:inline><wp:extent cx=\"95250\" cy=\"95250\"/><wp:docPr id=\"1\" name=\"图片\" "
               "descr=\"%2\"/><a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=\"%1\"/>"
               "</pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>")
        .arg(relationId, escaped(alt));
}

QString table(const std::vector<QStringList>& rows) {
    QString xml = QStringLiteral("<w:tbl><w:tblPr/>");
    for (const auto& cells : rows) {
        xml += QStringLiteral("<w:tr>");
        // The cell is a copy because its marker is cut off before the rest is written as XML.
        for (QString cell : cells) {
            QString properties;
            if (cell.startsWith(QLatin1String("@span="))) {
                // The first bar ends the marker, so bars in the cell's own text do no harm. For
                // "@span=2|" the bar is at 7: mid(6, 1) gives "2" and the content starts at 8. A
                // row with such a cell lists fewer strings than the grid has columns.
                const auto bar = cell.indexOf(u'|');
                properties = QStringLiteral("<w:gridSpan w:val=\"%1\"/>").arg(cell.mid(6, bar - 6));
                cell = cell.mid(bar + 1);
            } else if (cell.startsWith(QLatin1String("@restart|"))) {
                properties = QStringLiteral("<w:vMerge w:val=\"restart\"/>");
                // 9 is the length of "@restart|".
                cell = cell.mid(9);
            } else if (cell == QLatin1String("@merged")) {
                // A w:vMerge without a value continues the merge from the row above. The cell
                // still needs a paragraph to be valid, hence the empty one.
                properties = QStringLiteral("<w:vMerge/>");
                cell = QStringLiteral("<w:p/>");
            }
            xml += QStringLiteral("<w:tc><w:tcPr>%1</w:tcPr>%2</w:tc>").arg(properties, cell);
        }
        xml += QStringLiteral("</w:tr>");
    }
    return xml + QStringLiteral("</w:tbl>");
}

QString mathRun(const QString& text) { return QStringLiteral("<m:r><m:t>%1</m:t></m:r>").arg(escaped(text)); }
// Both parts are OMML, not text, so a half is fraction(mathRun("1"), mathRun("2")) and fractions
// can nest.
QString fraction(const QString& numerator, const QString& denominator) {
    return QStringLiteral("<m:f><m:fPr/><m:num>%1</m:num><m:den>%2</m:den></m:f>").arg(numerator, denominator);
}
QString superscript(const QString& base, const QString& exponent) {
    return QStringLiteral("<m:sSup><m:e>%1</m:e><m:sup>%2</m:sup></m:sSup>").arg(base, exponent);
}
// The empty degree, hidden by m:degHide, makes this a square root.
QString radical(const QString& radicand) {
    return QStringLiteral("<m:rad><m:radPr><m:degHide m:val=\"1\"/></m:radPr><m:deg/><m:e>%1</m:e></m:rad>").arg(radicand);
}
QString formula(const QString& omml) { return QStringLiteral("<m:oMath>%1</m:oMath>").arg(omml); }

// arg replaces each occurrence of %1, so the start, the end and the reference share one id. It
// must be below the count given to withComments, which numbers its comments from 0.
QString commentedParagraph(const QString& text, int id) {
    return QStringLiteral("<w:p><w:commentRangeStart w:id=\"%1\"/>%2<w:commentRangeEnd w:id=\"%1\"/>"
                          "<w:r><w:commentReference w:id=\"%1\"/></w:r></w:p>")
        .arg(id)
        .arg(run(text));
}

DocxBuilder& DocxBuilder::body(const QString& xml) {
    body_ += xml;
    return *this;
}

QString DocxBuilder::addMedia(const QString& name, const QByteArray& bytes) {
    media_.emplace_back(name, bytes);
    return QStringLiteral("rIdImg%1").arg(media_.size());
}

DocxBuilder& DocxBuilder::withNumbering() {
    numbering_ = true;
    return *this;
}

// Sets the number of comments rather than adding to it; 0 leaves the part out.
DocxBuilder& DocxBuilder::withComments(int count) {
    comments_ = count;
    return *this;
}

// Only reads the builder's state, so it can be called again after more has been added.
QByteArray DocxBuilder::build() const {
    std::vector<std::pair<QString, QByteArray>> entries;
    QString types = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/><Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>");
    entries.emplace_back(QStringLiteral("[Content_Types].xml"), types.toUtf8());
    // The package's root relationship leads a reader to the main document part.
    entries.emplace_back(
        QStringLiteral("_rels/.rels"),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
                   "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
                   "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                   "Target=\"word/document.xml\"/></Relationships>"));
    // The prefixes the snippets use (w, m, r, wp, a, pic) are bound here on the root, so a snippet
    // is not well-formed XML on its own. The body goes in by the same single arg call as the
    // namespaces, which keeps percent signs in it intact.
    const QString document =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document xmlns:w=\"%1\" xmlns:m=\"%2\" "
            "xmlns:r=\"%3\" xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
            "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>%4<w:sectPr/></w:body>"
            "</w:document>")
            .arg(QLatin1String(kWordNs), QLatin1String(kMathNs), QLatin1String(kRelNs), body_);
    entries.emplace_back(QStringLiteral("word/document.xml"), document.toUtf8());
    QString relationships = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">");
    // i + 1 repeats the numbering of addMedia. Targets are relative to the word folder, so
    // "media/image1.png" means the entry "word/media/image1.png" written below.
    for (std::size_t i = 0; i < media_.size(); ++i)
        relationships += QStringLiteral("<Relationship Id=\"rIdImg%1\" "
                                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                                        "Target=\"media/%2\"/>")
                             .arg(i + 1)
                             .arg(media_[i].first);
    entries.emplace_back(QStringLiteral("word/_rels/document.xml.rels"),
                         (relationships + QStringLiteral("</Relationships>")).toUtf8());
    // The list numbers differ from the abstract ones (1 leads to 10, 2 to 20), so a reader has to
    // follow w:num to find a format. List 1 turns to bullets at level 1; list 2 defines level 0
    // alone.
    if (numbering_)
        entries.emplace_back(
            QStringLiteral("word/numbering.xml"),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:numbering xmlns:w=\"%1\">"
                           "<w:abstractNum w:abstractNumId=\"10\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"decimal\"/></w:lvl>"
                           "<w:lvl w:ilvl=\"1\"><w:numFmt w:val=\"bullet\"/></w:lvl></w:abstractNum>"
                           "<w:abstractNum w:abstractNumId=\"20\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/></w:lvl>"
                           "</w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"10\"/></w:num>"
                           "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"20\"/></w:num></w:numbering>")
                .arg(QLatin1String(kWordNs))
                .toUtf8());
    if (comments_ > 0) {
        QString comments = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:comments xmlns:w=\"%1\">")
                               .arg(QLatin1String(kWordNs));
        // Ids run from 0 to comments_ - 1, and the comments share one text.
        for (int i = 0; i < comments_; ++i)
            comments += QStringLiteral("<w:comment w:id=\"%1\" w:author=\"审稿人\"><w:p>%2</w:p></w:comment>")
                            .arg(i)
                            .arg(run(QStringLiteral("请核对这一句")));
        entries.emplace_back(QStringLiteral("word/comments.xml"), (comments + QStringLiteral("</w:comments>")).toUtf8());
    }
    for (const auto& [name, bytes] : media_) entries.emplace_back(QStringLiteral("word/media/") + name, bytes);
    return zipOf(entries);
}

QByteArray pngBytes(int width, int height, unsigned rgb) { return imageBytes(width, height, rgb, "PNG"); }
QByteArray jpegBytes(int width, int height, unsigned rgb) { return imageBytes(width, height, rgb, "JPEG"); }

QByteArray sampleDocument() {
    DocxBuilder builder;
    const QString png = builder.addMedia(QStringLiteral("image1.png"), pngBytes(24, 16, 0x3366cc));
    const QString jpeg = builder.addMedia(QStringLiteral("image2.jpeg"), jpegBytes(16, 16, 0xcc6633));
    builder.withNumbering().withComments(1);
    // The numbering serves the two items of list 1, and the single comment is the one the last
    // paragraph refers to by id 0. The second table covers two columns in three rows: a cell
    // across both, then a vertical merge whose second row continues it beside a cell of its own.
    builder.body(paragraph(run(QStringLiteral("第一章 匀变速直线运动")), QStringLiteral("Heading1")))
        .body(paragraph(run(QStringLiteral("小车从静止出发，")) + run(QStringLiteral("加速度"), {.bold = true}) +
                        run(QStringLiteral("恒定，")) + run(QStringLiteral("求"), {.italic = true}) +
                        run(QStringLiteral("位移"), {.underline = true}) + run(QStringLiteral("（旧答案）"), {.strike = true})))
        .body(listParagraph(run(QStringLiteral("已知初速度为零")), 1))
        .body(listParagraph(run(QStringLiteral("已知加速度 a")), 1))
        .body(paragraph(pictureRun(png, QStringLiteral("小车示意图"))))
        .body(paragraph(run(QStringLiteral("位移公式：")) +
                        formula(fraction(mathRun(QStringLiteral("1")), mathRun(QStringLiteral("2"))) + mathRun(QStringLiteral("a")) +
                                superscript(mathRun(QStringLiteral("t")), mathRun(QStringLiteral("2"))))))
        .body(table({{paragraph(run(QStringLiteral("时间/s"))), paragraph(run(QStringLiteral("位移/m")))},
                     {paragraph(run(QStringLiteral("1"))), paragraph(run(QStringLiteral("0.5")))}}))
        .body(table({{QStringLiteral("@span=2|") + paragraph(run(QStringLiteral("实验记录")))},
                     {QStringLiteral("@restart|") + paragraph(run(QStringLiteral("小车"))), paragraph(pictureRun(jpeg))},
                     {QStringLiteral("@merged"), paragraph(run(QStringLiteral("第二次")))}}))
        .body(commentedParagraph(QStringLiteral("结论：位移与时间的平方成正比。"), 0));
    return builder.build();
}

// The body still holds a paragraph, but one without runs.
QByteArray emptyDocument() { return DocxBuilder().body(paragraph({})).build(); }

// A Word 97 file renamed to .docx: the compound-file signature, then padding.
QByteArray notAZip() { return QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'); }

QByteArray zipWithoutDocument() { return zipOf({{QStringLiteral("readme.txt"), QByteArray("hello")}}); }

}  // namespace testing_support::docx
