// The network new-patient dialog's beat check of a recording just copied from a recorder card is
// the modal QRS review in activity mode. The dialog reaches it through its seam so that the
// dialog's own library does not depend on the review windows; the module installs the real
// check while it is loaded.
#include <HolterPageParts/DlgModuleQRS.h>
#include <HolterView/DlgNewPatientQuenta.h>

namespace {

struct NewRecordingQrsCheckInstaller {
    NewRecordingQrsCheckInstaller() { SetNewRecordingQrsCheck(&RunRecordingQrsCheck); }
    ~NewRecordingQrsCheckInstaller() { SetNewRecordingQrsCheck({}); }
} g_newRecordingQrsCheckInstaller;

}  // namespace
