#include "platform/richtext/html_document.h"

#include <gumbo.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform::richtext {

namespace {

// Chunks start small and double up to the largest: most pastes are a few
// kilobytes of markup, and a megabyte for each of them is an mmap, page faults
// and an munmap per paste.
constexpr std::size_t kFirstChunkBytes = 32 << 10;
constexpr std::size_t kChunkBytes = 1 << 20;
constexpr std::size_t kAlignment = alignof(std::max_align_t);
constexpr unsigned kDeadlineCheckInterval = 64;

enum EscapeReason { kNoEscape = 0, kOverBudget = 1, kPastDeadline = 2 };

struct Chunk {
    Chunk* previous;
    std::size_t capacity;
    std::size_t used;
    // The block follows, aligned.
    char* bytes() { return reinterpret_cast<char*>(this) + headerSize(); }
    static constexpr std::size_t headerSize() { return (sizeof(Chunk) + kAlignment - 1) / kAlignment * kAlignment; }
};

}  // namespace

// Plain C-style state only: the allocator may leave through longjmp, which
// must not skip a destructor.
struct HtmlDocument::Arena {
    Chunk* chunk = nullptr;
    std::size_t total = 0;
    std::size_t budget = 0;
    std::chrono::steady_clock::time_point deadline;
    unsigned allocations = 0;
    std::size_t nextChunkBytes = kFirstChunkBytes;
    std::jmp_buf escape;

    ~Arena() {
        while (chunk) {
            Chunk* previous = chunk->previous;
            std::free(chunk);
            chunk = previous;
        }
    }
};

namespace {

void* arenaAllocate(void* userdata, std::size_t size) {
    auto* arena = static_cast<HtmlDocument::Arena*>(userdata);
    const std::size_t rounded = (size + kAlignment - 1) / kAlignment * kAlignment;
    if (rounded > arena->budget - std::min(arena->total, arena->budget)) std::longjmp(arena->escape, kOverBudget);
    if (++arena->allocations % kDeadlineCheckInterval == 0 && std::chrono::steady_clock::now() > arena->deadline)
        std::longjmp(arena->escape, kPastDeadline);
    arena->total += rounded;
    Chunk* chunk = arena->chunk;
    if (!chunk || chunk->capacity - chunk->used < rounded) {
        const std::size_t capacity = std::max(arena->nextChunkBytes, rounded);
        arena->nextChunkBytes = std::min(arena->nextChunkBytes * 2, kChunkBytes);
        auto* fresh = static_cast<Chunk*>(std::malloc(Chunk::headerSize() + capacity));
        if (!fresh) std::longjmp(arena->escape, kOverBudget);
        fresh->previous = chunk;
        fresh->capacity = capacity;
        fresh->used = 0;
        arena->chunk = chunk = fresh;
    }
    void* block = chunk->bytes() + chunk->used;
    chunk->used += rounded;
    return block;
}

// Memory goes with the arena, all at once.
void arenaRelease(void*, void*) {}

// The one caller of gumbo. Nothing here has a destructor, so leaving through
// longjmp from the allocator is sound.
GumboOutput* runGumbo(HtmlDocument::Arena* arena, const GumboOptions* options, const char* data,
                      std::size_t size, int* reason) {
    const int escaped = setjmp(arena->escape);
    if (escaped != 0) {
        *reason = escaped;
        return nullptr;
    }
    return gumbo_parse_with_options(options, data, size);
}

QString utf8Text(const char* text) { return QString::fromUtf8(text, qsizetype(std::strlen(text))); }

const GumboVector* childrenOf(const GumboNode* node) {
    switch (node->type) {
    case GUMBO_NODE_DOCUMENT: return &node->v.document.children;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: return &node->v.element.children;
    default: return nullptr;
    }
}

bool isFrameElement(const GumboNode* node) {
    if (node->type != GUMBO_NODE_ELEMENT) return false;
    switch (node->v.element.tag) {
    case GUMBO_TAG_HTML:
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_BODY:
    case GUMBO_TAG_META: return node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
    default: return false;
    }
}

}  // namespace

HtmlDocument::HtmlDocument() = default;
HtmlDocument::HtmlDocument(HtmlDocument&&) noexcept = default;
HtmlDocument& HtmlDocument::operator=(HtmlDocument&&) noexcept = default;
HtmlDocument::~HtmlDocument() = default;

HtmlDocument HtmlDocument::parse(const QString& html, const HtmlParseLimits& limits) {
    // UTF-8 takes at least one byte per UTF-16 unit: a text this long cannot fit.
    if (html.size() > limits.maxInputBytes) {
        HtmlDocument document;
        document.status_ = Status::tooLarge;
        return document;
    }
    return parseUtf8(html.toUtf8(), limits);
}

HtmlDocument HtmlDocument::parseUtf8(const QByteArray& html, const HtmlParseLimits& limits) {
    HtmlDocument document;
    if (html.size() > limits.maxInputBytes) {
        document.status_ = Status::tooLarge;
        return document;
    }
    document.arena_ = std::make_unique<Arena>();
    Arena* arena = document.arena_.get();
    arena->budget = limits.budgetBase + limits.budgetPerInputByte * std::size_t(html.size());
    arena->deadline = std::chrono::steady_clock::now() + limits.deadline +
                      limits.deadlinePerMiB * html.size() / (1024 * 1024);

    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &arenaAllocate;
    options.deallocator = &arenaRelease;
    options.userdata = arena;
    options.max_errors = 0;
    int reason = kNoEscape;
    const GumboOutput* output = runGumbo(arena, &options, html.constData(), std::size_t(html.size()), &reason);
    document.parserBytes_ = arena->total;
    if (!output) {
        document.status_ = reason == kPastDeadline ? Status::pastDeadline : Status::overBudget;
        // Whatever gumbo built is garbage now; only the arena's blocks remain.
        document.arena_.reset();
        return document;
    }
    document.document_ = output->document;
    document.collect();
    return document;
}

void HtmlDocument::collect() {
    std::vector<const GumboNode*> stack{document_};
    while (!stack.empty()) {
        const GumboNode* node = stack.back();
        stack.pop_back();
        if (node->type == GUMBO_NODE_COMMENT) {
            comments_.append(utf8Text(node->v.text.text));
            continue;
        }
        if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            if (!isFrameElement(node)) hasMarkup_ = true;
            const GumboElement& element = node->v.element;
            if (element.tag == GUMBO_TAG_IMG && element.tag_namespace == GUMBO_NAMESPACE_HTML) {
                if (const GumboAttribute* src = gumbo_get_attribute(&element.attributes, "src"))
                    imageSources_.append(utf8Text(src->value));
            }
        }
        if (const GumboVector* children = childrenOf(node)) {
            // Pushed in reverse so that they come off the stack in document order.
            for (unsigned i = children->length; i > 0; --i)
                stack.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
        }
    }
}

}  // namespace platform::richtext
