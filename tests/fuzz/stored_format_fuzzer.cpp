// Feeds one input to every reader of stored rich text and checks what must
// hold whatever the input: JSON written is read back, documents and tables
// survive their writers, the canonical form is its own fixed point, and every
// table that reads lays out, paints and hit-tests, drawing each stored cell.
#include "fuzz/quiet_fuzzing.h"

#include "content/embeds/author_todo.h"
#include "content/embeds/todo_type_option.h"
#include "content/format/canonical_delta.h"
#include "content/format/delta_readers.h"
#include "content/format/math_embed_data.h"
#include "content/format/math_placeholders.h"
#include "content/format/media_references.h"
#include "content/format/media_rewrites.h"
#include "content/format/plain_text.h"
#include "content/format/proposition_embeds.h"
#include "content/format/scope_references.h"
#include "content/format/selected_math_embed.h"
#include "content/format/silent_report.h"
#include "content/format/snapshot_delta_normalizer.h"
#include "content/format/stored_documents.h"
#include "content/format/table_embeds.h"
#include "content/format/table_grid.h"
#include "content/format/table_run_attributes.h"
#include "content/tables/table_embed_layout.h"
#include "platform/richtext/delta_format_error.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace content::format;
using platform::richtext::Delta;

// Prints at most the first 2000 characters of the detail, then aborts, which is how libFuzzer
// learns that the input failed. It differs from the shared version in taking the offending text
// along.
[[noreturn]] void broken(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "invariant broken: %s\n%s\n", what, detail.left(2000).toUtf8().constData());
    std::abort();
}

// Text this code wrote must read again.
void mustDecode(const char* what, const QString& output) {
    // Empty output passes unchecked, so a reader may answer with nothing. Anything else has to
    // decode.
    if (!output.isEmpty() && !tryDecodeStoredJson(output)) broken(what, output);
}

// A changed answer of a rewrite is JSON it wrote.
void mustDecodeWhenChanged(const char* what, const QString& input, const QString& output) {
    // An answer equal to the input may simply be the input handed back, and that need not be JSON
    // at all. Only text that differs is held to the rule.
    if (output != input) mustDecode(what, output);
}

// Built on the first call and shared by every later layout. That call must come after the
// application object exists, because the style holds a font.
const content::tables::TableRenderStyle& layoutStyle() {
    static const content::tables::TableRenderStyle style = [] {
        content::tables::TableRenderStyle s;
        s.text.font.setPixelSize(14);
        s.text.color = Qt::black;
        s.borderColor = Qt::gray;
        s.linkColor = Qt::blue;
        s.mutedColor = Qt::darkGray;
        return s;
    }();
    return style;
}

// Called while the arguments of broken() are being prepared. An exception escaping from here would
// end the run before the broken invariant was named, so a table that cannot be encoded gets a
// fixed text instead.
QString describe(const TableEmbedData& table) {
    try {
        return table.encode();
    } catch (const platform::ArgumentError&) {
        return QStringLiteral("(a table the writer cannot write)");
    }
}

// Natural and fitted: a finite size, every stored cell in a box inside it,
// the fallback exactly when the grid is invalid.
void checkTableLayout(const TableEmbedData& table, bool gridValid) {
    using namespace content::tables;
    // Counted from the table itself and not from the layout, so a cell the layout loses shows up
    // as a difference below.
    std::size_t stored = 0;
    for (const auto& row : table.rows) stored += row.cells.size();
    for (const TableWidthMode mode : {TableWidthMode{}, TableWidthMode{true, 320, true}}) {
        const TableEmbedLayout layout(table, layoutStyle(), mode);
        const QSizeF size = layout.size();
        // The finiteness tests are needed beside the sign tests: NaN < 0 is false, so a NaN size
        // would pass those alone.
        if (!std::isfinite(size.width()) || !std::isfinite(size.height()) || size.width() < 0 || size.height() < 0)
            broken("table layout size is finite", describe(table));
        // Each comparison fires when its two sides agree. With a valid grid, a fallback kind gives
        // true == true and breaks; with an invalid one, a missing structure error gives false ==
        // false and breaks too.
        if ((layout.kind() == TableGridKind::fallback) == gridValid || layout.structureError().has_value() == gridValid)
            broken("the fallback grid is drawn exactly for an invalid grid", describe(table));
        std::size_t drawn = 0;
        // Half a unit of slack on each side absorbs rounding: a 100 by 40 table accepts boxes from
        // -0.5 to 100.5 across and -0.5 to 40.5 down.
        const QRectF bounds = QRectF(QPointF(), size).adjusted(-0.5, -0.5, 0.5, 0.5);
        for (const auto& box : layout.cells()) {
            // A box without a stored cell behind it is neither counted nor checked against the
            // bounds.
            if (!box.cell) continue;
            ++drawn;
            if (!bounds.contains(box.rect)) broken("a cell's box lies inside the table", describe(table));
        }
        if (drawn != stored) broken("every stored cell is drawn", describe(table));
        // One image for the run: it keeps its paint engine, which costs
        // more to make than a small table costs to paint.
        static QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        // The painter ends with each pass of the loop, before the next one opens on the same
        // image; an image takes one active painter at a time.
        QPainter painter(&image);
        layout.paint(painter, {-4, -4}, QRectF(0, 0, 48, 48));
        (void)layout.cellAt({10, 10});
    }
}

