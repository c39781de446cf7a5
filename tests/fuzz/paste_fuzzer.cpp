// Runs the toolkit's whole paste, with the system's hooks, on a fixture
// controller through the in-memory clipboard, and checks after every paste
// what must hold whatever another program put on the clipboard.
//
// Input: four flag bytes, then HTML, plain text and image bytes separated by
// the two bytes 0xFF 0xFE (missing parts are absent from the clipboard).
#include "fuzz/quiet_fuzzing.h"

#include "content/clipboard/clipboard_config_builder.h"
#include "content/clipboard/paste_activity.h"
#include "content/clipboard/paste_embed_policy.h"
#include "content/editor/app_quill_controller.h"
#include "content/format/math_embed_data.h"
#include "content/format/stored_json.h"
#include "content/format/table_run_attributes.h"
#include "platform/json/json_text.h"
#include "platform/richtext/clipboard_actions.h"
#include "platform/richtext/copy_buffer.h"
#include "platform/richtext/memory_clipboard_bridge.h"
#include "platform/richtext/rich_text_controller.h"

#include <QCoreApplication>

#include <qcoro/qcorotask.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using platform::json::Json;
using platform::richtext::Delta;
using platform::richtext::RichTextController;

[[noreturn]] void broken(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "invariant broken: %s\n%s\n", what, detail.left(2000).toUtf8().constData());
    std::abort();
}

Json custom(const char* type, const Json& data) {
    return Json{{"custom", content::format::encodeJsonText(Json{{type, data}})}};
}

// What an author's document holds: formats, a safe link, a formula, a
// table, an image and a to-do.
Delta fixtureDocument(bool formulasOnly) {
    Delta document;
    document.insert(QStringLiteral("力是"), Json{{"bold", true}})
        .insert(QStringLiteral("改变运动状态"), Json{{"link", "https://example.com/a"}})
        .insert(QStringLiteral("的原因\n"))
        .insertEmbed(content::format::buildMathCustomEmbedValue(
            QStringLiteral("\\frac{a}{b}"), 18.0, Json::parse(R"({"elements":[{"type":"template","id":"t"}]})"), "t"));
    if (!formulasOnly) {
        document.insertEmbed(custom("table", content::format::encodeJsonText(
                                                 Json::parse(R"({"id":"t","rows":[{"cells":[{"runs":[],"colspan":2}]}]})"))))
            .insertEmbed(Json{{"image", "https://cdn.example.com/a.png"}})
            .insertEmbed(custom("author_todo", content::format::encodeJsonText(Json{{"id", "x"}, {"content", "c"}})));
    }
    return document.insert(QStringLiteral("\n末行\n"), Json{{"list", "bullet"}});
}

