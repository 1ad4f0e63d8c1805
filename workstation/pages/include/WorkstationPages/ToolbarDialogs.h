// The dialogs the list pages open from their toolbars: the new-case dialog and the acquisition
// window, both modal and without owner. A test (or a program variant) may put openers of its own
// in their place; an empty opener restores the real dialog.
#pragma once

#include <EcgCheckList.h>

#include <functional>

namespace workstation::pages {

// Opens the new-case dialog on a row's two blocks (edited in place) or, with both null, for a
// new case.
using NewCaseOpener = std::function<void(tagECGPatient* patient, ECGCheckListEx* row)>;
void OpenNewCase(tagECGPatient* patient, ECGCheckListEx* row);
void SetNewCaseOpener(NewCaseOpener opener);

// Opens the acquisition window without a prepared case.
using SampleOpener = std::function<void()>;
void OpenSampleWindow();
void SetSampleOpener(SampleOpener opener);

}  // namespace workstation::pages
