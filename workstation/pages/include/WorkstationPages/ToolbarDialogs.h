// The dialogs the list pages open from their toolbars: the new-case dialog and the acquisition
// window, both modal and without owner. A test (or a program variant) may put openers of its own
// in their place; an empty opener restores the real dialog.
#pragma once

#include <EcgCheckList.h>

#include <functional>
#include <optional>

namespace workstation::pages {

// An appointment as the new-case dialog's "保存" left it in the store: its two blocks (the
// application id the store gave it included) and whether "保存并检查" was ticked.
struct SavedAppointment {
    tagECGPatient patient{};
    tagECGCheckList exam{};
    bool checkNow = false;
};

// Opens the new-case dialog on a row's two blocks (edited in place) or, with both null, for a
// new case. After "保存" a new appointment is registered through the request layer (the local
// store offline, the server online) and a change is written back under its application id.
// Closing the dialog gives none; a refusal of the store gives none with its result code in
// `failure` (0 otherwise).
using NewCaseOpener = std::function<std::optional<SavedAppointment>(tagECGPatient* patient, ECGCheckListEx* row)>;
std::optional<SavedAppointment> OpenNewCase(tagECGPatient* patient, ECGCheckListEx* row, int* failure = nullptr);
void SetNewCaseOpener(NewCaseOpener opener);

// Opens the acquisition window on an appointment (its patient and application go into the
// recording) or, with null, on a new case.
using SampleOpener = std::function<void(const SavedAppointment* appointment)>;
void OpenSampleWindow(const SavedAppointment* appointment = nullptr);
void SetSampleOpener(SampleOpener opener);

}  // namespace workstation::pages
