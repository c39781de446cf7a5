#pragma once

#include <QByteArray>

#include <optional>

namespace storage_test {

namespace detail {
inline constexpr int kNumberWidth = 12;
inline constexpr qsizetype kHeaderSize = 6 + kNumberWidth + 1;  // "begin " number "\n"

inline QByteArray fixedNumber(qint64 n) {
    return QByteArray::number(n).rightJustified(kNumberWidth, '0');
}
}  // namespace detail

// The n-th content the writer child writes: alternately 1 MiB of "a" and
// 3 MiB of "b", its number at both ends, so that no torn or mixed file can
// pass for a whole one.
inline QByteArray numberedContent(qint64 n) {
    const bool odd = n % 2 != 0;
    const qsizetype size = odd ? qsizetype{3} << 20 : qsizetype{1} << 20;
    const QByteArray number = detail::fixedNumber(n);
    return "begin " + number + '\n' + QByteArray(size, odd ? 'b' : 'a') + "\nend " + number + '\n';
}

// Turns `content`, a numbered content of the same parity, into content n
// in place, so the writer spends its time writing rather than building.
inline void renumberContent(QByteArray& content, qint64 n) {
    const QByteArray number = detail::fixedNumber(n);
    content.replace(6, detail::kNumberWidth, number);
    content.replace(content.size() - 1 - detail::kNumberWidth, detail::kNumberWidth, number);
}

// The number in a content's first line; none when the line is not whole.
inline std::optional<qint64> contentNumber(const QByteArray& bytes) {
    if (bytes.size() < detail::kHeaderSize || !bytes.startsWith("begin ") ||
        bytes[detail::kHeaderSize - 1] != '\n')
        return std::nullopt;
    bool ok = false;
    const qint64 n = bytes.mid(6, detail::kNumberWidth).toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

}  // namespace storage_test
