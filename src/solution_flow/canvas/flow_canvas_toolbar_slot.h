#pragma once

#include "solution_flow/canvas/flow_canvas_params.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The registration point of the editor's canvas toolbar: the canvas
// computes its inputs and asks the registered factory for the row; with no
// factory registered the row is left out.
namespace solution_flow::canvas {

struct FlowCanvasToolbarInputs {
    std::optional<Uuid> selectedSegmentId;
    bool addParallelOffered = false;
    QString hint;
    const SolutionFlowCanvasParams* params = nullptr;  // history, issues and callbacks
};

using FlowCanvasToolbarFactory = std::function<QWidget*(const FlowCanvasToolbarInputs&)>;
void registerFlowCanvasToolbar(FlowCanvasToolbarFactory factory);
[[nodiscard]] const FlowCanvasToolbarFactory& flowCanvasToolbarFactory();

inline const QString kHintNoSelection = QStringLiteral("点击环节选中，然后再进行后续操作。");
inline const QString kHintStemSelected = QStringLiteral("题干线索整理是一切推导的起点，只能继续插入下一步。");
inline const QString kHintSegmentSelected = QStringLiteral(
    "后续环节需要使用前面结论时用\"插入下一步\"；多个环节都可直接由现有条件推导、彼此无先后依赖时用\"添加并列环节\"。");

[[nodiscard]] FlowCanvasToolbarInputs flowCanvasToolbarInputs(const SolutionFlowCanvasParams& params);

}  // namespace solution_flow::canvas
