#pragma once

#include "platform/async/timer.h"
#include "protocol/uuid.h"
#include "spectrum_editor/session/locate/issue_locate_records.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

// The flow editor's marks that show where a jump landed and fade by
// themselves: the whole card of a segment, one field group of a segment
// (with the finer place inside it), and a clue of the clue overlay. Each
// clears 2 s after it was set unless it was set again meanwhile.
namespace solution_flow::flow_editor {

using protocol::Uuid;

class FlowEditorFlashes : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kFlashTime{2000};

    struct Field {
        Uuid segmentId;
        QString group;
        std::optional<editor::IssueFieldLocator> locator;
        friend bool operator==(const Field&, const Field&) = default;
    };

    void flashSegment(const Uuid& segmentId);
    void flashField(Field field);
    void flashProposition(const Uuid& clueId);
    void clearProposition();
    // A new jump: the field and clue marks of the last one go at once.
    void clearForReveal();

    [[nodiscard]] const std::optional<Uuid>& segment() const { return segment_; }
    [[nodiscard]] const std::optional<Field>& field() const { return field_; }
    [[nodiscard]] const std::optional<Uuid>& proposition() const { return proposition_; }

signals:
    void changed();

private:
    std::optional<Uuid> segment_;
    std::optional<Field> field_;
    std::optional<Uuid> proposition_;
    platform::async::OneShotTimer segmentTimer_;
    platform::async::OneShotTimer fieldTimer_;
    platform::async::OneShotTimer propositionTimer_;
};

}  // namespace solution_flow::flow_editor
