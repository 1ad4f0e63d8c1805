// Saving a reviewed case through the wave panel, on both back ends: offline into the local case
// store (a real SQLite file), online into the loopback consultation service. The case holds the
// first 10 s of the 12 standard leads of PTB s0010_re.
#include <WorkstationReview/AnalysisDiagnosis.h>
#include <WorkstationReview/EcgWavePanel.h>

#include <WorkstationBackend/ItSession.h>
#include <WorkstationBackend/LocalDatabase.h>
#include <WorkstationBackend/ThreadPool.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationCases/ItServerCommunication.h>
#include <WorkstationCommon/LoginUser.h>
#include <WorkstationConfig/SystemSet.h>
#include <WorkstationTexts/LangText.h>
#include <platform/Text.h>
#include <platform/ui/Application.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <LoopbackConsultService.h>
#include <Wfdb.h>

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace workstation;
namespace fs = std::filesystem;
using teleconsult::testing::Answer;
using teleconsult::testing::LoopbackConsultService;

namespace {

// Lets the tests write UTF-8 literals and paths where the interfaces take UTF-16.
std::u16string U(const std::string& text) { return platform::Utf8ToUtf16(text); }

// N is deduced from the array, so the copy is bounded by the field itself. At most N - 1 units are
// taken: a 6-unit text in a 4-unit field keeps its first 3 units, and the zero fill supplies the
// terminator.
template <std::size_t N>
void Set(char16_t (&field)[N], std::u16string_view text)
{
    std::memset(field, 0, sizeof field);
    std::copy_n(text.begin(), std::min(text.size(), N - 1), field);
}

// Every message box shown while it lives (answered OK).
struct SaveBoxes {
    // Boxes are kept in the order they were shown, which the tests rely on when they index this
    // list.
    std::vector<platform::ui::MessageBoxRequest> shown;
    SaveBoxes()
    {
        // The hook keeps the address of this object, so the object must stay where it was built
        // until its destructor removes the hook.
        platform::ui::SetMessageBoxHook([this](const platform::ui::MessageBoxRequest& r) {
            shown.push_back(r);
            return platform::ui::IDOK;
        });
    }
    // An empty hook is set, not the one that was there before. Two objects alive at once would
    // therefore share one hook slot, so each test or loop round keeps a single one.
    ~SaveBoxes() { platform::ui::SetMessageBoxHook({}); }
};

// The parameter picks the back end: true runs against the loopback service, false against the
// SQLite store. Session, settings, login and case requests are process-wide singletons, so SetUp
// points them at this test's own folder and service.
class SaveCase : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ASSERT_GT(CThreadPool::GetInstance().Start(2), 0);
        online = GetParam();
        // Set before MakeCase, because AddCheck goes through this same session and must register
        // the examination in the back end under test.
        session.m_online = online ? 1 : 0;
        if (online) {
            ASSERT_NE(CItServerCommunication::GetInstance().Client(), nullptr) << "libEcgTeleconsult.so beside the test";
            service.EnableStore();
            CItServerCommunication::GetInstance().SetServerAddress(U("127.0.0.1:" + std::to_string(service.Port())));
        } else {
            ASSERT_NE(GetLocalStore(), nullptr) << "libLocalStore.so beside the test";
            ASSERT_EQ(GetLocalStore()->OpenDatabase(U(Path("local.db").string())), 0);
        }
        CSystemSet& set = CSystemSet::GetInstance();
        // The values are assigned by position, so their order must match the declaration order in
        // Saved. Five of them are plain ints, and a swapped pair would still compile.
        saved = {set.DefaultWorkPath, set.UploadResultFile, set.AutoGenerate3rdFile, set.UploadDiagnosResult,
                 set.FileNameRule, set.FileType};
        fs::create_directories(Path("work"));
        // The work folder lies in the temporary folder, so record files of one test are not found
        // by the next. RecordFile() reads this setting again at each call.
        set.DefaultWorkPath = Path("work").string();
        // Uploads start switched off. That is why a plain save is expected to make no
        // UploadPicFile or SaveResultToHis call; the upload test turns them on itself.
        set.UploadResultFile = 0;
        set.AutoGenerate3rdFile = 0;
        set.UploadDiagnosResult = 0;
        set.FileNameRule = 0;
        CLoginUser::GetInstance().m_user.UserId = 7;
        CLoginUser::GetInstance().m_user.RealName = u"李明";
        SetCaseRequests(&session);
        host.resize(1000, 600);
        // An ASSERT inside MakeCase only leaves MakeCase. The wrapper makes its failure end SetUp
        // too, so the panel is not bound to a half-filled record.
        ASSERT_NO_FATAL_FAILURE(MakeCase());
        // The panel gets the address of the fixture's record, not a file. Tests can therefore
        // change the record between saves and see in it what a save wrote back.
        panel.BindRecord(&record);
    }
    void TearDown() override
    {
        // The session was registered by address for this test only and is taken out again before
        // the settings go back.
        SetCaseRequests(nullptr);
        CSystemSet& set = CSystemSet::GetInstance();
        set.DefaultWorkPath = saved.work;
        set.UploadResultFile = saved.upload;
        set.AutoGenerate3rdFile = saved.third;
        set.UploadDiagnosResult = saved.his;
        set.FileNameRule = saved.rule;
        set.FileType = saved.fileType;
        session.m_online = 1;
    }

    fs::path Path(const char* name) const { return fs::path(folder.path().toStdString()) / name; }
    // Expected place of the record file: for id "123" it is "ECG File/123.ECG" below the work
    // folder. The id is the one AddCheck returned.
    fs::path RecordFile() const
    {
        return fs::path(CSystemSet::GetInstance().DefaultWorkPath) / "ECG File" / (platform::Utf16ToUtf8(id) + ".ECG");
    }
    // Counts requests since the service was built, including those of SetUp. The service is a
    // fixture member, so each test starts with its own list, and within a test the counts add up
    // over several saves.
    std::size_t Calls(const std::string& operation) const
    {
        const auto requests = service.Requests();
        return size_t(std::count_if(requests.begin(), requests.end(), [&](const auto& r) { return r.operation == operation; }));
    }

    // A registered examination with a measured case of s0010_re.
    void MakeCase()
    {
        tagECGCheckList check{};
        check.CheckItem = 0;
        Set(check.PatientNo, u"P-0010");
        tagECGPatient patient{};
        Set(patient.FirstName, u"Wei");
        Set(patient.LastName, u"Zhang");
        patient.Sex = 1;
        const tagDeviceSet none{};
        // The back end assigns the id. It names the record file and is the key with which the
        // tests read the result and the examination back.
        id = session.AddCheck(check, patient, none, 0xFFFFFFFFu);
        ASSERT_FALSE(id.empty());

        constexpr int kLeads = 12, kSamples = 10000;
        wfdb::Header header;
        std::vector<std::vector<int32_t>> signals;
        std::string error;
        // Reads samples 0 to 9999 of the signals. A missing or unreadable file ends here with the
        // reader's own error text.
        ASSERT_TRUE(wfdb::ReadSignals(fs::path(QUENTA_SHARED_DATA) / "wfdb" / "s0010_re.hea", &header, &signals, &error,
                                      0, kSamples))
            << error;
        record.Header.RecordType = EcgRecordType_Ecg;
        record.Wave.Resolution = uint32_t(header.signals[0].gain);
        record.Wave.SampleRate = uint16_t(header.frequency);
        record.Wave.SampleCount = kSamples;
        // One block of 120000 values, lead after lead: sample 5 of lead 2 sits at 2 * 10000 + 5 =
        // 20005. The reader's 32-bit values are clamped to the 16-bit range, so 40000 would become
        // 32767 instead of wrapping to a negative value.
        record.Wave.Samples = AllocRecordSamples(kLeads * kSamples);
        for (int lead = 0; lead < kLeads; ++lead)
            for (int i = 0; i < kSamples; ++i)
                record.Wave.Samples[lead * kSamples + i] =
                    int16_t(std::clamp(signals[size_t(lead)][size_t(i)], -32768, 32767));
        record.Check = check;
        // Ties the record to the registered examination. Without the id, the save could not be
        // matched with what the tests read back by it.
        Set(record.Check.ApplicationId, id);
        record.Check.State = 1;
        record.Patient = patient;
        // 75 is deliberately apart from the roughly 82 that an analysis of this wave yields, so a
        // test can tell a stored value from a recomputed one.
        record.Result.Measurements.Rate = 75;  // as the physician left it
        record.Result.Measurements.QRSDuration = 128;
    }

    bool online = true;
    QTemporaryDir folder;
    LoopbackConsultService service;
    CItSession& session = CItSession::GetInstance();
    // Field order matters: SetUp fills this by position.
    struct Saved {
        std::string work;
        int upload, third, his, rule, fileType;
    } saved{};
    std::u16string id;
    QWidget host;
    CItCaseRecord record;
    // Declared last and so destroyed first, while the host and the record whose addresses it was
    // given still exist.
    CEcgWavePanel panel{&host, fs::path()};
};

