// Pending analyses run before a review page shows: each entry is a pending flag of the hub and
// the analysis manager's steps that bring its results up to date. An entry whose flag is set
// runs its steps in order and has its flag cleared.
#pragma once

#include <HolterEngine/HolterUpdate.h>

#include <vector>

namespace casewindow {

enum class EStep { Event, ST, StaticST, QT, HRVShort, HRVLong, HRT, Overview };

struct SPending {
    EAnalysisType flag;
    std::vector<EStep> steps;
};

void RunPending(const std::vector<SPending>& pending);

}  // namespace casewindow
