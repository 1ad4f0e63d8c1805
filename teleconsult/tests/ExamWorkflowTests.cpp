// The whole course of an examination against the loopback service's case store: added,
// modified, listed page by page in both sort orders, given a result, files uploaded and
// downloaded byte for byte, deleted.
#include "ClientTestSupport.h"
#include "TextConvert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace teleconsult::testing;
using teleconsult::CopyToField;
using teleconsult::FieldText;

namespace {

// Drives an examination through its life with a client talking to a loopback service that stores
// what it is sent. MakeExamination builds the records, ListAll gathers application IDs page by
// page, and RoundTrip sends a file up and fetches it back. The main test logs in first and then
// works in a fixed order on one stored examination, because later steps rely on what earlier ones
// left in the service. Defining TELECONSULT_BULK_TESTS builds the 20 MiB transfers in place of
// that test.
struct Examination {
    tagECGCheckList checkList{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
};

// The day part of the advice time is (n * 7) % 28 + 1, so n = 0 to 6 gives 1, 8, 15, 22, 1, 8, 15.
// Three pairs of examinations therefore share a time, which the order checks have to allow for.
[[maybe_unused]] Examination MakeExamination(int n)
{
    Examination e;
    const std::string number = "PN-" + std::to_string(100 + n);
    CopyToField(teleconsult::Utf8ToWString(number), e.checkList.PatientNo, 32);
    // Advice times out of order, so the sort has work to do.
    e.checkList.AdviceTime = (uint64_t{2026} << 48) | (uint64_t{3} << 40)
                             | (static_cast<uint64_t>((n * 7) % 28 + 1) << 32) | (uint64_t{10} << 16);
    e.checkList.State = 1;
    CopyToField(u"王", e.patient.FirstName, 32);
    e.patient.Sex = n % 2 ? 1 : 2;
    e.deviceSet.SampleRate = 500;
    return e;
}

// Owns the row buffers for one page, while result merely points into them. The client writes rows
// through those pointers, so a Page must outlive the call, and a copied Page would still point at
// the buffers of the original.
struct Page {
    std::vector<ECGCheckListEx> checkLists;
    std::vector<tagECGPatient> patients;
    std::vector<tagDeviceSet> deviceSets;
    tagQueryResult result{};
    explicit Page(int size) : checkLists(size), patients(size), deviceSets(size)
    {
        result.CheckLists = checkLists.data();
        result.Patients = patients.data();
        result.DeviceSets = deviceSets.data();
    }
};

// Asks for pages from index 0 until one comes back short. Seven rows at page size 3 arrive as 3, 3
// and 1; six rows would take a third, empty page to end the loop. pageSize must be positive, since
// a count of 0 is not below a page size of 0. total keeps the value of the last page.
[[maybe_unused]] std::vector<std::u16string> ListAll(teleconsult::CEcgTeleconsult& client, const char16_t* order,
                                    int pageSize, int& total)
{
    std::vector<std::u16string> ids;
    for (int index = 0;; ++index) {
        tagQueryConditon query{};
        query.PageIndex = index;
        query.PageSize = pageSize;
        CopyToField(u"AdviceTime", query.OrderField, 32);
        CopyToField(order, query.Order, 42);
        query.CheckItem = 4095;
        query.State = 4095;
        Page page(pageSize);
        // EXPECT is used because gtest's ASSERT macros need a function returning void. If a failed
        // call leaves the zeroed Count alone, the loop ends after this page.
        EXPECT_EQ(client.GetApplicationList(3, 1, query, page.result), 0);
        total = page.result.Total;
        for (int i = 0; i < page.result.Count; ++i)
            ids.emplace_back(FieldText(page.checkLists[i].ApplicationId, 64));
        if (page.result.Count < pageSize)
            break;
    }
    return ids;
}

// Uploads a file of `bytes`, finds it in the file list and downloads it; the downloaded bytes.
std::string RoundTrip(ClientFixture& f, const TempDir& dir, const std::u16string& appId,
                      const std::string& name, const std::string& bytes)
{
    const std::string path = dir / name;
    WriteFile(path, bytes);
    EXPECT_EQ(f.client.SaveFile(appId, EcgRecordType_Ecg, teleconsult::Utf8ToWString(path)), 0);
    std::vector<tagFileList> files;
    EXPECT_EQ(f.client.GetFileList(appId, files), 0);
    // Stays -1 when the name is not listed, which the check below the loop reports. The last match
    // wins, so names have to be unique within an examination.
    int id = -1;
    for (const auto& file : files)
        if (file.FileName == teleconsult::Utf8ToWString(name))
            id = file.EcgRecordId;
    EXPECT_GT(id, 0) << name;
    EXPECT_TRUE(f.service.StoredFile(id) == bytes) << name;  // what the server inflated
    uint64_t size = 0;
    unsigned char* buffer = f.client.GetFile(id, &size);
    // The marker text keeps a failed download apart from an empty file, which comes back as a
    // buffer with size 0. The bytes are copied before the buffer is handed back to the client.
    std::string back = buffer ? std::string(reinterpret_cast<char*>(buffer), size) : "<null>";
    f.client.FreeMemory(buffer);
    return back;
}

}  // namespace

#ifndef TELECONSULT_BULK_TESTS

TEST(TeleconsultWorkflow, ExaminationFromAddingToDeleting)
{
    ClientFixture f;
    f.service.EnableStore();
    // The token T9 is what the closing loop looks for in the later requests.
    f.service.AddUser("doc", "pw", R"({"UserId":7,"HospitalId":3})", "T9");
    tagUserInfo user{};
    ASSERT_EQ(f.client.ValidateUser(u"doc", u"pw", user), 0);

    // Added.
    std::map<std::u16string, Examination> added;
    for (int n = 0; n < 7; ++n) {
        Examination e = MakeExamination(n);
        const std::u16string id = f.client.AddCheck(e.checkList, e.patient, e.deviceSet, 0xFFFFFFFF);
        ASSERT_FALSE(id.empty());
        // The service assigns the ID, so it is copied into the local record, which then serves as
        // the reference for later comparisons.
        CopyToField(id, e.checkList.ApplicationId, 64);
        added[id] = e;
    }
    ASSERT_EQ(f.service.StoredExaminations(), 7u);
    // The map is ordered by ID, so this is the smallest ID and not necessarily the examination
    // added first.
    const std::u16string first = added.begin()->first;

    // Modified, then read back.
    Examination changed = added[first];
    CopyToField(u"改后", changed.patient.FirstName, 32);
    changed.checkList.State = 2;
    changed.deviceSet.SampleRate = 1000;
    ASSERT_EQ(f.client.ModifyCheck(first, changed.checkList, changed.patient, changed.deviceSet,
                                   0xFFFFFFFF),
              0);
    // An unknown ID is answered with 1 and must not create a record; the total of 7 below would
    // show one.
    EXPECT_EQ(f.client.ModifyCheck(u"no-such", changed.checkList, changed.patient,
                                   changed.deviceSet, 0),
              1);
    ECGCheckListEx readCheck{};
    tagECGPatient readPatient{};
    tagDeviceSet readDevice{};
    ASSERT_EQ(f.client.GetDetailsAppInfo(first, 1, readCheck, readPatient, readDevice), 0);
    EXPECT_EQ(FieldText(readCheck.ApplicationId, 64), first);
    EXPECT_EQ(readCheck.State, 2u);
    EXPECT_EQ(readCheck.AdviceTime, changed.checkList.AdviceTime);
    EXPECT_EQ(FieldText(readPatient.FirstName, 32), u"改后");
    EXPECT_EQ(readDevice.SampleRate, 1000);

    // Listed with paging, in both orders.
    int total = 0;
    // Page sizes 3 and 2 both leave a last page of one row, so the two listings cross different
    // page borders.
    const auto descending = ListAll(f.client, u"DESC", 3, total);
    EXPECT_EQ(total, 7);
    ASSERT_EQ(descending.size(), 7u);
    const auto ascending = ListAll(f.client, u"ASC", 2, total);
    ASSERT_EQ(ascending.size(), 7u);
    // Reversal must match exactly, so examinations with equal advice times also have to swap
    // places between the two orders.
    EXPECT_EQ(std::vector<std::u16string>(ascending.rbegin(), ascending.rend()), descending);
    // Less-or-equal because of the tied times. The local copies are still valid here, as the
    // modification left AdviceTime unchanged.
    for (std::size_t i = 1; i < ascending.size(); ++i)
        EXPECT_LE(added[ascending[i - 1]].checkList.AdviceTime,
                  added[ascending[i]].checkList.AdviceTime);

    // Given a result.
    char16_t diagnosis[kEcgDiagnosisCapacity] = u"窦性心律，正常心电图";
    tagECGResult result{};
    result.Diagnosis = diagnosis;
    // Ten UTF-16 units without the terminator: four, the comma, then five.
    result.DiagnosisLength = 10;
    result.Measurements.Rate = 72;
    result.Measurements.QTcInterval = 410;
    ASSERT_EQ(f.client.SaveResult(first, 0, user.UserId, result), 0);
    char16_t readDiagnosis[kEcgDiagnosisCapacity] = {};
    tagECGResult read{};
    // The caller supplies the text buffer. The length goes in as 3072 and must come back as the 10
    // units stored.
    read.Diagnosis = readDiagnosis;
    read.DiagnosisLength = 3072;
    ASSERT_EQ(f.client.GetResult(first, read), 0);
    EXPECT_EQ(std::u16string(readDiagnosis), u"窦性心律，正常心电图");
    EXPECT_EQ(read.DiagnosisLength, 10);
    EXPECT_EQ(read.Measurements.Rate, 72);
    EXPECT_EQ(read.Measurements.QTcInterval, 410);

    // Files: one byte, 1 MiB of noise, an empty file.
    TempDir dir;
    EXPECT_EQ(RoundTrip(f, dir, first, "one.ECG", "\x5a"), "\x5a");
    const std::string noise = Noise(1 << 20, 11);
    EXPECT_TRUE(RoundTrip(f, dir, first, "noise.ECG", noise) == noise);
    EXPECT_EQ(RoundTrip(f, dir, first, "empty.ECG", ""), "");
    // A changed file replaces the stored one.
    WriteFile(dir / "one.ECG", "changed");
    EXPECT_EQ(f.client.UpdateFile(first, EcgRecordType_Ecg,
                                  teleconsult::Utf8ToWString(dir / "one.ECG")),
              0);
    // Still three rows, one each for one.ECG, noise.ECG and empty.ECG: the update must not add a
    // fourth.
    std::vector<tagFileList> files;
    ASSERT_EQ(f.client.GetFileList(first, files), 0);
    EXPECT_EQ(files.size(), 3u);

    // Deleted.
    EXPECT_EQ(f.client.DeleteCheck(first), 0);
    EXPECT_EQ(f.client.DeleteCheck(first), 1);
    EXPECT_EQ(f.service.StoredExaminations(), 6u);
    ECGCheckListEx gone{};
    EXPECT_EQ(f.client.GetDetailsAppInfo(first, 1, gone, readPatient, readDevice), 1);
    // GetFileList appends, so the three old rows would otherwise make the emptiness check fail.
    files.clear();
    ASSERT_EQ(f.client.GetFileList(first, files), 0);
    EXPECT_TRUE(files.empty());
    ListAll(f.client, u"DESC", 50, total);
    EXPECT_EQ(total, 6);

    // Every request after the login carried the session token.
    const auto requests = f.service.Requests();
    // Starts at 1 because request 0 is the login, sent before there was a token.
    for (std::size_t i = 1; i < requests.size(); ++i) {
        EXPECT_TRUE(requests[i].hadToken) << requests[i].operation;
        EXPECT_EQ(requests[i].token, "T9") << requests[i].operation;
    }
}

#else  // the bulk transfers, built into a test of their own labelled slow

TEST(TeleconsultWorkflowBulk, TwentyMebibyteRecordingRoundTrip)
{
    // Generous stall limits: a loaded test machine must not turn slowness into a failure.
    ClientFixture f(teleconsult::ExchangeLimits{10, 120, 120, 256ull << 20});
    f.service.EnableStore();
    // Empty records are enough here, since the examination just gives the files an ID to belong
    // to.
    const std::u16string id = f.client.AddCheck({}, {}, {}, 0);
    ASSERT_FALSE(id.empty());
    TempDir dir;
    const std::string noise = Noise(20 << 20, 5);
    EXPECT_TRUE(RoundTrip(f, dir, id, "long.ECG", noise) == noise);
    // Half noise, half silence: shrinks, so it travels compressed both ways.
    const std::string mixed = Noise(10 << 20, 6) + std::string(10 << 20, '\0');
    EXPECT_TRUE(RoundTrip(f, dir, id, "mixed.ECG", mixed) == mixed);
    EXPECT_EQ(f.client.DeleteCheck(id), 0);
}

#endif