// Bool() supplies false and true, so each SaveCase test runs twice, with the suffix Offline or
// Online.
INSTANTIATE_TEST_SUITE_P(BothBackEnds, SaveCase, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Online" : "Offline"; });

// What only the consultation server can refuse or receive.
class SaveCaseOnline : public SaveCase {};
// The derived fixture adds nothing; it exists so that its tests run with the parameter true alone.
INSTANTIATE_TEST_SUITE_P(Server, SaveCaseOnline, ::testing::Values(true),
                         [](const auto&) { return std::string("Online"); });

TEST_P(SaveCase, StoresTheResultTheExaminationAndAReadableRecordFile)
{
    SaveBoxes boxes;
    const int32_t diagnosisLength = record.Result.DiagnosisLength;
    const int32_t featureLength = record.Result.FeatureLength;
    panel.SaveCaseResult();
    // A successful save of the panel shows no box. Any box becomes a failure carrying its text,
    // which tells more than a count would.
    for (const auto& box : boxes.shown) ADD_FAILURE() << box.text.toStdString();
    // The result, back from the store.
    tagECGResult result{};
    // No text buffers are supplied here, only the measurements are checked. The page test below
    // supplies buffers and checks the texts.
    ASSERT_EQ(session.GetResult(id, result), kRequestOk);
    EXPECT_EQ(result.Measurements.Rate, 75);
    // The examination is still there, as it was.
    ECGCheckListEx row{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    ASSERT_EQ(session.GetDetailsAppInfo(id, row, patient, deviceSet), kRequestOk);
    EXPECT_EQ(platform::Utf16ToUtf8(std::u16string(patient.FirstName)), "Wei");
    EXPECT_EQ(platform::Utf16ToUtf8(std::u16string(row.PatientNo)), "P-0010");
    // The record file reads back with its samples.
    ASSERT_TRUE(fs::exists(RecordFile())) << RecordFile();
    CItCaseRecord back;
    ASSERT_EQ(back.LoadFile(RecordFile()), kCaseOk);
    EXPECT_EQ(back.Wave.SampleCount, 10000);
    ASSERT_NE(back.Wave.Samples, nullptr);
    // Compares all 120000 samples with the record that was saved, so a lead order changed on the
    // way would show as well.
    EXPECT_TRUE(std::equal(back.Wave.Samples, back.Wave.Samples + 12 * 10000, record.Wave.Samples));
    EXPECT_EQ(back.Result.Measurements.Rate, 75);
    // The record keeps its texts for a later save (the file was written without them).
    EXPECT_EQ(record.Result.DiagnosisLength, diagnosisLength);
    EXPECT_EQ(record.Result.FeatureLength, featureLength);
    // A panel of the stored record analyses its shown window afresh.
    QWidget other;
    other.resize(1200, 700);
    // This panel loads its own record from the file, so its analysis leaves the fixture's record
    // alone.
    CEcgWavePanel stored(&other, RecordFile());
    ASSERT_NE(stored.Record(), nullptr);
    ASSERT_EQ(stored.Redraw(), 1);
    stored.UpdateScrollRange();
    EXPECT_EQ(stored.Analyse(), 1);
    // The file held 75, as checked above. A value between 80 and 84 can therefore only come from
    // the analysis having replaced the loaded one.
    EXPECT_NEAR(stored.Record()->Result.Measurements.Rate, 82, 2);
    // One save makes one request of each of the three kinds: result, examination, file.
    if (online) {
        EXPECT_EQ(Calls("SaveResult"), 1u);
        EXPECT_EQ(Calls("ModifyCheck"), 1u);
        EXPECT_EQ(Calls("UpdateFile"), 1u);
        EXPECT_EQ(Calls("UploadPicFile"), 0u) << "no upload configured";
        EXPECT_EQ(Calls("SaveResultToHis"), 0u);
    }
}

TEST_P(SaveCaseOnline, AFailedResultStoreShowsItsTextAndWritesNoFile)
{
    struct Case {
        uint32_t state;
        int text;
    };
    // State 3 asks for an audited result (result 5); a consulted examination (6) cannot be saved.
    // The state is the server's: the record keeps the state it was opened with (1).
    for (const Case c : {Case{3, 285}, Case{6, 387}}) {
        SaveBoxes boxes;
        // Changes the state on the server only; the next line makes sure the local record still
        // holds 1, so the refusal cannot stem from the local value.
        ASSERT_EQ(session.SetAppState(id, int(c.state)), kRequestOk);
        ASSERT_EQ(record.Check.State, 1u);
        panel.SaveCaseResult();
        EXPECT_EQ(record.Check.State, c.state) << "the record takes the server's state";
        // Put back for the next round, whose check of the starting state expects 1 again.
        record.Check.State = 1;
        ASSERT_EQ(boxes.shown.size(), 1u) << c.state;
        EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(CLangText::GetInstance().GetText(c.text)));
        // The mask 0xF0 leaves the icon part of the box type, so the buttons do not matter here.
        EXPECT_EQ(boxes.shown[0].type & 0xF0u, platform::ui::MB_ICONERROR);
        // The result is stored before the file is written; when that first step is refused,
        // neither the local file nor the replace request follows.
        EXPECT_FALSE(fs::exists(RecordFile()));
        EXPECT_EQ(Calls("UpdateFile"), 0u);
    }
}

TEST_P(SaveCaseOnline, AFailedFileReplaceIsShown)
{
    // Only the last step is made to fail: the service answers UpdateFile with code 8, and
    // ErrorTextId turns the same code into the text expected in the single box.
    Answer refused;
    refused.integer = 8;
    service.SetAnswer("UpdateFile", refused);
    SaveBoxes boxes;
    panel.SaveCaseResult();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(CLangText::GetInstance().GetText(ErrorTextId(8))));
    EXPECT_TRUE(fs::exists(RecordFile())) << "the record file is written before it replaces the examination's";
    EXPECT_EQ(Calls("UpdateFile"), 1u);
}

