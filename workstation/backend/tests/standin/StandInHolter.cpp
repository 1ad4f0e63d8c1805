// A stand-in long-term module: the entry GetHolterDlg and an entry object that records what the
// workstation hands it and answers as the test tells it.
#include "StandInHolter.h"

#include <IHolter.h>

#include <algorithm>

namespace {

StandInHolterState g_state;

class StandInHolter final : public IHolter {
public:
    void Release() override
    {
        ++g_state.releases;
        delete this;
    }
    int SetVerifyFlag(int flag, std::u16string) override
    {
        g_state.verifyFlag = flag;
        return 0;
    }
    void SetClientType(int clientType) override { g_state.clientType = clientType; }
    void SetQuentaUserID(const std::u16string&) override {}
    void SetQuentaUserCheckDate(const std::u16string&) override {}
    int ShowLeadFigure() override { return 0; }
    int ShowRecorderReg() override { return 0; }
    int OpenHolterCase(HolterFileList&, tagECGCheckList*, tagECGPatient*, tagDeviceSet*, tagECGResult* result,
                       uint32_t* flags, int16_t*) override
    {
        ++g_state.openCalls;
        *flags = g_state.flags;
        if (g_state.editDiagnosis && result != nullptr && result->Diagnosis != nullptr) {
            const std::size_t n = std::min<std::size_t>(g_state.diagnosis.size(), kEcgDiagnosisCapacity - 1);
            std::copy_n(g_state.diagnosis.begin(), n, result->Diagnosis);
            result->Diagnosis[n] = u'\0';
            result->DiagnosisLength = static_cast<int32_t>(n);
        }
        return 0;
    }
    bool FindRecorderDrive(int*, std::u16string*) override { return false; }
    int ReadRecordPatientInfo(int, std::u16string*, tagECGCheckList*, tagECGPatient*, tagDeviceSet*, uint32_t*) override
    {
        return 0;
    }
    int NewQuentaPatient(std::u16string*, tagECGCheckList*, tagECGPatient*, tagDeviceSet*, bool*, HolterFileList*,
                         uint32_t*, tagECGResult*, bool*) override
    {
        return 0;
    }
    int ExportCases(std::u16string*, std::vector<HolterFileList>*, std::vector<tagECGCheckList>*,
                    std::vector<tagECGPatient>*, std::vector<tagDeviceSet>*, std::vector<tagECGResult>*) override
    {
        return 0;
    }
    int ReadImportCaseInfo(std::vector<std::u16string>*, std::vector<tagECGCheckList>*, std::vector<tagECGPatient>*,
                           std::vector<tagDeviceSet>*, std::vector<uint32_t>*, std::vector<uint64_t>*,
                           std::vector<tagECGResult>*) override
    {
        return 0;
    }
    int ImportCases(std::vector<std::u16string>*, std::vector<std::u16string>*, std::vector<tagECGCheckList>*,
                    std::vector<tagECGPatient>*, std::vector<tagDeviceSet>*, std::vector<uint64_t>*,
                    std::vector<tagECGResult>*, std::vector<HolterFileList>*) override
    {
        return 0;
    }
    bool CheckRecordFolder(std::u16string, int*, std::u16string*) override { return false; }
    int NewAbpCase(tagECGCheckList*, tagECGPatient*, tagDeviceSet*, uint32_t*, std::u16string*) override { return 0; }
    int OpenAbpCase(HolterFileList&, tagECGCheckList*, tagECGPatient*, tagDeviceSet*, tagECGResult*, uint32_t*,
                    int16_t*) override
    {
        return 0;
    }
    int ExportAbpCases(void*, void*, void*, void*, void*, void*) override
    {
        ++g_state.exportAbpCalls;
        return 0;
    }
    int ImportAbpCases(void*, void*, void*, void*, void*, void*, void*, void*) override { return 0; }
    int ShowAbpSettings() override { return 0; }
    int PrintAbpNotice(void*, void*) override { return 0; }
    int Reserved21(void*) override { return 0; }
    int HolterCompression(std::u16string, std::u16string, int) override { return 0; }
    int HolterDecompression(std::u16string source, std::u16string target, int) override
    {
        g_state.unpacked.push_back(source + u"|" + target);
        return 0;
    }
    int HolterIsCompressComplete(std::u16string, std::u16string) override { return 1; }
    int HolterIsDecompressComplete(std::u16string, std::u16string) override
    {
        ++g_state.unpackChecks;
        return g_state.unpackedAlready ? 1 : 0;
    }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) IHolter* GetHolterDlg()
{
    return new StandInHolter;
}

extern "C" __attribute__((visibility("default"))) StandInHolterState* StandInHolterStateOf()
{
    return &g_state;
}
