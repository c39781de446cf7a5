#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <memory>

struct GumboInternalNode;

namespace platform::richtext {

// Bounds of one parse of outside HTML. Each token the parser reads costs an
// allocation, so a byte budget and a deadline checked on every allocation
// bound both the memory and the time of any input.
struct HtmlParseLimits {
    static constexpr qsizetype kDefaultMaxInputBytes = 8 * 1024 * 1024;

    qsizetype maxInputBytes = kDefaultMaxInputBytes;
    // The parser's memory may grow to this many times the input, plus the base.
    std::size_t budgetPerInputByte = 48;
    std::size_t budgetBase = 16 * 1024 * 1024;
    // The parse may take this long, plus the allowance per MiB of input.
    std::chrono::milliseconds deadline{1000};
    std::chrono::milliseconds deadlinePerMiB{500};
};

// Clipboard HTML parsed once with gumbo, under HtmlParseLimits. An input over
// the size limit, or a parse that broke its budget or deadline, leaves an
// unreadable document: it holds no comment, image or element, and the callers
// treat it as markup they cannot read.
//
// gumbo was not written for hostile input: it frees its tree recursively, and
// some inputs grow its tree or its time quadratically. So its allocations come
// from an arena owned here and dropped whole (gumbo's own free is never
// called), and a breach leaves the parse at once from the allocator. Walks over
// the tree use explicit stacks.
class HtmlDocument {
public:
    enum class Status { readable, tooLarge, overBudget, pastDeadline };

    [[nodiscard]] static HtmlDocument parse(const QString& html, const HtmlParseLimits& limits = {});
    [[nodiscard]] static HtmlDocument parseUtf8(const QByteArray& html, const HtmlParseLimits& limits = {});

    HtmlDocument(HtmlDocument&&) noexcept;
    HtmlDocument& operator=(HtmlDocument&&) noexcept;
    ~HtmlDocument();

    [[nodiscard]] Status status() const { return status_; }
    [[nodiscard]] bool isReadable() const { return status_ == Status::readable; }
    // What the parser allocated (for budgets and benchmarks).
    [[nodiscard]] std::size_t parserBytes() const { return parserBytes_; }

    // The texts of the comment nodes, in document order.
    [[nodiscard]] const QStringList& comments() const { return comments_; }
    // The src attributes of img elements as written, in document order.
    [[nodiscard]] const QStringList& imageSources() const { return imageSources_; }
    // An element other than html, head, body and meta (those the frame of a
    // copy and the parser's own implied elements give); true when unreadable.
    [[nodiscard]] bool hasMarkup() const { return !isReadable() || hasMarkup_; }

    // The document node, for the converter; null when unreadable.
    [[nodiscard]] const GumboInternalNode* documentNode() const { return document_; }

    struct Arena;

private:
    HtmlDocument();
    void collect();

    std::unique_ptr<Arena> arena_;
    const GumboInternalNode* document_ = nullptr;
    Status status_ = Status::readable;
    QStringList comments_;
    QStringList imageSources_;
    bool hasMarkup_ = false;
    std::size_t parserBytes_ = 0;
};

}  // namespace platform::richtext
