#pragma once

#include "library/pages/draft_card_actions.h"

#include <qcoro/qcorotask.h>

// What a draft card's restore button and "more" menu do.
namespace library::pages::draft_card_handlers {

QCoro::Task<> restoreStandardDemo(DraftCardTarget target);
void editBasicInfo(const DraftCardTarget& target);
void makeCopy(const DraftCardTarget& target);
void exportBackup(const DraftCardTarget& target);
void merge(const DraftCardTarget& target);
QCoro::Task<> copyId(DraftCardTarget target);
QCoro::Task<> deleteSpectrum(DraftCardTarget target);


}  // namespace library::pages::draft_card_handlers
