// Lead correction: the codes, the limb and chest corrections on real and constant leads, the
// correction panel's pairing, and the dialog's save and cancel on the real local store.
#include "LeadToolsCaseStore.h"

#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationControls/ClassicControls.h>
#include <WorkstationLeadTools/CorrectLeadDlg.h>
#include <WorkstationTexts/LangText.h>
#include <platform/ui/MessageBox.h>

#include <QCoreApplication>
#include <QTimer>

#include <fstream>
#include <set>
#include <iterator>

using namespace workstation;
using leadtools_test::CaseStore;
using leadtools_test::SavePicture;

namespace {

// A window that takes the panel's 2024 messages.
class Receiver : public QWidget, public platform::ui::WindowMessageTarget {
public:
    // Every message is answered with result 0 and true, but the wParam is kept for
    // kMsgLeadCorrection alone, so other messages cannot disturb the expected lists.
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t, intptr_t& result) override
    {
        result = 0;
        if (message == kMsgLeadCorrection) codes.push_back(int(wParam));
        return true;
    }
    std::vector<int> codes;
};

// A record of `leads` leads whose lead i holds the constant i + 1.
void FillConstants(CItCaseRecord& record, int leadSet, int leads, int samples = 100)
{
    // Leads lie one after another, so lead i starts at i * samples. With 12 leads the values run 1
    // to 12, and a negative or displaced value shows which lead it came from.
    AllocSampleBuffer(&record.Wave.Samples, uint32_t(leads * samples));
    for (int lead = 0; lead < leads; ++lead)
        std::fill_n(record.Wave.Samples + size_t(lead) * size_t(samples), samples, int16_t(lead + 1));
    record.Wave.LeadSet = uint16_t(leadSet);
    record.Wave.SampleCount = samples;
    record.Wave.SampleRate = 500;
    record.Wave.Resolution = 200;
    record.Check.CheckItem = leadSet == 4 ? 4 : 0;
    record.Header.RecordType = EcgRecordType_Ecg;
}

// Reads the first sample of each lead, which stands for the whole lead only because FillConstants
// makes every lead constant.
std::vector<int> LeadValues(const CItCaseRecord& record, int leads)
{
    std::vector<int> values;
    for (int lead = 0; lead < leads; ++lead) values.push_back(record.Wave.Samples[size_t(lead) * size_t(record.Wave.SampleCount)]);
    return values;
}

// A file that cannot be opened gives an empty vector, so a caller must first assert that the bytes
// are not empty, or two failed reads would compare equal.
std::vector<char> Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// Runs several passes, so that events posted by a handler in one pass are delivered in a later
// one. It does not wait for timers that are not yet due.
void Settle()
{
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// The local store holding S0010 as an examination (id empty when that failed).
struct StoredS0010 {
    // An ASSERT inside FillS0010 returns from that function only, so the constructor asks gtest
    // for a fatal failure before it stores anything. Tests must check id before using the store.
    StoredS0010()
    {
        leadtools_test::FillS0010(original);
        if (!testing::Test::HasFatalFailure()) id = store.AddExamination(original);
    }
    CaseStore store;
    CItCaseRecord original;
    std::u16string id;
};

// The message boxes shown while it lives, each answered with OK.
struct BoxCollector {
    // The hook captures this, which is why the struct cannot be copied: the destructor of a copy
    // would clear the hook while the first collector still needs it.
    BoxCollector()
    {
        platform::ui::SetMessageBoxHook([this](const platform::ui::MessageBoxRequest& r) {
            boxes.push_back(r);
            return platform::ui::IDOK;
        });
    }
    ~BoxCollector() { platform::ui::SetMessageBoxHook({}); }
    BoxCollector(const BoxCollector&) = delete;
    BoxCollector& operator=(const BoxCollector&) = delete;
    std::vector<platform::ui::MessageBoxRequest> boxes;
};

}  // namespace

