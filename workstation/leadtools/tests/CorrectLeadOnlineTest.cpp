// Lead correction against the loopback consultation service: what a cancel and a save send, and
// the consulted examination that cannot be saved.
#include "LeadToolsCaseStore.h"

#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationCases/ItServerCommunication.h>
#include <WorkstationLeadTools/CorrectLeadDlg.h>
#include <WorkstationTexts/LangText.h>
#include <platform/ui/MessageBox.h>

#include <LoopbackConsultService.h>

#include <QCoreApplication>

using namespace workstation;
using teleconsult::testing::LoopbackConsultService;

namespace {

void OnlineSettle()
{
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class CorrectOnline : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, while TearDown still runs and clears
    // the hook that captures this.
    void SetUp() override
    {
        ASSERT_NE(CItServerCommunication::GetInstance().Client(), nullptr) << "libEcgTeleconsult.so beside the test";
        service.EnableStore();
        CItServerCommunication::GetInstance().SetServerAddress(platform::Utf8ToUtf16("127.0.0.1:" + std::to_string(service.Port())));
        // Must come before AddExamination, so that the examination is added with the session
        // online and at the address set above.
        store.session.m_online = 1;
        platform::ui::SetMessageBoxHook([this](const platform::ui::MessageBoxRequest& r) {
            boxes.push_back(r.text);
            return platform::ui::IDOK;
        });
        CItCaseRecord made;
        ASSERT_NO_FATAL_FAILURE(leadtools_test::FillS0010(made));
        id = store.AddExamination(made);
        ASSERT_FALSE(id.empty());
        ECGCheckListEx row{};
        tagECGPatient patient{};
        tagDeviceSet deviceSet{};
        ASSERT_EQ(store.session.GetDetailsAppInfo(id, row, patient, deviceSet), 0);
        // Starts the examination as urgent, so that the level 0 found after a save is the work of
        // the save.
        row.EmergencyLevel = 2;
        ASSERT_EQ(store.session.ModifyCheck(id, row, patient, deviceSet), 0);
        ASSERT_EQ(record.LoadFile(made.FilePath), kCaseOk);
        samples.assign(record.Wave.Samples, record.Wave.Samples + 12 * 10000);
    }
    void TearDown() override { platform::ui::SetMessageBoxHook({}); }

    // The operations of interest sent since `from`.
    std::vector<std::string> Sent(size_t from) const
    {
        // Keeps the order of the requests and drops operations outside the list, so a test can
        // compare exact sequences without naming the other traffic.
        std::vector<std::string> sent;
        const auto requests = service.Requests();
        for (size_t i = from; i < requests.size(); ++i)
            for (const char* op : {"SaveResult", "GetApplication", "ModifyCheck", "UpdateFile"})
                if (requests[i].operation == op) sent.push_back(op);
        return sent;
    }
    // Exchanges RA with LA and ends the dialog with the given command. The record must hold the
    // stored samples on entry. An ASSERT here leaves this helper only, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void Correct(int finish)
    {
        CCorrectLeadDlg dialog(&record, nullptr);
        dialog.show();
        OnlineSettle();
        dialog.Panel()->OnCommand(5003);
        dialog.Panel()->OnCommand(5004);
        OnlineSettle();
        ASSERT_EQ(record.Wave.Samples[0], int16_t(-samples[0]));
        dialog.Panel()->OnCommand(finish);
        OnlineSettle();
        ASSERT_FALSE(dialog.isVisible());
    }

    // Declared before store and therefore destroyed after it, so the service outlives the session
    // that talks to it.
    LoopbackConsultService service;
    leadtools_test::CaseStore store;  // offline by default: switched online above
    std::u16string id;
    CItCaseRecord record;
    std::vector<int16_t> samples;
    std::vector<QString> boxes;
};

}  // namespace

TEST_F(CorrectOnline, CancelSendsNothingAndSaveSendsTheResultTheExaminationAndTheFile)
{
    // SetUp has already sent requests of its own; the mark leaves them out of the comparison.
    size_t mark = service.Requests().size();
    ASSERT_NO_FATAL_FAILURE(Correct(kCorrectionClose));
    // Covers the four listed operations; a request that reads the file back would not appear in
    // this list.
    EXPECT_TRUE(Sent(mark).empty());
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), record.Wave.Samples)) << "reloaded from the server's file";

    // Taken again so that the requests of the cancelled dialog are not counted with those of the
    // save.
    mark = service.Requests().size();
    ASSERT_NO_FATAL_FAILURE(Correct(kCorrectionSave));
    // The server's state of the examination is read first: it chooses how the result is stored.
    EXPECT_EQ(Sent(mark),
              (std::vector<std::string>{"GetApplication", "SaveResult", "GetApplication", "ModifyCheck", "UpdateFile"}));
    ECGCheckListEx row{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    ASSERT_EQ(store.session.GetDetailsAppInfo(id, row, patient, deviceSet), 0);
    EXPECT_EQ(row.EmergencyLevel, 0u);
    EXPECT_EQ(record.Wave.Samples[0], int16_t(-samples[0])) << "the saved correction is what the server keeps";
    for (const QString& box : boxes) ADD_FAILURE() << box.toStdString();
}

TEST_F(CorrectOnline, AConsultedExaminationIsNotSaved)
{
    // Changed in the local record only, without telling the service.
    record.Check.State = 6;
    const size_t mark = service.Requests().size();
    ASSERT_NO_FATAL_FAILURE(Correct(kCorrectionSave));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], QString::fromUtf8(CLangText::GetInstance().GetText(387)));
    EXPECT_EQ(Sent(mark), std::vector<std::string>{"GetApplication"}) << "refused before anything is written";
    // A refused save ends like a cancel: the dialog closes and the RA/LA exchange is gone from the
    // record.
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), record.Wave.Samples)) << "the stored record again";
}