// Each part is appended whole: a byte at a time, the split cost more than
// many a paste.
std::vector<std::string> splitParts(const uint8_t* data, size_t size) {
    static constexpr char kSeparator[] = {char(0xFF), char(0xFE)};
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    for (size_t from = 0;;) {
        const size_t at = input.find(std::string_view(kSeparator, 2), from);
        parts.emplace_back(input.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 2;
    }
}

bool isWebOrDataImage(const QString& source) {
    return source.startsWith(QLatin1String("data:"), Qt::CaseInsensitive) ||
           source.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           source.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Whether the unchanged fixture document's round trip was checked already;
// true from the second call on.
bool fixtureRoundTripChecked(bool formulasOnly) {
    static bool checked[2] = {false, false};
    return std::exchange(checked[formulasOnly ? 1 : 0], true);
}

void checkDocument(const RichTextController& controller, const Delta& before,
                   const platform::richtext::Selection& selectionBefore, const Delta& changes, bool formulasOnly) {
    const Delta& document = controller.document();
    if (document.ops().empty() || !document.ops().back().isText() ||
        !document.ops().back().text().endsWith(QLatin1Char('\n')))
        broken("the document ends in a line break");
    // Every change was a whole replacement, reported to the listeners.
    if (before.compose(changes) != document) broken("the changes told make the document");
    if (document.length() != before.length() + changes.changeLength()) broken("the length changed by inserted - replaced");
    // The document encodes (no unpaired surrogate) and reads back equal. A
    // paste that told no change left the fixture document (checked above),
    // whose round trip is checked once.
    if (!changes.isEmpty() || !fixtureRoundTripChecked(formulasOnly)) {
        const std::string text = platform::json::encode(document.toJson());
        if (Delta::fromJson(platform::json::parse(text)) != document)
            broken("the document reads back", QString::fromStdString(text));
    }
    // A paste that inserted something leaves a collapsed caret inside the
    // document; one that did not leaves the selection alone.
    const auto selection = controller.selection();
    if (changes.isEmpty() ? selection != selectionBefore
                          : !selection.isValid() || !selection.isCollapsed() || selection.base >= document.length())
        broken("the caret is collapsed inside the document");
    for (const auto& op : document.ops()) {
        const Json& attributes = op.attributes();
        if (attributes.is_object() && attributes.contains("link")) {
            const Json& link = attributes["link"];
            if (!link.is_string() || !content::format::isAllowedLinkUrl(platform::json::toQString(link.get<std::string>())))
                broken("links are http, https or mailto", QString::fromStdString(link.dump()));
        }
        if (!op.isEmbed()) continue;
        const Json& embed = op.embed();
        if (embed.is_object() && embed.contains("image")) {
            const Json& source = embed["image"];
            if (!source.is_string() || !isWebOrDataImage(platform::json::toQString(source.get<std::string>())))
                broken("pasted image sources are http(s) or data:", QString::fromStdString(embed.dump()));
        }
        if (formulasOnly && content::clipboard::embedKindOfInsert(op) != QStringLiteral("math"))
            broken("a formula-only field takes formulas and text", QString::fromStdString(embed.dump()));
    }
    if (content::clipboard::controllersWithPasteActivity() != 0) broken("no paste activity is left");
}

// The whole fixture document as the toolkit's copy makes it. The same for
// every input, so made once, on the first input that asks for it; each input
// then finds it in the copy buffer and its text on the clipboard, as the
// copy leaves them.
const platform::richtext::CopiedContent& fixtureCopy(bool formulasOnly, const Delta& document,
                                                     const content::clipboard::PasteEmbedPolicy& policy) {
    static std::optional<platform::richtext::CopiedContent> copies[2];
    auto& copy = copies[formulasOnly ? 1 : 0];
    if (!copy) {
        const auto controller = content::editor::createAppQuillController(document, {0, document.length() - 1}, policy);
        copy = QCoro::waitFor(platform::richtext::copySelection(controller, false));
        if (!copy) broken("the fixture document copies");
    }
    return *copy;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::silenceLog();
    static int appArgc = 1;
    static char name[] = "paste_fuzzer";
    static char* appArgv[] = {name, nullptr};
    static QCoreApplication app(appArgc, appArgv);
    // The dictionary beside this file and room for whole pages, unless the
    // command line says otherwise.
    static std::vector<std::string> extra;
    static std::vector<char*> arguments;
    bool hasDictionary = false;
    bool hasMaxLength = false;
    for (int i = 1; i < *argc; ++i) {
        hasDictionary = hasDictionary || std::strncmp((*argv)[i], "-dict=", 6) == 0;
        hasMaxLength = hasMaxLength || std::strncmp((*argv)[i], "-max_len=", 9) == 0;
    }
    arguments.assign(*argv, *argv + *argc);
    if (!hasDictionary) extra.push_back(std::string("-dict=") + LORVAN_PASTE_FUZZ_DICTIONARY);
    if (!hasMaxLength) extra.push_back("-max_len=65536");
    for (auto& argument : extra) arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    *argc = int(arguments.size()) - 1;
    *argv = arguments.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const uint8_t flags = data[0];
    const uint8_t failures = data[1];
    const uint8_t selectionStart = data[2];
    const uint8_t selectionLength = data[3];
    const auto parts = splitParts(data + 4, size - 4);

    const bool formulasOnly = flags & 0x01;
    platform::richtext::MemoryClipboardBridge bridge;
    platform::richtext::ClipboardBridgeOverride useBridge(bridge);
    bridge.htmlSupported = !(flags & 0x02);
    bridge.imageSupported = !(flags & 0x04);
    if (failures & 0x01) bridge.failingReads.insert(platform::richtext::MemoryClipboardBridge::Kind::text);
    if (failures & 0x02) bridge.failingReads.insert(platform::richtext::MemoryClipboardBridge::Kind::html);
    if (failures & 0x04) bridge.failingReads.insert(platform::richtext::MemoryClipboardBridge::Kind::image);

    // Built once: the documents are values, and building them parses JSON.
    static const Delta documents[2] = {fixtureDocument(false), fixtureDocument(true)};
    const Delta& document = documents[formulasOnly ? 1 : 0];
    const content::clipboard::PasteEmbedPolicy policy =
        formulasOnly ? content::clipboard::PasteEmbedPolicy{QSet<QString>{QStringLiteral("math")}}
                     : content::clipboard::PasteEmbedPolicy{};
    const qint64 start = selectionStart % document.length();
    auto controller = content::editor::createAppQuillController(document, {start, start + selectionLength % 8}, policy);

    // The copy buffer: empty, or a copy of the document (its own text on the
    // clipboard when the flag says so, so the buffer road is taken).
    platform::richtext::resetCopyBuffer();
    if (flags & 0x08) {
        const platform::richtext::CopiedContent& copied = fixtureCopy(formulasOnly, document, policy);
        platform::richtext::setCopyBuffer(copied);
        bridge.contents = {copied.plainText, std::nullopt, std::nullopt};
    }

    if (parts.size() > 0 && !parts[0].empty()) bridge.contents.html = QString::fromUtf8(parts[0].data(), qsizetype(parts[0].size()));
    if (parts.size() > 1) bridge.contents.text = QString::fromUtf8(parts[1].data(), qsizetype(parts[1].size()));
    if ((flags & 0x10) && (flags & 0x08)) bridge.contents.text = platform::richtext::copyBuffer().plainText;
    if (parts.size() > 2)
        bridge.contents.image = platform::richtext::ClipboardImage{QByteArray(parts[2].data(), qsizetype(parts[2].size())),
                                                                   std::nullopt};
    // Unpaired surrogates straight from the platform's clipboard.
    if ((flags & 0x20) && bridge.contents.text) bridge.contents.text->append(QChar(0xD800));

    const Delta before = controller->document();
    const auto selectionBefore = controller->selection();
    Delta changes;
    const auto listening =
        controller->addListener([&](const platform::richtext::ControllerChange& change) { changes = changes.compose(change.change); });
    (void)QCoro::waitFor(platform::richtext::paste(controller));
    checkDocument(*controller, before, selectionBefore, changes, formulasOnly);
    platform::richtext::resetCopyBuffer();
    return 0;
}
