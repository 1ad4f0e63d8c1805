// The real local case store (offline) with examinations of one patient, for the lead-tool
// dialogs that pick, fetch and save examinations.
#pragma once

#include "LeadToolsTestSupport.h"

#include <WorkstationBackend/ItSession.h>
#include <WorkstationBackend/LocalDatabase.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationCases/CaseRequests.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationConfig/SystemSet.h>
#include <platform/Text.h>

#include <QTemporaryDir>

#include <cstring>
#include <string>

namespace leadtools_test {

template <std::size_t N>
void SetField(char16_t (&field)[N], std::u16string_view text)
{
    std::memset(field, 0, sizeof field);
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

// The first `samples` samples of MIT-BIH 100 (360 Hz): MLII as leads I and II, V5 as V5, the
// other leads derived or zero, as a 12-lead case.
inline void FillMitBih100(workstation::CItCaseRecord& record, int samples)
{
    constexpr int kLeads = 12;
    wfdb::Header header;
    std::vector<std::vector<int32_t>> signals;
    std::string error;
    const auto hea = std::filesystem::path(QUENTA_SHARED_DATA) / "wfdb" / "100.hea";
    ASSERT_TRUE(wfdb::ReadSignals(hea, &header, &signals, &error, 0, samples)) << error;
    ASSERT_GE(signals.size(), size_t(2));
    workstation::AllocSampleBuffer(&record.Wave.Samples, uint32_t(kLeads * samples));
    std::fill_n(record.Wave.Samples, size_t(kLeads * samples), int16_t(0));
    auto at = [&](int lead, int i) -> int16_t& { return record.Wave.Samples[size_t(lead) * size_t(samples) + size_t(i)]; };
    for (int i = 0; i < samples; ++i) {
        const int mlii = signals[0][size_t(i)] - 1024, v5 = signals[1][size_t(i)] - 1024;
        at(0, i) = int16_t(mlii / 2);
        at(1, i) = int16_t(mlii);
        at(2, i) = int16_t(mlii - mlii / 2);
        at(10, i) = int16_t(v5);
    }
    record.Wave.Resolution = 200;
    record.Wave.LeadSet = 0;
    record.Wave.SampleRate = uint16_t(header.frequency);
    record.Wave.SampleCount = samples;
    record.Check.CheckItem = 0;
    record.Header.RecordType = EcgRecordType_Ecg;
}

// The local store in a temporary folder, offline, with the workstation's folders in it.
class CaseStore {
public:
    CaseStore()
    {
        EXPECT_GT(workstation::CThreadPool::GetInstance().Start(2), 0);
        session.m_online = 0;
        EXPECT_NE(workstation::GetLocalStore(), nullptr) << "libLocalStore.so beside the test";
        if (workstation::GetLocalStore() != nullptr) {
            EXPECT_EQ(workstation::GetLocalStore()->OpenDatabase(platform::Utf8ToUtf16(Path("local.db").string())), 0);
        }
        workstation::CSystemSet& set = workstation::CSystemSet::GetInstance();
        saved = {set.DefaultWorkPath, set.UploadResultFile, set.AutoGenerate3rdFile, set.UploadDiagnosResult};
        std::filesystem::create_directories(Path("work"));
        set.DefaultWorkPath = Path("work").string();
        set.UploadResultFile = 0;
        set.AutoGenerate3rdFile = 0;
        set.UploadDiagnosResult = 0;
        workstation::CLoginUser::GetInstance().m_user.UserId = 7;
        workstation::SetCaseRequests(&session);
    }
    ~CaseStore()
    {
        workstation::SetCaseRequests(nullptr);
        workstation::CSystemSet& set = workstation::CSystemSet::GetInstance();
        set.DefaultWorkPath = saved.work;
        set.UploadResultFile = saved.upload;
        set.AutoGenerate3rdFile = saved.third;
        set.UploadDiagnosResult = saved.his;
        session.m_online = 1;
    }
    CaseStore(const CaseStore&) = delete;
    CaseStore& operator=(const CaseStore&) = delete;

    std::filesystem::path Path(const char* name) const { return std::filesystem::path(folder.path().toStdString()) / name; }

    // The patient every examination of the store belongs to.
    static tagECGPatient Patient()
    {
        tagECGPatient patient{};
        SetField(patient.FirstName, u"Wei");
        SetField(patient.LastName, u"Zhang");
        patient.Sex = 1;
        return patient;
    }

    // Registers an examination of the patient and stores `record` as its record file; the
    // record takes the examination's id. The id (empty on failure).
    std::u16string AddExamination(workstation::CItCaseRecord& record, int checkItem = 0)
    {
        tagECGCheckList check{};
        check.CheckItem = checkItem;
        SetField(check.PatientNo, u"P-0010");
        const tagECGPatient patient = Patient();
        const tagDeviceSet none{};
        const std::u16string id = session.AddCheck(check, patient, none, 0xFFFFFFFFu);
        if (id.empty()) return id;
        record.Check = check;
        SetField(record.Check.ApplicationId, id);
        record.Check.State = 1;
        record.Patient = patient;
        std::filesystem::path path;
        if (record.MakeFilePath(path) != 0 || record.SaveFile(path) != workstation::kCaseOk) return {};
        if (session.UpdateFile(id, workstation::FileTypeOfCheckItem(checkItem), platform::Utf8ToUtf16(path.string())) != 0)
            return {};
        record.FilePath = path;
        return id;
    }

    QTemporaryDir folder;
    workstation::CItSession& session = workstation::CItSession::GetInstance();
    struct Saved {
        std::string work;
        int upload, third, his;
    } saved{};
};

}  // namespace leadtools_test
