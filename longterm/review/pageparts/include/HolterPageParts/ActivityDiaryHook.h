// The hook through which the QRS browser panel, in its diary mode, opens the case's activity
// diary. The diary belongs to the case window, which stands above this floor; the case window
// installs the opener while its library is loaded.
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>

#include <cstdint>
#include <functional>

class QWidget;

// Sent by the diary to the window it notifies after a save (WM_USER + 178).
inline constexpr uint32_t WM_HOLTER_ACTIVITY_SAVED = 1202;

namespace holter_review {

// Opens the diary modally over `owner`, which also receives the diary's notifications.
using ActivityDiaryOpener = std::function<void(QWidget* owner)>;
HOLTERVIEW_EXPORT ActivityDiaryOpener SetActivityDiaryOpener(ActivityDiaryOpener opener);
// Runs the installed opener; without one nothing opens.
HOLTERVIEW_EXPORT void OpenActivityDiary(QWidget* owner);

}  // namespace holter_review