// Reached both with the whole input and with each table embedded in a document. Text that is no
// table is a normal outcome and ends the check.
void checkTable(const QString& json) {
    const auto table = TableEmbedData::parse(json);
    if (!table) return;
    // The validator's verdict is passed in, so the layout is tested for agreeing with it.
    checkTableLayout(*table, std::holds_alternative<TableGridValid>(validateTableGrid(*table)));
    (void)tableEditAccess(*table);
    QString written;
    try {
        written = table->encode();
    } catch (const platform::ArgumentError&) {
        return;  // a kept object holds something the writer cannot write
    }
    // A failed second parse gives an empty result, which also differs from the table and is
    // reported here.
    if (TableEmbedData::parse(written) != table) broken("table writer output reads back", written);
}

void checkDelta(const Json& value) {
    Delta doc;
    // Only a format error counts as a refusal. Another exception type would escape and end the
    // run.
    try {
        doc = Delta::fromJson(value);
    } catch (const platform::richtext::DeltaFormatError&) {
        return;
    }
    const QString written = encodeJsonText(doc.toJson());
    const auto reread = tryDecodeStoredJson(written);
    if (!reread) broken("delta writer output decodes", written);
    // Outside any try on purpose of the check: what the writer produced has to be accepted, and a
    // throw here ends the run.
    const Delta again = Delta::fromJson(*reread);
    // The text is compared as well as the value, so writing must also be stable from one round to
    // the next.
    if (!(again == doc) || encodeJsonText(again.toJson()) != written) broken("delta round trip", written);
    if (!doc.isDocument()) return;
    for (const auto& op : doc.ops()) {
        if (!op.isEmbed()) continue;
        (void)embedPlainText(op.embed());
        if (const auto table = tableJsonOfEmbedValue(op.embed())) checkTable(*table);
        (void)content::embeds::authorTodoPayloadOfEmbed(op.embed());
    }
    // Start, middle and end: a length of 5 gives 0, 2 and 5.
    for (const qint64 at : {qint64(0), doc.length() / 2, doc.length()})
        (void)findMathEmbedAtSelection(doc, platform::richtext::Selection::collapsed(at));
    (void)convertMathPlaceholders(doc);
    // The diff is taken between a document and its own canonical form, and applying it must land
    // exactly on that form.
    const Delta canonical = documentFromStoredDelta(encodeJsonText(doc.toJson()));
    if (!(doc.compose(doc.diff(canonical)) == canonical)) broken("compose(a, diff(a, b)) == b", written);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::silenceLog();
    // Must precede the application object, which picks its platform plugin while being
    // constructed. Offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tables are laid out with fonts; it lives for the whole run.
    new QGuiApplication(*argc, *argv);
    setSilentReportHandler([](const QString&, std::exception_ptr) {});
    setMediaBaseUrl(QStringLiteral("https://server.example/app"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Bytes that are not valid UTF-8 become replacement characters, so any input yields a text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const QString canonical = canonicalDeltaJson(text);
    mustDecode("canonicalDeltaJson", canonical);
    if (canonicalDeltaJson(canonical) != canonical) broken("canonical form is a fixed point", canonical);
    const QString comparable = canonicalizeDeltaField(text);
    // A second call on the same text exposes an answer that depends on leftover state or on
    // freshly drawn ids.
    if (comparable != canonicalizeDeltaField(text)) broken("comparison form is deterministic", comparable);
    mustDecode("canonicalizeDeltaField", comparable);

    mustDecodeWhenChanged("normalizeDeltaJsonText", text, normalizeDeltaJsonText(text));
    MediaIndexKeys keys;
    keys.imageKeys = {QStringLiteral("8d9e0f1a-6666-4b7c-9d8e-2f3a4b5c6d7e")};
    // Keeps the image keys a subset of all keys.
    keys.allKeys = keys.imageKeys;
    const QString contentId = QStringLiteral("0b7e8f8a-1111-4c2b-9a31-5f1e7c2d9b01");
    mustDecodeWhenChanged("rewriteMediaEmbedsInDeltaJson", text, rewriteMediaEmbedsInDeltaJson(text, keys, contentId));
    if (const auto field = SnapshotDeltaNormalizer::normalizeDeltaJsonField(text))
        mustDecodeWhenChanged("normalizeDeltaJsonField", text, *field);

    (void)SnapshotDeltaNormalizer::normalizeTitle(text);
    (void)deltaJsonToPlainText(text);
    (void)propositionIdsInDeltaJson(text);
    (void)decodeDocument(text, keys, contentId);
    if (!documentFromStoredText(text).isDocument()) broken("documentFromStoredText gives a document", text);
    (void)MathEmbedData::parse(text);
    (void)decodeMathPlaceholder(text);
    (void)absoluteMediaUrl(text);
    (void)loadableMediaUrlOf(text, {});
    (void)mediaCacheKeyOf(text);
    (void)signedUrlNeedsRefresh(text);
    (void)isAllowedLinkUrl(text);
    (void)content::embeds::parseTodoTypeColor(text);
    (void)content::embeds::todoTypeIcon(text);
    checkTable(text);

    // The checks above take raw text; those below need a decoded value, and the delta checks also
    // need a payload that splits into ops.
    if (const auto value = tryDecodeStoredJson(text)) {
        (void)content::embeds::isAuthorTodoVisible(*value, QStringLiteral("a"));
        (void)hasScopeReference(*value);
        (void)mathPayloadOfEmbedValue(*value);
        (void)propositionIdOfEmbedValue(*value);
        (void)sanitizeRunAttributes(*value);
        if (const auto payload = splitDeltaPayload(*value)) {
            checkDelta(payload->ops);
            (void)stripScopeReferenceEmbeds(payload->ops);
            (void)rewritePendingMediaEmbeds(payload->ops, keys, contentId);
        }
    }
    return 0;
}
