// The plug-in's library-wide state, its text keys, the segments and the screen's scale.
#include <VelmoraFCG/FcgState.h>

#include <PluginFrame/PluginTexts.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace fcg {

FcgState& TheFcgState()
{
    // Built on the first call and shared by all callers, who get a reference they can change.
    static FcgState state;
    return state;
}

const std::vector<const char*>& FcgTextKeys()
{
    static const std::vector<const char*> keys = {
        "Cstring_WindowTitle", "Cstring_ReportTitle",  "Cstring_NoFile",
        "Cstring_NotSupport",  "Cstring_OK",           "Cstring_Name",
        "Cstring_Sex",         "Cstring_Male",         "Cstring_Female",
        "Cstring_Age",         "Cstring_RecordNum",    "Cstring_HospitalNum",
        "Cstring_ClinicNum",   "Cstring_Section",      "Cstring_BedNum",
        "Cstring_CheckTime",   "Cstring_DiagnoseTips", "Cstring_DoctorSignature",
        "Cstring_ReportNote",  "Cstring_PrintTime",    "Cstring_GyyIILead",
        "Cstring_GxxV5Lead",   "Cstring_RF",           "Cstring_Qxy",
        "Cstring_Vxy",         "Cstring_PIH",          "Cstring_Diagnose",
        "Cstring_PrintView",   "Cstring_Print",        "Cstring_SignalSegment"};
    return keys;
}

bool FcgRussian()
{
    return plugin::IsRussian(TheFcgState().libraryLanguage);
}

void CopySegment(const ECGRECORD& record, int index, short* ii, short* v5)
{
    // Cleared before the index check, so a bad index or a segment past the recording's end yields
    // zeros, and a partly recorded one ends in zeros.
    std::memset(ii, 0, sizeof(short) * kSegmentFrames);
    std::memset(v5, 0, sizeof(short) * kSegmentFrames);
    if (index < 0 || index >= kSegmentCount) return;
    const int first = kSegmentFrames * index;
    // The limit is applied while the count is still unsigned; a huge frameCount can then neither
    // turn negative nor lead past the sample array.
    const int recorded = static_cast<int>(std::min<uint32_t>(record.frameCount, kEcgRecordMaxFrames));
    // Negative when the recording ends before this segment starts, hence the clamp to 0.
    const int count = std::clamp(recorded - first, 0, kSegmentFrames);
    for (int i = 0; i < count; ++i) {
        ii[i] = record.samples[first + i][kLeadII];
        v5[i] = record.samples[first + i][kLeadV5];
    }
}

int OfferedSegments(const ECGRECORD& record)
{
    const int recorded = static_cast<int>(std::min<uint32_t>(record.frameCount, kEcgRecordMaxFrames));
    // Rounds up, so one frame beyond a full segment offers a second one. An empty record still
    // offers one.
    return std::clamp((recorded + kSegmentFrames - 1) / kSegmentFrames, 1, kSegmentCount);
}

std::pair<int, int> ScreenPixelsPerMillimetre(int dpiX, int dpiY)
{
    const float x = static_cast<float>(dpiX) * 10.0f / 254.0f;
    const float y = static_cast<float>(dpiY) * 10.0f / 254.0f;
    // The axes round differently: x always up, y only when its fraction exceeds about 0.8. At 96
    // dpi both are 3.78, giving 4 across and 3 down.
    return {static_cast<int>(std::ceil(x)), static_cast<int>(std::ceil(static_cast<double>(y) - 0.8))};
}

std::pair<int, int> ZoomedPixelsPerMillimetre(int px, int py, float factor)
{
    // The 1.2 is taken off x before truncation: 4 and 3 at factor 2 become 6.8 and 6, so both end
    // at 6.
    return {static_cast<int>(static_cast<double>(static_cast<float>(px) * factor) - 1.2),
            static_cast<int>(static_cast<float>(py) * factor)};
}

}  // namespace fcg