TEST_P(SaveCaseOnline, ReportUploadAndHospitalResultFollowTheSettings)
{
    // One answer serves both operations, so its text, integer and flag all report success.
    Answer accepted;
    accepted.text = "true";
    accepted.integer = 0;
    accepted.flag = true;
    service.SetAnswer("UploadPicFile", accepted);
    service.SetAnswer("SaveResultToHis", accepted);
    CSystemSet& set = CSystemSet::GetInstance();
    set.UploadResultFile = 1;
    set.UploadDiagnosResult = 1;
    set.FileType = 2;  // PDF
    fs::path report;
    // Built from the same check and patient data as the save uses, so the file the test writes is
    // the one the upload looks for.
    ASSERT_EQ(CItMgrFiles::GetInstance().MakeExportFileName(&record.Check, &record.Patient, u"PDF", 0, report), 0);
    EXPECT_EQ(report.extension(), ".pdf");
    struct Case {
        const char* what;
        int fileType;
        bool reportWritten;
        size_t uploads, hospital;
    };
    // The last two columns are the requests added by one save. The running totals are 0, 1, 1
    // uploads and 1, 2, 3 hospital results. The order matters: the first row needs the PDF to be
    // absent, and in the last row it exists, so only the file type keeps it from being sent.
    const Case cases[] = {
        {"a PDF not written yet is not uploaded", 2, false, 0, 1},
        {"a written PDF is uploaded, then the result goes to the hospital", 2, true, 1, 1},
        {"file type 3 names no report", 3, true, 0, 1},
    };
    size_t uploads = 0, hospital = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveBoxes boxes;
        set.FileType = c.fileType;
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the save starts.
        if (c.reportWritten) std::ofstream(report, std::ios::binary) << "%PDF-1.4\n";
        panel.SaveCaseResult();
        EXPECT_TRUE(boxes.shown.empty());
        uploads += c.uploads;
        hospital += c.hospital;
        EXPECT_EQ(Calls("UploadPicFile"), uploads);
        EXPECT_EQ(Calls("SaveResultToHis"), hospital);
    }
    // Kind codes of the configured report kinds.
    struct Kind {
        int fileType, imageType, code;
        const char16_t* kind;
    };
    // File type 0 is refined by the image type, and an image type outside 0 to 4, here 9, falls
    // back to PNG with code 8. File type 3 returns false with an empty kind.
    for (const Kind k : {Kind{1, 0, 4, u"XML"}, Kind{2, 0, 9, u"PDF"}, Kind{0, 0, 3, u"IMAGE/JPEG"},
                         Kind{0, 1, 8, u"IMAGE/PNG"}, Kind{0, 2, 10, u"IMAGE/BMP"}, Kind{0, 3, 11, u"IMAGE/GIF"},
                         Kind{0, 4, 12, u"IMAGE/TIFF"}, Kind{0, 9, 8, u"IMAGE/PNG"}, Kind{3, 0, 0, u""}}) {
        std::u16string kind;
        // Starts at -1 so that the 0 expected for file type 3 proves the function wrote it.
        int code = -1;
        EXPECT_EQ(ReportExportKind(k.fileType, k.imageType, kind, code), k.fileType <= 2);
        EXPECT_EQ(code, k.code);
        EXPECT_EQ(kind, k.kind);
    }
}