TEST(LeadCorrection, CodesEnumerateEveryChannelPairOnce)
{
    struct Case {
        int a, b, code;
    };
    // The 66 pairs of channels 6..17 take codes 3..68 in three runs: 15 pairs within 6..11
    // (3..17), 36 pairs of 6..11 with 12..17 (18..53), and 15 within 12..17 (54..68). Pair 7,12 is
    // 18 + 1 * 6 + 0 = 24. Order does not matter, and 69 is the answer for equal channels or one
    // outside the range.
    for (const Case& c : {Case{6, 7, 3}, Case{7, 6, 3}, Case{6, 11, 7}, Case{7, 8, 8}, Case{10, 11, 17}, Case{6, 12, 18},
                          Case{6, 17, 23}, Case{7, 12, 24}, Case{11, 17, 53}, Case{12, 13, 54}, Case{16, 17, 68},
                          Case{6, 6, 69}, Case{5, 7, 69}, Case{12, 18, 69}})
        EXPECT_EQ(ChannelPairCode(c.a, c.b), c.code) << c.a << "," << c.b;
    std::set<int> seen;
    for (int code = 3; code <= 68; ++code) {
        int a = 0, b = 0;
        ASSERT_TRUE(ChannelPairOfCode(code, a, b)) << code;
        EXPECT_EQ(ChannelPairCode(a, b), code);
        // Channels stay below 100, so the key is unique for a pair: 6,7 becomes 607. A pair
        // returned for two codes would leave the set short of 66 = 12 * 11 / 2.
        seen.insert(a * 100 + b);
    }
    EXPECT_EQ(seen.size(), 66u);
    int a = 0, b = 0;
    // Codes 0 and 2 are limb corrections and have no channel pair, 69 means no correction, and
    // 5019 is the id of the save command.
    for (const int code : {-1, 0, 2, 69, 5019}) EXPECT_FALSE(ChannelPairOfCode(code, a, b)) << code;

    struct Positions {
        int first, second, code;
    };
    // Positions 0, 1 and 2 are RA, LA and LL; from 3 on, position p stands for channel p + 3. So
    // 8,9 becomes channels 11,12 and code 18 + 5 * 6 = 48. A limb position with a chest position
    // gives 69.
    for (const Positions& p : {Positions{0, 1, 0}, Positions{1, 0, 0}, Positions{0, 2, 1}, Positions{2, 1, 2},
                               Positions{3, 4, 3}, Positions{3, 9, 18}, Positions{8, 9, 48}, Positions{0, 3, 69}, Positions{4, 4, 69},
                               Positions{15, 3, 69}, Positions{-1, 3, 69}})
        EXPECT_EQ(PositionPairCode(p.first, p.second), p.code) << p.first << "," << p.second;
}

TEST(LeadCorrection, LimbCorrectionsRewriteTheStoredLimbLeads)
{
    struct Case {
        int code;
        std::vector<int> limb;
    };
    for (const Case& c : {Case{0, {-1, 3, 2, 5, 4, 6}}, Case{1, {-3, -2, -1, 6, 5, 4}}, Case{2, {2, 1, -3, 4, 6, 5}},
                          Case{69, {1, 2, 3, 4, 5, 6}}}) {
        CItCaseRecord record;
        FillConstants(record, 0, 12);
        CNaviDrawWave strip;
        strip.Record = &record;
        // The correction works in place through strip.Record, so the result is read from record
        // itself. The return value tells whether anything was changed.
        EXPECT_EQ(ApplyLeadCorrection(strip, c.code), c.code != 69);
        std::vector<int> values = LeadValues(record, 12);
        EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + 6), c.limb) << c.code;
        EXPECT_EQ(std::vector<int>(values.begin() + 6, values.end()), (std::vector<int>{7, 8, 9, 10, 11, 12}));
    }
    // Chest pairs: within the record they exchange two leads; channels past its leads change
    // nothing (a 12-lead record has no channel 12).
    CItCaseRecord twelve, eighteen;
    FillConstants(twelve, 0, 12);
    FillConstants(eighteen, 4, 18);
    CNaviDrawWave a, b;
    a.Record = &twelve;
    b.Record = &eighteen;
    // Code 8 is the pair of channels 7 and 8, so the values 8 and 9 change places in the expected
    // list.
    EXPECT_TRUE(ApplyLeadCorrection(a, 8));
    EXPECT_FALSE(ApplyLeadCorrection(a, 18));
    EXPECT_FALSE(ApplyLeadCorrection(a, 68));
    EXPECT_EQ(LeadValues(twelve, 12), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 9, 8, 10, 11, 12}));
    // Code 53 is channels 11 and 17, the last chest lead of the first group and the last extra
    // lead.
    EXPECT_TRUE(ApplyLeadCorrection(b, 53));
    EXPECT_EQ(LeadValues(eighteen, 18)[11], 18);
    EXPECT_EQ(LeadValues(eighteen, 18)[17], 12);

    // RA/LA twice gives s0010_re back exactly.
    CItCaseRecord real, copy;
    ASSERT_NO_FATAL_FAILURE(leadtools_test::FillS0010(real));
    ASSERT_NO_FATAL_FAILURE(leadtools_test::FillS0010(copy));
    CNaviDrawWave strip;
    strip.Record = &real;
    ApplyLeadCorrection(strip, 0);
    // Without this check, a correction that did nothing would also pass the comparison after the
    // second call.
    EXPECT_FALSE(std::equal(real.Wave.Samples, real.Wave.Samples + 12 * 10000, copy.Wave.Samples));
    ApplyLeadCorrection(strip, 0);
    EXPECT_TRUE(std::equal(real.Wave.Samples, real.Wave.Samples + 12 * 10000, copy.Wave.Samples));
}

