// The older review module's temporary beat file beside the recording: read through the controller
// as the result-file read takes it. A refused file stays and leaves the beats as they were; a file
// that was read is gone, and the beats written again read back the same.
#include "FuzzSupport.h"

#include <VelmoraDrawWave/FileCtrlEx.h>

namespace {

namespace fs = std::filesystem;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFolder folder("classic-qrs");
    const fs::path wave = folder.Path() / "rec.dat";
    const fs::path temp = folder.Path() / "rec.QRS";
    if (!folder.Empty() || !quenta::fuzz::WriteFile(wave, "\0\0", 2) || !quenta::fuzz::WriteFile(temp, data, size))
        quenta::fuzz::Unreachable("the recording cannot be laid out in the scratch folder");
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    controller->SetWavePath(wave.string());
    {
        CAutoLock lock(controller->GetDecResultLock());
        controller->GetMapDecResult().clear();
        classic::tagDecResult marker;
        marker.R = -7;
        controller->GetMapDecResult()[marker.R] = marker;
    }
    controller->ReadQRSFromTempFile(temp.string());
    std::error_code error;
    if (fs::exists(temp, error)) {
        if (controller->GetMapDecResult().size() != 1 || controller->GetMapDecResult().count(-7) != 1)
            __builtin_trap();  // a refused file changed the beats
        return 0;
    }
    const classic::BeatMap beats = controller->GetMapDecResult();
    const size_t qts = controller->GetQTResult().size();
    const size_t sts = controller->GetMapSTCalcRst().size();
    controller->SaveQRSToTempFile();
    controller->ReadQRSFromTempFile(temp.string());
    if (fs::exists(temp, error) || controller->GetMapDecResult().size() != beats.size() ||
        controller->GetQTResult().size() != (beats.empty() ? 0 : qts) ||
        controller->GetMapSTCalcRst().size() != (beats.empty() ? 0 : sts))
        __builtin_trap();  // the controller's own file did not read back
    return 0;
}
