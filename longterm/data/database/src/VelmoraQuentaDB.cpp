// A long-term case written into the database file named in the lab settings.
#include <VelmoraDataBase/VelmoraQuentaDB.h>

#include <HolterCases/CaseErrors.h>
#include <HolterCases/DayDiagnoses.h>
#include <HolterCases/LocalStoreHandle.h>
#include <HolterCases/VelmoraDataBaseEx.h>

#include <EcgCheckList.h>
#include <EcgResult.h>
#include <ISqliteDb.h>

#include <HolterBase/Globe.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterBase/VelmoraDateTime.h>

#include <platform/Text.h>

#include <algorithm>
#include <filesystem>

// Writes a case into the configured database through a store object that is either loaded here or
// borrowed from the caller. Construction already tries to open the file and drops the outcome, so
// a failed open shows up later as CASE_DB_FAILED from a save. A save converts the case to store
// records, adds an examination under two fresh ids, and then stores the packed diagnoses or sets a
// state under the same case id. The two conversions are static and need no database.
struct VelmoraQuentaDB::Impl {
    CLocalStoreHandle store;

    Impl() = default;
    explicit Impl(ISqliteDb* borrowed) : store(borrowed) {}
};

VelmoraQuentaDB::VelmoraQuentaDB() : d(std::make_unique<Impl>())
{
    InitDataBase();
}

VelmoraQuentaDB::VelmoraQuentaDB(ISqliteDb* store) : d(std::make_unique<Impl>(store))
{
    InitDataBase();
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
VelmoraQuentaDB::~VelmoraQuentaDB() = default;

int VelmoraQuentaDB::InitDataBase()
{
    ISqliteDb* db = d->store.Get();
    if (db == nullptr)
        return 0;
    std::string path;
    CIniReadWrite::LoadStringW("GlobeParam", "DBFilePath", path, INI_LAB);
    // Only an existing database file is opened: the store would make a new, empty one.
    std::error_code error;
    // The error_code form does not throw, so a missing or unreachable path simply counts as no
    // file.
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return 0;
    // The store reports 1 for a failed open; the value is turned round to this method's 1 for
    // opened.
    return db->OpenDatabase(platform::Utf8ToUtf16(path)) == 1 ? 0 : 1;
}

void VelmoraQuentaDB::TransStructA(const SDiagnosisInfo& info, tagECGCheckList& c, tagECGPatient& p,
                                   tagDeviceSet& s)
{
    // The shared conversion, then this variant's own rules on top.
    const tagDeviceSet keep = s;
    uint32_t mask = 0;
    CVelmoraDataBaseEx::TransStructA(info, c, p, s, mask);
    const SRecordInfo& r = info.Record;
    // Only the low byte survives: a PaceSwitch of 259 would be stored as 3.
    c.Pacemaker = static_cast<uint8_t>(r.PaceSwitch);
    CVelmoraDateTime::HolterTm2ECGTm(c.CollectTime, r.BeginRecordTime);
    s.BeginTime = c.CollectTime;
    p.Sex = static_cast<uint8_t>(info.Patient.Sex);
    p.Age = static_cast<uint32_t>(static_cast<int32_t>(info.Patient.Age));
    // The shared conversion may have filled these three from the case, so the caller's values are
    // put back. In a save they come from a zeroed record and stay 0.
    s.DayTimeInterval = keep.DayTimeInterval;
    s.NightTimeInterval = keep.NightTimeInterval;
    s.MeasureCount = keep.MeasureCount;
}

bool VelmoraQuentaDB::SDiag2ECGRst(const SDiagnosisInfo& info, tagECGResult& result, std::vector<char16_t>& text)
{
    text.clear();
    result.Diagnosis = nullptr;
    result.DiagnosisLength = 0;
    std::array<std::u16string, 3> texts;
    if (!HolterDayDiagnoses(info, texts))
        return false;
    const int days = HolterPackedDays(info);
    const std::size_t header = 2 * static_cast<std::size_t>(days) + 1;
    // The texts share what the capacity leaves after the header and one closing zero, so they must
    // be fitted before their lengths enter the header.
    HolterFitDayDiagnoses(texts, static_cast<std::size_t>(kEcgDiagnosisCapacity) - 1 - header);
    text.assign(header, 0);
    text[0] = static_cast<char16_t>(days);
    std::size_t start = header;
    for (int i = 0; i < days; ++i) {
        // For the texts "A" and "BC" the header is 5 long and reads 2, 5, 1, 6, 2; "ABC" follows,
        // which makes 8 characters.
        text[1 + 2 * i] = static_cast<char16_t>(start);
        text[2 + 2 * i] = static_cast<char16_t>(texts[i].size());
        text.insert(text.end(), texts[i].begin(), texts[i].end());
        start += texts[i].size();
    }
    // Taken before the closing zero is added, so the length leaves it out.
    result.DiagnosisLength = static_cast<int32_t>(text.size());
    text.push_back(0);
    // Set after the last growth, since push_back may move the buffer. The pointer holds only while
    // the caller keeps `text` alive and unchanged.
    result.Diagnosis = text.data();
    return true;
}

int VelmoraQuentaDB::SaveDiagnosisInfo(SDiagnosisInfo& record)
{
    ISqliteDb* db = d->store.Get();
    if (db == nullptr)
        return CASE_DB_FAILED;
    tagECGCheckList checkList{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    TransStructA(record, checkList, patient, deviceSet);
    const std::string patientGuid = CGlobe::NewGuid();
    const std::string caseGuid = CGlobe::NewGuid();
    const std::u16string caseId = platform::Utf8ToUtf16(caseGuid);
    std::u16string newId;
    // An empty GUID stops the chain before the store is called, so no examination is added without
    // both ids.
    if (patientGuid.empty() || caseGuid.empty() ||
        db->LocalAddCheck(newId, checkList, platform::Utf8ToUtf16(patientGuid), caseId, patient, deviceSet, 0) != 0 ||
        newId.empty())
        return CASE_DB_FAILED;
    // The record takes its new ids only once the examination exists; a failure before this point
    // leaves the old ones in place.
    platform::Utf8ToField(caseGuid, record.CaseId, std::size(record.CaseId));
    platform::Utf8ToField(patientGuid, record.Patient.PatientId, std::size(record.Patient.PatientId));

    if (record.Record.PrintTime != 0 && db->PrintReport(caseId) != 0)
        return CASE_DB_FAILED;
    std::vector<char16_t> text;
    tagECGResult result{};
    const bool packed = SDiag2ECGRst(record, result, text);
    // An analysed case is saved as a result even when packing was refused, then with a null
    // diagnosis of length 0. Only a case with neither text nor analysis time just gets its state
    // set.
    const int failed = packed || record.Record.AnalysisTime != 0
                           ? db->LocalSaveResult(caseId, kCaseResultCheckType,
                                                 platform::Utf8ToUtf16(record.ReportDoctor.DoctorName), result)
                           : db->SetAppState(caseId, kCaseStateWithoutResult);
    return failed != 0 ? CASE_DB_FAILED : CASE_OK;
}
