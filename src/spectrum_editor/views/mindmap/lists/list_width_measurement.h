#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <utility>

namespace mindmap::lists {

// The outcome of measuring a list's rows once.
struct RowMeasurement {
    enum class Kind {
        width,    // the list's width
        failed,   // a row was not laid out in time: try again, three passes at most
        nothing,  // nothing to measure: no retry
    };
    Kind kind = Kind::failed;
    double width = 0;

    [[nodiscard]] static RowMeasurement of(double width) { return {Kind::width, width}; }
    [[nodiscard]] static RowMeasurement failure() { return {Kind::failed, 0}; }
    [[nodiscard]] static RowMeasurement none() { return {Kind::nothing, 0}; }
};

inline constexpr int kMaxMeasurePasses = 3;
// A width that moves by no more than this is the same width.
inline constexpr double kWidthTolerance = 0.5;

// The schedule by which a node list finds the one width all its rows share:
// after the frame it measures its rows; a failed pass is tried again after
// the next frame, three passes at most, after which the list keeps the width
// it was offered; a result is measured once more after the following frame,
// and that second pass may only shrink it. New rows (another count or
// signature) start over.
class ListWidthMeasurement {
public:
    struct Hooks {
        // One pass over the rows, for the offered width.
        std::function<RowMeasurement(double offeredWidth)> measure;
        // The measured width changed: the list lays itself out again.
        std::function<void()> rebuild;
        // Whether there is anything to measure at all (a node list without a
        // single node never measures).
        std::function<bool()> canMeasure;
    };

    // `owner` ends every scheduled pass when it is destroyed.
    ListWidthMeasurement(QObject* owner, Hooks hooks);

    // The rows the list shows now: a new count or signature measures the
    // width anew; the same ones keep it, whatever the rows hold.
    void rowsAre(int count, qint64 signature);
    // The rows changed only by losing or moving rows that were measured, the
    // widest of those left being `widest`: the width stays, or shrinks to
    // `widest`, with no new pass. Returns whether the width changed.
    bool rowsKept(int count, qint64 signature, double widest);
    // Asks for a pass after the frame for the offered width `width`: not
    // while one is scheduled, for a width of 0 or less, or once measured.
    void schedule(double width);
    // Forgets the measured width and measures again (a node list whose
    // offered width changed).
    void reset(double width);

    [[nodiscard]] std::optional<double> measuredWidth() const { return measured_; }
    [[nodiscard]] bool isScheduled() const { return scheduled_; }
    [[nodiscard]] int retries() const { return retries_; }
    [[nodiscard]] double lastWidth() const { return lastWidth_; }
    void setLastWidth(double width) { lastWidth_ = width; }
    [[nodiscard]] int passes() const { return passes_; }

private:
    void run();
    void shrinkPass();

    QPointer<QObject> owner_;
    Hooks hooks_;
    std::optional<double> measured_;
    bool scheduled_ = false;
    int retries_ = 0;
    double lastWidth_ = 0;
    int passes_ = 0;
    std::optional<std::pair<int, qint64>> rows_;
    // Bumped by new rows and by reset, so that a pass scheduled for old rows
    // measures nothing.
    int generation_ = 0;
};

}  // namespace mindmap::lists
