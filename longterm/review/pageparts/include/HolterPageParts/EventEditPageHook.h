// The hook through which the event page's type list opens the event edit page of a type. The edit
// page is built by the template views (it needs their beat tiles), the list belongs to the event
// page; both pages stand on this floor, so the hook lives here and neither page names the other.
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>
#include <HolterPageParts/DlgSingleWave.h>

#include <HolterBase/Kinds.h>

#include <functional>

namespace holter_review {

// The modal event edit page of one type: the type, the index of the event shown first and the
// refused set it starts from. Installed by the library that builds the edit page; without one,
// double clicks open nothing.
using EventEditPageRunner = std::function<void(EEventType type, int startIndex, const HolterRefusedSet& refused)>;
HOLTERVIEW_EXPORT EventEditPageRunner SetEventEditPageRunner(EventEditPageRunner runner);
HOLTERVIEW_EXPORT const EventEditPageRunner& GetEventEditPageRunner();

}  // namespace holter_review
