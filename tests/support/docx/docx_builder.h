#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Word documents made in the tests: a small writer of the parts the import
// reads (the body, relationships, numbering, comments, media), zipped with
// QuaZip, and snippets of WordprocessingML to fill the body with.
namespace testing_support::docx {

struct RunStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
};

// <w:r> with the text (XML-escaped) in that style.
[[nodiscard]] QString run(const QString& text, RunStyle style = {});
// <w:p> of runs; with a style id ("Heading1") or list numbering (numId, level).
[[nodiscard]] QString paragraph(const QString& runs, const QString& style = {});
[[nodiscard]] QString listParagraph(const QString& runs, int numId, int level = 0);
// A run holding an inline picture of the relationship id.
[[nodiscard]] QString pictureRun(const QString& relationId, const QString& alt = {});
// A table of cells given as their inner XML (paragraphs); a cell written
// "@span=N|…" spans N grid columns, "@restart|…" starts a vertical merge and
// "@merged" continues one.
[[nodiscard]] QString table(const std::vector<QStringList>& rows);
// OMML: a fraction, a superscript and a radical, and a formula of them.
[[nodiscard]] QString mathRun(const QString& text);
[[nodiscard]] QString fraction(const QString& numerator, const QString& denominator);
[[nodiscard]] QString superscript(const QString& base, const QString& exponent);
[[nodiscard]] QString radical(const QString& radicand);
[[nodiscard]] QString formula(const QString& omml);
// A paragraph that refers to comment `id`.
[[nodiscard]] QString commentedParagraph(const QString& text, int id);

class DocxBuilder {
public:
    DocxBuilder& body(const QString& xml);
    // The media part "word/media/<name>"; gives its relationship id.
    QString addMedia(const QString& name, const QByteArray& bytes);
    // A numbering part with list 1 numbered ("decimal") and list 2 bulleted.
    DocxBuilder& withNumbering();
    DocxBuilder& withComments(int count);
    [[nodiscard]] QByteArray build() const;

private:
    QString body_;
    std::vector<std::pair<QString, QByteArray>> media_;
    bool numbering_ = false;
    int comments_ = 0;
};

// Small pictures made with Qt's codecs.
[[nodiscard]] QByteArray pngBytes(int width, int height, unsigned rgb);
[[nodiscard]] QByteArray jpegBytes(int width, int height, unsigned rgb);

// The documents the import tests use: every feature at once; a body
// without text; bytes that are not a zip; a zip without "word/document.xml".
[[nodiscard]] QByteArray sampleDocument();
[[nodiscard]] QByteArray emptyDocument();
[[nodiscard]] QByteArray notAZip();
[[nodiscard]] QByteArray zipWithoutDocument();

}  // namespace testing_support::docx