TEST(LeadCorrection, PanelPairsButtonsOfOneGroupAndFollowsTheirLabels)
{
    for (const int leads : {12, 15, 18}) {
        Receiver target;
        CItCaseRecord record;
        CLeadCorrectWnd panel(&record, leads, &target);
        // Three limb electrodes stand for six limb leads, so a record shows leads - 3 buttons: 9,
        // 12 or 15. The panel is never shown here, hence isHidden, which reports an explicit hide,
        // and not isVisible, which would be false for all buttons.
        for (int p = 0; p < kCorrectPositions; ++p)
            EXPECT_EQ(panel.LeadButton(kCorrectButtonFirst + p)->isHidden(), p >= leads - 3) << leads << " " << p;
    }
    Receiver target;
    CItCaseRecord record;
    CLeadCorrectWnd panel(&record, 12, &target);
    panel.resize(588, 388);
    // Passes the command id straight to the panel, so even a hidden button can be pressed.
    auto click = [&](int id) {
        panel.OnCommand(id);
        Settle();
    };
    click(5006);  // V1
    click(5007);  // V2
    EXPECT_EQ(target.codes, (std::vector<int>{3}));
    EXPECT_EQ(panel.LeadButton(5006)->text(), QStringLiteral("V2"));
    EXPECT_EQ(panel.LeadButton(5007)->text(), QStringLiteral("V1"));
    EXPECT_EQ(panel.Pending(), kCorrectNoPending);
    // The pair follows the labels: V2 and V3 are channels 7 and 8, code 8. Going by the button
    // positions 3 and 5 would give channels 6 and 8, code 4.
    click(5006);  // now reads "V2"
    click(5008);  // "V3"
    EXPECT_EQ(target.codes, (std::vector<int>{3, 8}));
    // A limb electrode with a chest lead, or the same button twice, pairs nothing.
    click(5003);
    click(5009);
    click(5003);
    EXPECT_EQ(panel.Pending(), 5003);
    EXPECT_EQ(target.codes.size(), 2u);
    // 5003 is still pending after the refused clicks, so this one click completes the RA/LL pair.
    click(5005);  // RA with LL
    EXPECT_EQ(target.codes.back(), 1);
    EXPECT_EQ(panel.LeadButton(5003)->text(), QStringLiteral("LL"));
    // A first click on an extra-lead button stays pending; no click pairs with it.
    click(5012);
    click(5006);
    EXPECT_EQ(panel.Pending(), 5012);
    EXPECT_EQ(target.codes.size(), 3u);
    click(kCorrectionSave);
    click(kCorrectionClose);
    // Save and close reach the target through the same message as the corrections, with their
    // command ids in place of a code.
    EXPECT_EQ(std::vector<int>(target.codes.end() - 2, target.codes.end()), (std::vector<int>{5019, 5020}));
    EXPECT_EQ(panel.PairToCorrectionCode(5003, 5006), 69);
}

