// Print settings of the long-term report, reloaded from "PrintSet" of the report ini.
#include <HolterBase/EnvSingleton.h>

#include "EnvSingletonImpl.h"

using holterbase::LoadOrWriteBack;
using Guard = holterbase::EnvGuard;

namespace {

constexpr const char* kPrintSet = "PrintSet";

// Positions of the "1" characters of a selection text, ascending.
void Selected(const std::string& text, std::vector<int32_t>& positions) {
    positions.clear();
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '1') positions.push_back(static_cast<int32_t>(i));
}

}  // namespace

void CEnvSingleton::UpdatePrintSetting() {
    Guard lock(d->printLock);
    CIniBatch report(INI_REPORT);
    // `minusOneIsValue`: a stored -1 is a choice of the print settings dialogs (no strip lead,
    // no gain or speed chosen), not a missing key to be replaced by the default.
    auto readInt = [&](const char* key, int value, bool minusOneIsValue = false) {
        LoadOrWriteBack(report, kPrintSet, key, value, minusOneIsValue);
        return value;
    };
    SPrintSettingInfo& info = d->print;
    // Read so that the section always holds them; their values are not kept here.
    readInt("eDateFmt", 0);
    readInt("printLogo", 0);
    info.PrintFont = readInt("PrintFont", 0);
    info.PrintDayInfo = readInt("PrintDayInfo", 1);
    info.GainIndex = readInt("threeFrage_gainSelIndex", 3, true);
    info.SpeedIndex = readInt("print_curve_speed", 2, true);
    info.ThreeLeads.clear();
    info.ThreeLeads.push_back(static_cast<EWaveType>(readInt("threeFrage_lead1", WAVE_II, true)));
    info.ThreeLeads.push_back(static_cast<EWaveType>(readInt("threeFrage_lead2", WAVE_V1, true)));
    info.ThreeLeads.push_back(static_cast<EWaveType>(readInt("threeFrage_lead3", WAVE_V5, true)));
    info.MarkNormalBeat = readInt("threeFrage_markNormalHB", 1) != 0;
    info.ShowRR = readInt("threeFrage_showRR", 1) != 0;
    info.ShowHR = readInt("threeFrage_showHR", 1) != 0;
    info.ShowGrid = readInt("threeFrage_showGrid", 1) != 0;
    info.Lead12Direction = readInt("12Lead_direction", 0) != 0;

    std::string leads = "111111111111";
    LoadOrWriteBack(report, kPrintSet, "threeFrage_selLead", leads);
    Selected(leads, info.SelectedLeads);

    info.FullViewLead = readInt("fullview_lead", 1);
    info.FullViewMinutes = readInt("fullview_timepage", 15);

    std::string fragments = "01";
    LoadOrWriteBack(report, kPrintSet, "fullview_selTimeFragment", fragments);
    Selected(fragments, info.FullViewFragments);
    report.Commit();
}

void CEnvSingleton::GetPrintSetting(SPrintSettingInfo& info) {
    Guard lock(d->printLock);
    info = d->print;
}
