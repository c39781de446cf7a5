/*
 * Keeps the last copy in a function-local static, made on first use and shared by all callers.
 */
#include "platform/richtext/copy_buffer.h"

namespace platform::richtext {

namespace {

CopiedContent& buffer() {
    static CopiedContent content;
    return content;
}

}  // namespace

const CopiedContent& copyBuffer() { return buffer(); }

void setCopyBuffer(CopiedContent content) { buffer() = std::move(content); }

void resetCopyBuffer() { buffer() = CopiedContent{}; }

}  // namespace platform::richtext