TEST(LeadCorrection, CancelReloadsTheStoredRecordAndSaveStoresTheCorrection)
{
    StoredS0010 s0010;
    CaseStore& store = s0010.store;
    const std::u16string& id = s0010.id;
    ASSERT_FALSE(id.empty());
    const BoxCollector collector;
    const auto& boxes = collector.boxes;
    const std::filesystem::path file = s0010.original.FilePath;
    // Taken before any dialog opens, as the reference for the byte comparison after the cancel.
    const std::vector<char> stored = Bytes(file);
    ASSERT_FALSE(stored.empty());
    {
        // The examination is urgent; a saved correction clears that.
        ECGCheckListEx row{};
        tagECGPatient patient{};
        tagDeviceSet deviceSet{};
        ASSERT_EQ(store.session.GetDetailsAppInfo(id, row, patient, deviceSet), 0);
        // Set to a non-zero level so that the later check for 0 proves the save cleared it.
        row.EmergencyLevel = 2;
        ASSERT_EQ(CItMgrFiles::GetInstance().ModifyCheck(patient, row), 0);
    }
    CItCaseRecord record;
    ASSERT_EQ(record.LoadFile(file), kCaseOk);
    // A copy is needed because the dialog corrects the record's own buffer.
    const std::vector<int16_t> samples(record.Wave.Samples, record.Wave.Samples + 12 * 10000);

    // The cancel comes first and the save reuses the same record. If the cancel left the
    // correction in place, the second RA/LA exchange would undo it and the checks below would
    // fail.
    for (const bool save : {false, true}) {
        CCorrectLeadDlg dialog(&record, nullptr);
        dialog.show();
        Settle();
        ASSERT_NE(dialog.Panel(), nullptr);
        EXPECT_EQ(dialog.Panel()->LeadButton(5012)->isHidden(), true) << "12 leads: V7 .. V5R hidden";
        dialog.Panel()->OnCommand(5003);  // RA
        dialog.Panel()->OnCommand(5004);  // LA
        Settle();
        EXPECT_EQ(record.Wave.Samples[0], int16_t(-samples[0]));
        // Samples 10000..19999 are lead II, which must now hold the stored lead III, found from
        // 20000 on.
        EXPECT_TRUE(std::equal(record.Wave.Samples + 10000, record.Wave.Samples + 20000, samples.begin() + 20000));
        if (!save) SavePicture(dialog, "correct_lead.png");
        dialog.Panel()->OnCommand(save ? kCorrectionSave : kCorrectionClose);
        Settle();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), save ? QDialog::Accepted : QDialog::Rejected);
        if (!save) {
            // Nothing stored: the file is as it was and the record is the stored one again.
            EXPECT_EQ(Bytes(file), stored);
            EXPECT_TRUE(std::equal(samples.begin(), samples.end(), record.Wave.Samples));
            EXPECT_EQ(dialog.SaveResult(), -1);
        } else {
            EXPECT_EQ(dialog.SaveResult(), 0);
            // The record now holds the saved correction, as does the examination's file.
            std::u16string path;
            int custom = 0;
            ASSERT_EQ(CItMgrFiles::GetInstance().DownloadCaseFiles(record.Check, path, custom), kDownloadRecordFile);
            // A fresh record read from the file shows that the correction was stored and not just
            // left in memory.
            CItCaseRecord back;
            ASSERT_EQ(back.LoadFile(platform::Utf16ToUtf8(path)), kCaseOk);
            EXPECT_EQ(back.Wave.Samples[0], int16_t(-samples[0]));
            EXPECT_TRUE(std::equal(back.Wave.Samples + 10000, back.Wave.Samples + 20000, samples.begin() + 20000));
            EXPECT_EQ(record.Wave.Samples[0], int16_t(-samples[0]));
            ECGCheckListEx row{};
            tagECGPatient patient{};
            tagDeviceSet deviceSet{};
            ASSERT_EQ(store.session.GetDetailsAppInfo(id, row, patient, deviceSet), 0);
            EXPECT_EQ(row.EmergencyLevel, 0u);
            tagECGResult result{};
            EXPECT_EQ(store.session.GetResult(id, result), 0);
        }
    }
    // Neither the cancel nor the save may show a message, so any box is reported with its text.
    for (const auto& box : boxes) ADD_FAILURE() << box.text.toStdString();
}

TEST(LeadCorrection, ARecordFileThatCannotBeReadBackIsReported)
{
    StoredS0010 s0010;
    ASSERT_FALSE(s0010.id.empty());
    const BoxCollector collector;
    const auto& boxes = collector.boxes;
    CItCaseRecord record;
    ASSERT_EQ(record.LoadFile(s0010.original.FilePath), kCaseOk);
    const int16_t first = record.Wave.Samples[0];

    CCorrectLeadDlg dialog(&record, nullptr);
    dialog.show();
    Settle();
    ASSERT_NE(dialog.Panel(), nullptr);
    dialog.Panel()->OnCommand(5003);  // RA
    dialog.Panel()->OnCommand(5004);  // LA
    Settle();
    ASSERT_EQ(record.Wave.Samples[0], int16_t(-first));
    // The file the dialog reads back on closing is there but holds no record.
    std::u16string path;
    int custom = 0;
    ASSERT_EQ(CItMgrFiles::GetInstance().DownloadCaseFiles(record.Check, path, custom), kDownloadRecordFile);
    ASSERT_FALSE(path.empty());
    const std::filesystem::path file(platform::Utf16ToUtf8(path));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // close command makes the dialog read the file. The record had to be loaded before this point.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a record";
    dialog.Panel()->OnCommand(kCorrectionClose);
    Settle();

    ASSERT_EQ(boxes.size(), 1u);
    // The first comparison ties the box to text 143, the second pins the wording itself.
    EXPECT_EQ(boxes[0].text, QString::fromUtf8(CLangText::GetInstance().GetText(143)));
    EXPECT_EQ(boxes[0].text, QString::fromUtf8("文件不存在！"));
}
