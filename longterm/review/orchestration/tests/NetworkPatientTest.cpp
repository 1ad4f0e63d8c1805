// The network new-patient operation of the entry object: the one-day refusal, the late-potential
// switch at 1024 Hz, how the dialog's end reaches "confirmed", and what of the dialog's record,
// id and file list goes back to the workstation.
#include "ExportHolterV2.h"

#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterView/ResourceStrings.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <platform/Text.h>
#include <platform/ui/MessageBox.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

extern "C" IHolter* GetHolterDlg();

namespace {

std::u16string NetworkU16(const std::string& utf8) { return platform::Utf8ToUtf16(utf8); }

// Compares raw memory, so it suits plain records compared with their own copies. A pointer inside
// counts as an address only: for the result record the text in the diagnosis buffer is not
// compared and needs a check of its own.
template <typename T>
bool SameBytes(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The workstation's side of one call: records of a one-day 12-lead examination, a result with
// its diagnosis buffer, and a message-box hook that records the boxes.
class NetworkPatient : public testing::Test {
protected:
    void SetUp() override
    {
        // The hook captures this fixture, so it must be taken out again before the fixture goes.
        // It answers OK to every box, which keeps the operation from waiting for a user.
        m_previous = SetVelmoraMessageBoxHook([this](const VelmoraMessageBoxRequest& request) {
            boxes.push_back(request);
            return platform::ui::IDOK;
        });
        // The tests need the concrete class, because SetNetworkPatientDialog is called on it and
        // not through the interface.
        entry = dynamic_cast<CExportHolterV2*>(GetHolterDlg());
        ASSERT_NE(entry, nullptr);
        SDiagnosisInfo info;
        info.Patient.Name = "张三";
        info.Record.BeginRecordTime = CVelmoraDateTime::StringToTime("2026-12-17 08:30:00");
        ASSERT_NE(info.Record.BeginRecordTime, 0);
        info.Record.TimeLenth = 86400;
        info.Record.SampleRate = 256;
        info.Record.VlpSwitch = 1;
        uint32_t mask = 0;
        // The case is converted into the workstation's records by the database class itself, so
        // the operation gets its input in the form it works with. The mask that comes out is not
        // used.
        CVelmoraDataBaseEx::TransStructA(info, checkList, patient, deviceSet, mask);
        // The result record only points at the buffer, which the fixture owns; the vector must not
        // be resized after this line.
        result.Diagnosis = diagnosis.data();
        // A marker entry: it tells whether the operation left the caller's list alone, emptied it
        // or replaced it.
        files.push_back(tagFileInfo{7, NetworkU16("kept"), 100, {}, {}, {}});
    }
    void TearDown() override
    {
        // Put back first and without a condition, since TearDown also runs when SetUp stopped at
        // the null check of the entry object.
        SetVelmoraMessageBoxHook(m_previous);
        if (entry != nullptr)
            entry->Release();
    }

    int Call()
    {
        return entry->NewQuentaPatient(&id, &checkList, &patient, &deviceSet, &confirmed, &files, &flags, &result,
                                       &changed);
    }

    CExportHolterV2* entry = nullptr;
    std::u16string id = NetworkU16("EX20261217001");
    tagECGCheckList checkList{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    tagECGResult result{};
    // Filled with 'x' so that any text written into it can be seen.
    std::vector<char16_t> diagnosis = std::vector<char16_t>(kEcgDiagnosisCapacity, u'x');
    HolterFileList files;
    uint32_t flags = 0x1;
    // Both answers start as true, so a false after the call proves that the operation wrote it.
    bool confirmed = true;
    bool changed = true;
    std::vector<VelmoraMessageBoxRequest> boxes;

private:
    VelmoraMessageBoxHook m_previous;
};

TEST_F(NetworkPatient, MoreThanOneDayIsRefusedBeforeTheDialogAndTouchesNothing)
{
    struct Case {
        int16_t dayCount;
        int32_t seconds;
    };
    // Either limit refuses alone: two days of 86400 s, one day of 86401 s, and three days although
    // the length is just an hour. A length of exactly 86400 s, which the other tests keep, still
    // reaches the dialog.
    for (const Case c : {Case{2, 86400}, Case{1, 86401}, Case{3, 3600}}) {
        SCOPED_TRACE(testing::Message() << c.dayCount << " days, " << c.seconds << " s");
        deviceSet.DayCount = c.dayCount;
        deviceSet.RecordLength = c.seconds;
        // Copied after the day count and length are set, so the comparison below covers the call
        // alone.
        const tagECGCheckList checkListBefore = checkList;
        const tagDeviceSet deviceSetBefore = deviceSet;
        const tagECGResult resultBefore = result;
        bool dialogRan = false;
        // Would confirm with another id if it were run, so a refusal that came too late would
        // leave traces in the records.
        entry->SetNetworkPatientDialog([&](const std::string&, const SDiagnosisInfo&) {
            dialogRan = true;
            return holter_view::NetworkPatientEnd{platform::ui::IDOK, "other", {}, {}};
        });
        boxes.clear();
        confirmed = true;
        changed = false;
        // A refusal also returns 0; the caller learns of it through confirmed.
        EXPECT_EQ(Call(), 0);
        EXPECT_FALSE(dialogRan);
        EXPECT_FALSE(confirmed);
        EXPECT_FALSE(changed);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].layout, VELMORA_MB_OK);
        EXPECT_EQ(boxes[0].text.toStdString(), LoadResString(332));
        EXPECT_EQ(boxes[0].caption.toStdString(), LoadResString(301));
        EXPECT_FALSE(boxes[0].text.isEmpty());
        EXPECT_TRUE(SameBytes(checkList, checkListBefore));
        EXPECT_TRUE(SameBytes(deviceSet, deviceSetBefore));
        EXPECT_TRUE(SameBytes(result, resultBefore));
        // The byte comparison above sees just the pointer, so the buffer's content is looked at
        // here.
        EXPECT_EQ(diagnosis[0], u'x');
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].filename, NetworkU16("kept"));
        EXPECT_EQ(flags, 0x1u);
    }
}

