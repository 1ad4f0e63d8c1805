// A stand-in long-term module: the entry GetHolterDlg and an entry object that records what the
// workstation hands it and answers as the test tells it.
#include "StandInHolter.h"

#include <IHolter.h>

#include <algorithm>
#include <fstream>
#include <filesystem>

namespace {

// Everything the entry object learns or answers lives here rather than in the object, so records
// survive Release and are shared by all instances from GetHolterDlg. Nothing in this module resets
// it, so counters and appended lists grow across calls.
StandInHolterState g_state;

// Fills the caller's diagnosis buffer in place; a null buffer leaves the record untouched, length
// included.
void Write(tagECGResult& result, const std::u16string& text)
{
    if (result.Diagnosis == nullptr)
        return;
    // Counts UTF-16 units and keeps one back for the terminator, so a text of exactly
    // kEcgDiagnosisCapacity units loses its last one. DiagnosisLength leaves the terminator out.
    const std::size_t n = std::min<std::size_t>(text.size(), kEcgDiagnosisCapacity - 1);
    std::copy_n(text.begin(), n, result.Diagnosis);
    result.Diagnosis[n] = u'\0';
    result.DiagnosisLength = static_cast<int32_t>(n);
}

class StandInHolter final : public IHolter {
public:
    // The object destroys itself, so it must come from new, as GetHolterDlg does, and the caller
    // must not use the pointer afterwards.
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
    int OpenHolterCase(HolterFileList& files, tagECGCheckList*, tagECGPatient*, tagDeviceSet*, tagECGResult* result,
                       uint32_t* flags, int16_t*) override
    {
        ++g_state.openCalls;
        // Cleared on each call, so the list holds the paths of the latest open only, while
        // openCalls keeps the running total.
        g_state.openedFiles.clear();
        for (const tagFileInfo& file : files)
            g_state.openedFiles.push_back(file.LocalPath);
        *flags = g_state.flags;
        // The diagnosis is replaced only when the test asks for an edit; otherwise the caller's
        // text and length stay as they were passed in.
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
    int ExportCases(std::u16string* target, std::vector<HolterFileList>* files, std::vector<tagECGCheckList>*,
                    std::vector<tagECGPatient>*, std::vector<tagDeviceSet>*, std::vector<tagECGResult>* results) override
    {
        ++g_state.exportCalls;
        g_state.exportTarget = *target;
        g_state.exportedFiles = *files;
        // Only the first result is recorded, so the list must not be empty and its Diagnosis must
        // be a terminated string: the length comes from the terminator, not from DiagnosisLength.
        // The text is copied, so it outlives the caller's buffer.
        const tagECGResult& r = results->front();
        g_state.exportedDiagnosis.assign(r.Diagnosis, std::char_traits<char16_t>::length(r.Diagnosis));
        return 0;
    }
    // Appends one entry per configured package to each output list, keeping them aligned by index.
    // The results list is the exception: it is filled in place and never grown, so with three
    // packages and two results the third diagnosis is dropped.
    int ReadImportCaseInfo(std::vector<std::u16string>*, std::vector<tagECGCheckList>* checkLists,
                           std::vector<tagECGPatient>* patients, std::vector<tagDeviceSet>* deviceSets,
                           std::vector<uint32_t>* flags, std::vector<uint64_t>* sizes,
                           std::vector<tagECGResult>* results) override
    {
        for (std::size_t i = 0; i < g_state.packageCases.size(); ++i) {
            const auto& c = g_state.packageCases[i];
            checkLists->push_back(c.checkList);
            // An empty patient holds the place so that later indexes still match.
            patients->push_back({});
            deviceSets->push_back(c.deviceSet);
            flags->push_back(c.flags);
            // The shift binds before the OR, so the index sits in the upper 32 bits and 1000 in
            // the lower: index 0 gives 1000, index 1 gives 4294968296. Each package thus gets a
            // distinct size that reveals its position.
            sizes->push_back(uint64_t(i) << 32 | 1000u);
            // One result record per package, as the packages' headers give them.
            if (i < results->size())
                Write((*results)[i], c.diagnosis);
        }
        return 0;
    }
    int ImportCases(std::vector<std::u16string>* names, std::vector<std::u16string>* packages,
                    std::vector<tagECGCheckList>* checkLists, std::vector<tagECGPatient>*,
                    std::vector<tagDeviceSet>* deviceSets, std::vector<uint64_t>*, std::vector<tagECGResult>*,
                    std::vector<HolterFileList>* files) override
    {
        // Each call records just the first entry of these four lists, so they must be non-empty.
        // Successive calls append, which leaves the imports in call order.
        g_state.importedNames.push_back(names->front());
        g_state.importedPackages.push_back(packages->front());
        g_state.importedSets.push_back(deviceSets->front());
        g_state.importedIds.push_back(checkLists->front().ApplicationId);
        // The configured file list is appended as one case, after whatever the caller already had
        // in the list.
        files->push_back(g_state.importFiles);
        return 0;
    }
    bool CheckRecordFolder(std::u16string, int*, std::u16string*) override { return false; }
    int NewAbpCase(tagECGCheckList*, tagECGPatient*, tagDeviceSet*, uint32_t*, std::u16string*) override { return 0; }
    int OpenAbpCase(HolterFileList&, tagECGCheckList*, tagECGPatient*, tagDeviceSet*, tagECGResult*, uint32_t*,
                    int16_t*) override
    {
        return 0;
    }
    int ExportAbpCases(void* target, void* files, void*, void*, void*, void*) override
    {
        ++g_state.exportAbpCalls;
        // The interface passes untyped pointers, so the casts here hold only if the caller really
        // passes a vector of HolterFileList and, for the target, a u16string.
        if (files != nullptr)
            g_state.abpExportedFiles = *static_cast<std::vector<HolterFileList>*>(files);
        if (g_state.abpExportWrites && target != nullptr) {
            const std::u16string& folder = *static_cast<std::u16string*>(target);
            // The temporary stream closes at the end of the statement, so the file is complete
            // before the call returns. The folder must already exist, since opening a stream does
            // not create directories.
            std::ofstream(std::filesystem::path(folder) / "abp-export.bin") << "exported";
        }
        return 0;
    }
    int ImportAbpCases(void*, void*, void*, void*, void*, void*, void*, void*) override { return 0; }
    int ShowAbpSettings() override { return 0; }
    int PrintAbpNotice(void*, void*) override { return 0; }
    int Reserved21(void*) override { return 0; }
    int HolterCompression(std::u16string, std::u16string, int) override { return 0; }
    int HolterDecompression(std::u16string source, std::u16string target, int) override
    {
        // Source and target are joined into one entry, so unpacking a to b is recorded as "a|b".
        // No file is touched.
        g_state.unpacked.push_back(source + u"|" + target);
        return 0;
    }
    int HolterIsCompressComplete(std::u16string, std::u16string) override { return 1; }
    int HolterIsDecompressComplete(std::u16string, std::u16string) override
    {
        // Counts every query, whichever answer the test has chosen through unpackedAlready.
        ++g_state.unpackChecks;
        return g_state.unpackedAlready ? 1 : 0;
    }
};

}  // namespace

// C linkage keeps the name unmangled for lookup by plain string, and default visibility exports it
// even in a build that hides symbols. Each call makes a new object that the caller must end with
// Release.
extern "C" __attribute__((visibility("default"))) IHolter* GetHolterDlg()
{
    return new StandInHolter;
}

// Gives a test that loads the module access to the same state the entry objects use. The pointer
// is to a static object: it must not be freed and is valid only while the module stays loaded.
extern "C" __attribute__((visibility("default"))) StandInHolterState* StandInHolterStateOf()
{
    return &g_state;
}