// The page with the case open and its texts edited.
struct OpenPage {
    QWidget tab;
    CAnalysisDiagnosis page;
    // The layout must be loaded before the page binds its windows, and both must be done before
    // the case is opened. The tab is declared before the page and so outlives it.
    explicit OpenPage(const fs::path& file)
    {
        platform::ui::LoadLayout(QStringLiteral("LAYOUT:page_diagnose"), &tab);
        page.BindPageWindows(&tab);
        page.OpenCaseWave(file);
    }
    QPlainTextEdit* Edit(const char* name) { return platform::ui::FindChildByName<QPlainTextEdit>(&tab, QLatin1String(name)); }
    // Hands the button's command event straight to the page, since no host window dispatches
    // events here.
    void Save()
    {
        auto* button = platform::ui::FindChildByName(&tab, QStringLiteral("Tool_Btn_Sava"));
        platform::ui::KitEvent event;
        event.id = platform::ui::EventId::Command;
        event.senderName = QStringLiteral("Tool_Btn_Sava");
        event.sender = button;
        page.ProcessEvent(event);
    }
};

TEST_P(SaveCase, ThePageSavesItsTextsWithTheCaseBeforeItsNotices)
{
    fs::path file;
    ASSERT_EQ(record.MakeFilePath(file), 0);
    // The page opens the case from disk, so the record is written first; from then on the test
    // works with the page's panel and not the fixture's.
    ASSERT_EQ(record.SaveFile(file), kCaseOk);
    OpenPage open(file);
    ASSERT_NE(open.page.Panel(), nullptr);
    // The line break goes in as a single line feed and is expected back from the store as carriage
    // return and line feed.
    open.Edit("edit_text_feature")->setPlainText("窦性心律\nQRS 128 ms");
    open.Edit("edit_text_result")->setPlainText("完全性右束支传导阻滞");
    SaveBoxes boxes;
    open.Save();
    ASSERT_EQ(boxes.shown.size(), 2u) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.shown[0].text, "保存结论");
    EXPECT_EQ(boxes.shown[0].caption, "分析诊断");
    EXPECT_EQ(boxes.shown[1].text, "添加一条报告记录");
    // The texts, back from the store.
    std::vector<char16_t> diagnosis(kEcgDiagnosisCapacity), feature(kEcgFeatureCapacity);
    tagECGResult result{};
    result.Diagnosis = diagnosis.data();
    result.Feature = feature.data();
    ASSERT_EQ(session.GetResult(id, result), kRequestOk);
    // The text is cut by its length, not by a terminator. The max keeps a negative length from
    // turning into a huge size.
    EXPECT_EQ(platform::Utf16ToUtf8(std::u16string(result.Feature, size_t(std::max(result.FeatureLength, 0)))),
              "窦性心律\r\nQRS 128 ms");
    EXPECT_EQ(platform::Utf16ToUtf8(std::u16string(result.Diagnosis, size_t(std::max(result.DiagnosisLength, 0)))),
              "完全性右束支传导阻滞");
    // A later save of the case without the page's save (a lead rename, a lead correction) stores
    // the same texts again, never empty ones.
    ASSERT_EQ(open.page.Panel()->SaveCaseResult(), 0);
    // Buffer and length are emptied before the second read, so the text found afterwards cannot be
    // left over from the first.
    std::fill(diagnosis.begin(), diagnosis.end(), u'\0');
    result.DiagnosisLength = 0;
    ASSERT_EQ(session.GetResult(id, result), kRequestOk);
    EXPECT_EQ(platform::Utf16ToUtf8(std::u16string(result.Diagnosis, size_t(std::max(result.DiagnosisLength, 0)))),
              "完全性右束支传导阻滞");
    // The record file was written anew and still reads back.
    CItCaseRecord back;
    ASSERT_EQ(back.LoadFile(file), kCaseOk);
    EXPECT_EQ(back.Wave.SampleCount, 10000);
}

