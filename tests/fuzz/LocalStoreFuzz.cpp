// The local case database's text fields: an examination whose records (check list, patient,
// device settings, filled from the input byte for byte, so texts may lack their terminator) is
// stored, listed through a query condition also taken from the input, read back, given a result
// whose texts are the rest of the input, and deleted again.
#include "FuzzSupport.h"

#include <CaseQuery.h>
#include <ISqliteDb.h>

#include <algorithm>
#include <string>
#include <vector>

extern "C" ISqliteDb* GetDbCtrl();

namespace {

template <typename T>
void Fill(quenta::fuzz::InputReader& in, T& record)
{
    auto* bytes = reinterpret_cast<uint8_t*>(&record);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = in.Take<uint8_t>();
}

std::u16string Text(std::string_view bytes)
{
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const quenta::fuzz::ScratchFile file("cases.db");
    static ISqliteDb* db = [] {
        ISqliteDb* created = GetDbCtrl();
        std::error_code ignored;
        std::filesystem::remove(file.Path(), ignored);
        if (created && created->OpenDatabase(file.Path().u16string()) != 0) {
            created->Release();
            created = nullptr;
        }
        return created;
    }();
    if (!db)
        quenta::fuzz::Unreachable("the local case database does not open");
    quenta::fuzz::InputReader in(data, size);
    tagECGCheckList check{};
    tagECGPatient patient{};
    tagDeviceSet device{};
    tagQueryConditon condition{};
    Fill(in, check);
    Fill(in, patient);
    Fill(in, device);
    Fill(in, condition);
    const uint32_t validItems = in.Take<uint32_t>();
    const std::string_view rest = in.Rest();
    const std::u16string diagnosis = Text(rest.substr(0, rest.size() / 2));
    const std::u16string feature = Text(rest.substr(rest.size() / 2));

    std::u16string id;
    const std::u16string caseId = u"fuzz-case";
    if (db->LocalAddCheck(id, check, u"fuzz-patient", caseId, patient, device, validItems) != 0)
        return 0;

    constexpr int kRows = 4;
    condition.PageSize = std::clamp(condition.PageSize, 0, kRows);
    std::vector<ECGCheckListEx> rows(kRows);
    std::vector<tagECGPatient> patients(kRows);
    std::vector<tagDeviceSet> devices(kRows);
    tagQueryResult page{};
    page.CheckLists = rows.data();
    page.Patients = patients.data();
    page.DeviceSets = devices.data();
    db->LocalGetApplicationList(condition, page);

    ECGCheckListEx detail{};
    db->LocalGetDetailsAppInfo(caseId, detail, patient, device);
    db->LocalModifyCheck(caseId, check, patient, device, validItems);
    db->LocalCollectComplete(caseId, diagnosis, static_cast<int>(validItems & 0xFF));

    // The result's texts stay within the buffers a caller has (the capacities, terminator included).
    tagECGResult result{};
    std::u16string diagnosisText = diagnosis.substr(0, kEcgDiagnosisCapacity - 1);
    std::u16string featureText = feature.substr(0, kEcgFeatureCapacity - 1);
    result.Diagnosis = diagnosisText.data();
    result.DiagnosisLength = static_cast<int32_t>(diagnosisText.size());
    result.Feature = featureText.data();
    result.FeatureLength = static_cast<int32_t>(featureText.size());
    db->LocalSaveResult(caseId, 0, feature, result);
    std::vector<char16_t> diagnosisBack(kEcgDiagnosisCapacity);
    std::vector<char16_t> featureBack(kEcgFeatureCapacity);
    tagECGResult back{};
    back.Diagnosis = diagnosisBack.data();
    back.Feature = featureBack.data();
    db->LocalGetResult(caseId, back);
    db->LocalDeleteCheck(caseId);
    return 0;
}