TEST_F(NetworkPatient, At1024HzTheDialogGetsTheLatePotentialSwitchOff)
{
    struct Case {
        int16_t rate, vlp, seen;
    };
    // At 1024 Hz the whole field becomes 0, not just its lowest bit: 0x31 turns into 0 as 1 does.
    // At 256 and 512 Hz the value 1 passes through.
    for (const Case c : {Case{1024, 1, 0}, Case{1024, 0x31, 0}, Case{256, 1, 1}, Case{512, 1, 1}}) {
        SCOPED_TRACE(c.rate);
        deviceSet.SampleRate = c.rate;
        deviceSet.VlpSwitch = c.vlp;
        // Stays empty if the dialog is not run, which the ASSERT below catches before the record
        // is read.
        std::optional<SDiagnosisInfo> seen;
        std::string seenId;
        entry->SetNetworkPatientDialog([&](const std::string& dialogId, const SDiagnosisInfo& info) {
            seen = info;
            seenId = dialogId;
            return holter_view::NetworkPatientEnd{platform::ui::IDCANCEL, dialogId, info, {}};
        });
        EXPECT_EQ(Call(), 0);
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->Record.VlpSwitch, c.seen);
        EXPECT_EQ(seen->Record.SampleRate, c.rate);
        EXPECT_EQ(seen->Patient.Name, "张三");
        EXPECT_EQ(seenId, "EX20261217001");
        // The workstation's own record has the switch off as well, even though this dialog ended
        // with cancel.
        EXPECT_EQ(deviceSet.VlpSwitch, c.seen);
    }
}

