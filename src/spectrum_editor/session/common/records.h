#pragma once

#include "protocol/models/editing_sync.h"
#include "protocol/models/moderation.h"
#include "protocol/models/object_storage.h"
#include "protocol/models/solution_flow.h"
#include "protocol/models/spectrum.h"
#include "protocol/uuid.h"

// The records the edit model works on, under short names. Every record is an
// immutable shared object: holding one in several snapshots copies a pointer.
namespace editor {

using protocol::Uuid;
namespace models = protocol::models;

using NodePtr = models::Ptr<models::ServerNode>;
using ProblemPtr = models::Ptr<models::Problem>;
using ContentPtr = models::Ptr<models::ProblemContent>;
using CosIndexPtr = models::Ptr<models::CosIndex>;
using FlowPtr = models::Ptr<models::SolutionFlow>;
using SegmentPtr = models::Ptr<models::SolutionSegment>;
using EdgePtr = models::Ptr<models::SolutionSegmentEdge>;
using ContentRefPtr = models::Ptr<models::ProblemContentNodeRef>;
using SpectrumPtr = models::Ptr<models::Spectrum>;
using EditSpectrumPtr = models::Ptr<models::EditSpectrum>;
using MarkerPtr = models::Ptr<models::ViolationMarker>;
using IssuePtr = models::Ptr<models::SpectrumDirtyDataIssue>;

}  // namespace editor
