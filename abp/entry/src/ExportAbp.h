// CExportAbp: the entry object behind ItAbp. It chooses the language of the module's texts when
// it is made and gives the previous choice back when it ends.
#pragma once

#include <ItAbp.h>

#include <string>

class CExportAbp final : public ItAbp {
public:
    // Chooses the installed language file of the program's "Language" folder: English when the
    // settings store's language is 1, Chinese for every other value.
    CExportAbp();
    // Restores the language file chosen before (none when there was none).
    ~CExportAbp() override;
    CExportAbp(const CExportAbp&) = delete;
    CExportAbp& operator=(const CExportAbp&) = delete;

    int ReadRecorderFile(tagECGCheckList& checkList, tagECGPatient& patient, tagDeviceSet& deviceSet,
                         uint32_t& flags, const std::string& dataPath) override;
    int ShowAbpReview(AbpCaseFiles& files, tagECGCheckList& checkList, tagECGPatient& patient,
                      tagDeviceSet& deviceSet, tagECGResult& result, uint32_t& flags, int16_t& changes) override;
    int ExportAbpCases(const std::string& folder, const std::vector<AbpCaseFiles>& files,
                       const std::vector<tagECGCheckList>& checkLists, const std::vector<tagECGPatient>& patients,
                       const std::vector<tagDeviceSet>& deviceSets,
                       const std::vector<tagECGResult>& results) override;
    int ImportAbpCases(const std::string& workFolder, const std::vector<std::string>& packages,
                       std::vector<tagECGCheckList>& checkLists, std::vector<tagECGPatient>& patients,
                       std::vector<tagDeviceSet>& deviceSets, std::vector<tagECGResult>& results,
                       std::vector<uint32_t>& flags, std::vector<AbpCaseFiles>& files) override;
    int ShowSystemSet() override;
    int PrintNotice(platform::ui::DeviceContext* dc, CPrintInfo* info) override;

private:
    std::string m_previousLanguageFile;  // the language file chosen before this object, or empty
};
