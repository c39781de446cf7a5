#pragma once

#include <QScrollArea>

namespace node_editor::body {

// A row that scrolls sideways once it is wider than the page, so that a long
// row (many problem tabs, long problem names) never widens the editor past
// its pane. It is as tall as its content, plus the scroll bar while that
// shows.
class SidewaysScrollRow : public QScrollArea {
    Q_OBJECT

public:
    explicit SidewaysScrollRow(QWidget* parent = nullptr);

    // Takes `content`; the row it held before is handed back, not deleted
    // (its press may be what is running).
    QWidget* replaceContent(QWidget* content);
    // Scrolls so that `part` of the content is in view.
    void reveal(QWidget* part);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // An ordinary mouse wheel turns only vertically: over this row it moves
    // the row sideways, and hands the turn on to the page once the row is at
    // that end (or cannot scroll at all).
    void wheelEvent(QWheelEvent* event) override;

private:
    void fitHeight();
};

}  // namespace node_editor::body