TEST_F(NetworkPatient, TheDialogsEndDecidesConfirmed)
{
    struct Case {
        int end;
        bool before, after;
    };
    // OK sets confirmed and cancel clears it, whatever it was before. Any other end, here 3 and 0,
    // leaves the caller's value as it came, which is why 3 is tried with both starting values.
    for (const Case c : {Case{platform::ui::IDOK, false, true}, Case{platform::ui::IDCANCEL, true, false},
                         Case{3, true, true}, Case{3, false, false}, Case{0, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.end << " " << c.before);
        entry->SetNetworkPatientDialog([&](const std::string& dialogId, const SDiagnosisInfo& info) {
            return holter_view::NetworkPatientEnd{c.end, dialogId, info, {}};
        });
        confirmed = c.before;
        EXPECT_EQ(Call(), 0);
        EXPECT_EQ(confirmed, c.after);
    }
}

TEST_F(NetworkPatient, WithoutADialogTheOperationEndsAsCancelledAndChangesNothing)
{
    // An empty function stands for no dialog at all; the operation must not call it.
    entry->SetNetworkPatientDialog({});
    const tagDeviceSet deviceSetBefore = deviceSet;
    EXPECT_EQ(Call(), 0);
    EXPECT_FALSE(confirmed);
    EXPECT_FALSE(changed);
    // Here the list is emptied, while the one-day refusal keeps it: the marker entry from SetUp is
    // gone.
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(SameBytes(deviceSet, deviceSetBefore));
    // The id passed in is written to the check list even on this path.
    EXPECT_EQ(std::u16string(checkList.ApplicationId), id);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(NetworkPatient, TheDialogsRecordIdAndFilesGoBack)
{
    // One hour in milliseconds is added, so the recording begins at 09:30:00 and the begin time
    // must differ from the one sent in.
    const int64_t moved = CVelmoraDateTime::AddMilliSecond(
        CVelmoraDateTime::StringToTime("2026-12-17 08:30:00"), 3600 * 1000);
    entry->SetNetworkPatientDialog([&](const std::string&, const SDiagnosisInfo& info) {
        holter_view::NetworkPatientEnd end{platform::ui::IDOK, "EX20261217001-B", info, {}};
        end.info.Record.BeginRecordTime = moved;
        end.info.Record.SampleRate = 128;
        end.info.Record.TimeLenth = 3600;       // not handed back
        end.info.Patient.Name = "李四";  // not handed back
        end.info.Diagnosis1 = "窦性心律";
        end.files.push_back(tagFileInfo{-1, NetworkU16("EX20261217001.DAT"), 100, {}, {}, NetworkU16("/data/x.DAT")});
        end.files.push_back(tagFileInfo{-1, NetworkU16("Rst"), 102, {}, {}, {}});
        return end;
    });
    // The dialog changes the patient's name, and this copy shows that the workstation's patient
    // record does not follow.
    const tagECGPatient patientBefore = patient;
    EXPECT_EQ(Call(), 0);
    EXPECT_TRUE(confirmed);
    EXPECT_TRUE(changed);
    uint64_t packed = 0;
    // The workstation keeps times in a packed form, so the expected time goes through the same
    // conversion before the comparison.
    ASSERT_TRUE(CVelmoraDateTime::HolterTm2ECGTm(packed, moved));
    EXPECT_EQ(deviceSet.BeginTime, packed);
    EXPECT_EQ(deviceSet.SampleRate, 128);
    // The dialog returned 3600, but the length stays the one SetUp gave.
    EXPECT_EQ(deviceSet.RecordLength, 86400);
    EXPECT_TRUE(SameBytes(patient, patientBefore));
    EXPECT_EQ(std::u16string(checkList.ApplicationId), NetworkU16("EX20261217001-B"));
    // Replaces the 0x1 that the flags started with.
    EXPECT_EQ(flags, kCaseFieldMask);
    // The dialog's list replaces the caller's and is not appended to it: two entries, without the
    // marker.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].FileKind, 100);
    EXPECT_EQ(files[0].LocalPath, NetworkU16("/data/x.DAT"));
    EXPECT_EQ(files[1].FileKind, 102);
    SDiagnosisInfo back;
    // Reads the diagnosis back through the result record and its buffer, which shows that the text
    // arrived there in a form the database class can read.
    CVelmoraDataBaseEx::ECGRst2SDiag(result, back);
    EXPECT_EQ(back.Diagnosis1, "窦性心律");
}

TEST_F(NetworkPatient, AnUnchangedRecordIsNotReportedChangedAndALongIdIsCut)
{
    // 80 characters go in and 63 come back. The field is read up to its terminating zero, so the
    // cut has to leave room for that.
    const std::string longId(80, '7');
    entry->SetNetworkPatientDialog([&](const std::string&, const SDiagnosisInfo& info) {
        return holter_view::NetworkPatientEnd{platform::ui::IDOK, longId, info, {}};
    });
    EXPECT_EQ(Call(), 0);
    // The id alone does not count as a change: it differs from the one sent in, yet changed goes
    // from true to false.
    EXPECT_FALSE(changed);
    EXPECT_EQ(std::u16string(checkList.ApplicationId), NetworkU16(longId.substr(0, 63)));
}

}  // namespace