TEST_P(SaveCaseOnline, AFailedSaveShowsItsErrorInsteadOfTheNotices)
{
    // The state goes into the file before the page opens it; this test makes no SetAppState call.
    record.Check.State = 6;  // consulted: the server keeps the result it has
    fs::path file;
    ASSERT_EQ(record.MakeFilePath(file), 0);
    ASSERT_EQ(record.SaveFile(file), kCaseOk);
    OpenPage open(file);
    SaveBoxes boxes;
    open.Save();
    // Exactly one box: the two notices of a successful save must not follow the error.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(CLangText::GetInstance().GetText(387)));
}

TEST_P(SaveCaseOnline, TheSimilarCaseSearchRunsAsTheLoggedInUser)
{
    const std::u16string server = session.m_serverAddress;
    // Counts taken before the searches, so requests made by SetUp do not disturb the comparison.
    const size_t logins = Calls("ValidateUser"), lists = Calls("GetApplicationList");
    CAnalysisDiagnosis page;
    QWidget tab;
    platform::ui::LoadLayout(QStringLiteral("LAYOUT:page_diagnose"), &tab);
    page.BindPageWindows(&tab);
    // Types -1, 0 and 4 each send one list request and type 5 sends none, hence the baseline plus
    // 3.
    for (int type : {-1, 0, 4, 5}) page.RunSimilarCaseQuery(type);
    EXPECT_EQ(Calls("GetApplicationList"), lists + 3) << "type 5 is no search";
    EXPECT_EQ(Calls("ValidateUser"), logins) << "no login to another account";
    EXPECT_EQ(session.m_serverAddress, server);
    auto* list = platform::ui::FindChildByName<QTableWidget>(&tab, QStringLiteral("listctrl_SearchList"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rowCount(), page.SearchRowCount());
    // The list may be empty, in which case there is no first item to look at.
    if (list->rowCount() > 0) {
        EXPECT_EQ(list->item(0, 2)->text(), "test --查询门诊/住院号相同的数据");
    }
    tagQueryConditon condition;
    // Checks the query's fixed parts directly: a range starting in 1990 and ending in hour 23,
    // sorted by AdviceTime in descending order.
    MakeSimilarCaseQuery(condition);
    EXPECT_EQ(condition.CheckBeginTime.Year, 1990);
    EXPECT_EQ(condition.CheckEndTime.Hour, 23);
    EXPECT_EQ(std::u16string(condition.OrderField), u"AdviceTime");
    EXPECT_EQ(std::u16string(condition.Order), u"DESC");
    EXPECT_EQ(condition.CheckItem, 4095);
    EXPECT_EQ(condition.State, 4095);
}

}  // namespace

// The program's main (one kit application, offscreen) is in EcgWavePanelTest.cpp.
