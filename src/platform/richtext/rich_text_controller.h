#pragma once

#include "platform/richtext/delta.h"
#include "platform/richtext/selection.h"
#include "platform/state/observer_list.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

namespace platform::richtext {

// What a controller's listeners are told: the change applied to the document
// (empty when only the selection moved) and the selection after it;
// `inverse`, the change that undoes it (computed against the document before
// it, which is not kept: the document is edited in place); and
// `selectionBefore`, the selection it replaced.
struct ControllerChange {
    Delta change;
    Selection selection;
    Delta inverse;
    Selection selectionBefore;
};

// The plain editor controller: a document that always ends in "\n", a
// selection, replacements of ranges, change listeners and a read-only flag.
// It knows no widget; the editor widget binds a QTextEdit to it, and the
// clipboard and paste configuration hang off it as attachments.
//
// Controllers are shared (views, dialogs and asynchronous work hold them), so
// they are made with create() and held by shared_ptr; work that waits keeps a
// weak_ptr and stops when the controller is gone or disposed.
class RichTextController : public std::enable_shared_from_this<RichTextController> {
public:
    using Listener = std::function<void(const ControllerChange&)>;

    // A document that is not all inserts throws platform::ArgumentError; one
    // not ending in "\n" gets one. The selection is clamped into the document.
    [[nodiscard]] static std::shared_ptr<RichTextController> create(
        Delta document = {}, Selection selection = Selection::collapsed(0));

    RichTextController(const RichTextController&) = delete;
    RichTextController& operator=(const RichTextController&) = delete;
    ~RichTextController();

    [[nodiscard]] const Delta& document() const { return document_; }
    // The document's length, its final "\n" included.
    [[nodiscard]] qint64 length() const { return length_; }
    [[nodiscard]] Selection selection() const { return selection_; }
    // The document's op holding `offset` (Delta::opAt), found from the last
    // edit's place: near the caret this costs a step or two, not the
    // document.
    [[nodiscard]] std::optional<Delta::Leaf> opAt(qint64 offset) const { return document_.opAt(offset, lastEdit_); }

    [[nodiscard]] bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // Replaces `length` positions from `index` with the inserts of `content`
    // and sets the selection (when none is given, a caret after the inserted
    // content). All or nothing: a range outside 0 .. length() - 1 (the final
    // "\n" is never replaced), content that is not all inserts, or a disposed
    // controller throws before anything changes. Listeners are told after.
    void replace(qint64 index, qint64 length, const Delta& content,
                 std::optional<Selection> selectionAfter = std::nullopt);
    // Applies a change (retains, inserts, deletes) that keeps the final "\n".
    void compose(const Delta& change, std::optional<Selection> selectionAfter = std::nullopt);
    // Moves the selection, clamped into the document; an invalid selection
    // stays invalid (no selection).
    void updateSelection(Selection selection);

    // Told of each change until the subscription closes; none after dispose().
    [[nodiscard]] platform::state::Subscription addListener(Listener listener);

    // Per-controller attachments: values owned by the controller under a name
    // and destroyed with it. Asking for a name under another type is a
    // platform::StateError.
    template <class T>
    [[nodiscard]] T* attachment(const QString& name) const {
        const auto it = attachments_.find(name);
        if (it == attachments_.end()) return nullptr;
        checkType(name, *it->second.type, typeid(T));
        return static_cast<T*>(it->second.value.get());
    }
    template <class T>
    T& attach(const QString& name, T value) {
        auto stored = std::make_shared<T>(std::move(value));
        T& result = *stored;
        attachments_[name] = Attachment{std::move(stored), &typeid(T)};
        return result;
    }
    template <class T>
    T& attachmentOrCreate(const QString& name) {
        if (T* existing = attachment<T>(name)) return *existing;
        return attach(name, T{});
    }
    void detach(const QString& name) { attachments_.erase(name); }

    // Drops the listeners and attachments; every later replacement throws.
    // Work in flight sees isDisposed() and stops.
    void dispose();
    [[nodiscard]] bool isDisposed() const { return disposed_; }

private:
    RichTextController(Delta document, Selection selection);

    struct Attachment {
        std::shared_ptr<void> value;
        const std::type_info* type;
    };

    static void checkType(const QString& name, const std::type_info& stored, const std::type_info& wanted);
    [[nodiscard]] Selection clamped(Selection selection) const;
    void commit(Delta::Splice splice, Delta change, Selection selection);
    void notify(const ControllerChange& change);

    Delta document_;
    // Where the last edit began: the ops before it did not change, so it
    // stays a true start, and the next edit's search begins there.
    Delta::OpStart lastEdit_{};
    qint64 length_ = 0;
    Selection selection_;
    bool readOnly_ = false;
    bool disposed_ = false;
    platform::state::ObserverList<const ControllerChange&> listeners_;
    std::map<QString, Attachment> attachments_;
};

}  // namespace platform::richtext
