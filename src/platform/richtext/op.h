#pragma once

#include "platform/json/json.h"

#include <QString>

#include <QtGlobal>

#include <memory>

namespace platform::richtext {

using platform::json::Json;

// One operation of a Delta: an insert of a text or of one embed, a retain of
// a count of positions, or a delete of a count. Lengths count UTF-16 units,
// one per embed, the way QTextDocument counts positions.
class Op {
public:
    enum class Kind { insertText, insertEmbed, retain, remove };

    // `attributes` is an object (possibly empty) or null for none.
    [[nodiscard]] static Op insert(QString text, Json attributes = {});
    // Any value that is not a text is an embed of length 1, the raw JSON value
    // of the insert.
    [[nodiscard]] static Op insertEmbed(Json embed, Json attributes = {});
    [[nodiscard]] static Op retain(qint64 count, Json attributes = {});
    [[nodiscard]] static Op remove(qint64 count);

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] bool isInsert() const { return kind_ == Kind::insertText || kind_ == Kind::insertEmbed; }
    [[nodiscard]] bool isText() const { return kind_ == Kind::insertText; }
    [[nodiscard]] bool isEmbed() const { return kind_ == Kind::insertEmbed; }
    [[nodiscard]] bool isRetain() const { return kind_ == Kind::retain; }
    [[nodiscard]] bool isRemove() const { return kind_ == Kind::remove; }

    [[nodiscard]] const QString& text() const { return text_; }
    [[nodiscard]] const Json& embed() const { return valueOf(embed_); }
    [[nodiscard]] qint64 length() const;

    // The attribute object, or null when the op has none. Never anything else.
    [[nodiscard]] const Json& attributes() const { return valueOf(attributes_); }
    // True when the op carries at least one attribute.
    [[nodiscard]] bool hasAttributes() const;

    // Keys of a stored op other than the kind's key and an attribute object,
    // kept so that reading and writing a document loses nothing. An
    // "attributes" entry that is not an object lives here too.
    [[nodiscard]] const Json& extra() const { return valueOf(extra_); }
    void setExtra(Json extra);
    // Takes an object as it is, an empty one included; anything else clears.
    void setAttributes(Json attributes);

    // Same kind, content and attributes (key order and an empty map against
    // none do not count), and the same extra keys.
    friend bool operator==(const Op& a, const Op& b);

private:
    friend class Delta;
    friend class OpIterator;

    using Shared = std::shared_ptr<const Json>;
    static const Json& valueOf(const Shared& value);

    // The JSON parts never change once set, so pieces of an op and copies of
    // it share them: the algebra copies ops all the time.
    Kind kind_ = Kind::retain;
    QString text_;
    Shared embed_;
    qint64 count_ = 0;
    Shared attributes_;
    Shared extra_;
};

}  // namespace platform::richtext
