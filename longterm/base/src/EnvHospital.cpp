// Hospital information printed in the report heading.
#include <HolterBase/EnvSingleton.h>

#include <HolterBase/Globe.h>

#include "EnvSingletonImpl.h"

using holterbase::kGlobeParam;
using holterbase::LoadOrWriteBack;
using Guard = holterbase::EnvGuard;

namespace {

// A text of the heading: the key it is saved under in the lab "GlobeParam", and the
// workstation's key in "System" of SystemSet.ini that supplies it until one is saved here.
struct HospitalText {
    std::string SHospInfo::*field;
    const char* labKey;
    const char* systemKey;
};
const HospitalText kTexts[] = {
    {&SHospInfo::HospName, "HospName", "ECGPrintHospital"},
    {&SHospInfo::Addr, "Addr", "HospitalAddr"},
    {&SHospInfo::Tel, "Tel", "HospitalPhone"},
    {&SHospInfo::Department, "Department", "Department"},
};

}  // namespace

void CEnvSingleton::InitHospInfo() {
    Guard lock(d->hospitalLock);
    // Collected in a local and moved into place at the end, so the stored information changes in
    // one step.
    SHospInfo info;
    info.HospitalLogoFile = CGlobe::GetAppDataPath() + "Signatrue/hospitalLogo.bmp";
    info.PrintLogo = 0;

    CIniBatch lab(INI_LAB);
    {
        CIniBatch system(INI_SYSTEM);
        for (const auto& text : kTexts) {
            std::string own;
            // The lab key decides by whether it loads, not by what the text says; only a failed
            // load turns to the workstation's key.
            if (lab.LoadStringW(kGlobeParam, text.labKey, own) == ERR_SUCCESS) {
                // SetHospInfo stores these texts encoded, so they must be decoded here. The logo
                // path is stored plain and is read without this step.
                info.*text.field = holterbase::DecodeLineBreaks(own);
                continue;
            }
            // The workstation's text is not copied to the lab ini, so a change made there is
            // picked up at the next load.
            holterbase::LoadShared(system, "System", text.systemKey, info.*text.field);
        }
    }
    int printLogo = 0;
    LoadOrWriteBack(lab, kGlobeParam, "PrintLogo", printLogo);
    info.PrintLogo = printLogo;
    LoadOrWriteBack(lab, kGlobeParam, "HospitalLogoFile", info.HospitalLogoFile);
    lab.Commit();
    d->hospital = std::move(info);
}

void CEnvSingleton::GetHospitalInfo(SHospInfo& info) {
    Guard lock(d->hospitalLock);
    info = d->hospital;
}

int CEnvSingleton::SetHospInfo(const SHospInfo& info) {
    Guard lock(d->hospitalLock);
    if (&info != &d->hospital) d->hospital = info;
    CIniBatch lab(INI_LAB);
    // Writes all four texts, changed or not; from then on the lab keys are found first and the
    // workstation's are no longer asked.
    for (const auto& text : kTexts)
        lab.SaveString(kGlobeParam, text.labKey, holterbase::EncodeLineBreaks(d->hospital.*text.field));
    lab.SaveString(kGlobeParam, "HospitalLogoFile", d->hospital.HospitalLogoFile);
    lab.SaveInt(kGlobeParam, "PrintLogo", d->hospital.PrintLogo);
    return lab.Commit();
}
