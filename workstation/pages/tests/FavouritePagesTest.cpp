// The favourites page and its preview dialog, on their layouts, against the loopback consultation
// service (online) and a local database (offline): the reported examinations only, the buttons
// that follow the check boxes, the conclusion of a row, the export of exactly the checked rows,
// the import of each file kind, and the preview with its result and its menus.
#include "ListPagesTestSupport.h"

#include <WorkstationPages/FavouriteCaseHandler.h>
#include <WorkstationPages/FavouritePreviewDlg.h>

#include <WorkstationAcquisition/SampleMenus.h>
#include <WorkstationCases/ItMgrFiles.h>
#include <WorkstationTexts/LangText.h>

#include <platform/ui/Menu.h>

#include <ArtefactPng.h>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>

namespace workstation::pages {
namespace test {
namespace {

namespace fs = std::filesystem;

struct FavouritePage {
    CFavouriteCaseHandler handler;
    PageHost host;
    FavouritePage()
    {
        host.forward = [this](const ui::KitEvent& e) { return handler.ProcessEvent(e); };
        handler.InitPage(host.Load(QStringLiteral("layout:page_favourite_case")));
    }
    QWidget* Page() const { return handler.PageWindow(); }
    QTableWidget* List() const { return handler.List(); }
    // The enabled state of view, delete, export, preview and import.
    std::vector<bool> Buttons() const
    {
        std::vector<bool> states;
        for (const char* name : {"btn_view", "btn_delete", "btn_export", "btn_preview", "btn_import"}) {
            auto* w = ui::FindChildByName<QWidget>(Page(), QLatin1String(name));
            states.push_back(w && w->isEnabled());
        }
        return states;
    }
    void Select(int row)
    {
        ui::KitEvent event = EventFrom(List(), ui::EventId::ListSelChanged);
        event.index = row;
        handler.ProcessEvent(event);
    }
    void CheckAll(bool on)
    {
        ui::KitEvent event = EventFrom(handler.PageBar(), EventPageCheckAll, on ? 1 : 0);
        handler.ProcessEvent(event);
    }
    QString Edit(const char* name) const
    {
        auto* edit = ui::FindChildByName<QPlainTextEdit>(Page(), QLatin1String(name));
        return edit ? edit->toPlainText() : QStringLiteral("<none>");
    }
};

QString FavouriteLangText(int number)
{
    return QString::fromUtf8(CLangText::GetInstance().GetText(number));
}

const std::vector<bool> kRowButtonsOff = {false, false, false, false, true};
const std::vector<bool> kRowButtonsOn = {true, true, true, true, true};

class FavouritesPage : public CasePagesBackend {
protected:
    // Stores a result with its findings and conclusion and the given RV5 and SV1.
    void StoreResult(const std::u16string& id, const QString& feature, const QString& diagnosis, float rv5 = 0, float sv1 = 0)
    {
        std::u16string f = feature.toStdU16String(), d = diagnosis.toStdU16String();
        std::vector<char16_t> fb(kEcgFeatureCapacity), db(kEcgDiagnosisCapacity);
        std::copy(f.begin(), f.end(), fb.begin());
        std::copy(d.begin(), d.end(), db.begin());
        tagECGResult result{};
        result.Feature = fb.data();
        result.Diagnosis = db.data();
        result.FeatureLength = int32_t(f.size());
        result.DiagnosisLength = int32_t(d.size());
        result.Measurements.Rate = 68;
        result.Measurements.RV5 = rv5;
        result.Measurements.SV1 = sv1;
        ASSERT_EQ(CItSession::GetInstance().SaveResult(id, 0, u"报告医生", result, 1), 0);
    }
};

TEST_P(FavouritesPage, ListsOnlyReportedExaminationsAndShowsTheirConclusion)
{
    const std::u16string reported = Add(QStringLiteral("甲"), 1, 4);
    Add(QStringLiteral("乙"), 2, 1);
    Add(QStringLiteral("丙"), 3, 4);
    ASSERT_NO_FATAL_FAILURE(StoreResult(reported, QStringLiteral("窦性心律"), QStringLiteral("正常心电图")));
    Boxes boxes;
    FavouritePage page;
    ASSERT_NE(page.Page(), nullptr);
    EXPECT_EQ(page.Buttons(), kRowButtonsOff);
    ASSERT_EQ(page.List()->columnCount(), 8);
    QueryLog log;
    page.handler.SetQueryFunction(log.Function());
    Click(page.Page(), "btn_query");
    ASSERT_EQ(log.conditions.size(), 1u);
    EXPECT_EQ(log.conditions[0].State, 0x10);
    EXPECT_EQ(log.conditions[0].PageSize, 50);
    // Storing a result may report the examination; whatever the back end did, only state 4 lists.
    const tagQueryResult& result = page.handler.Result();
    ASSERT_GE(result.Count, 1);
    for (int r = 0; r < result.Count; ++r)
        EXPECT_EQ(result.CheckLists[r].State, 4u) << r;
    EXPECT_EQ(Cell(page.List(), 0, 0), QStringLiteral("0"));
    const int row = int(std::find_if(result.CheckLists, result.CheckLists + result.Count,
                                     [&](const ECGCheckListEx& c) { return Text(c.ApplicationId, 64) == reported; }) -
                        result.CheckLists);
    ASSERT_LT(row, result.Count);

    // Nothing checked: selecting shows nothing and keeps the four off.
    page.Select(row);
    EXPECT_EQ(page.Buttons(), kRowButtonsOff);
    EXPECT_EQ(page.Edit("edit_feature"), QString());
    // All checked through the paging bar: on; a selection shows the row's conclusion.
    page.CheckAll(true);
    EXPECT_EQ(page.Buttons(), kRowButtonsOn);
    page.Select(row);
    EXPECT_EQ(page.Edit("edit_feature"), QStringLiteral("窦性心律"));
    EXPECT_EQ(page.Edit("edit_diagnosis"), QStringLiteral("正常心电图"));
    page.CheckAll(false);
    EXPECT_EQ(page.Buttons(), kRowButtonsOff);
    page.host.Grab(QStringLiteral("page_favourite_case"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_P(FavouritesPage, ExportsExactlyTheCheckedRowsEachByItsKind)
{
    // Newest first: positions 0..5 are minutes 6..1. Position 1 (minute 5) is a resting
    // examination with its record, position 4 (minute 2) a long-term one.
    std::map<int, std::u16string> ids;
    for (int minute = 1; minute <= 6; ++minute) {
        ids[minute] = Add(QStringLiteral("导%1").arg(minute), minute, 4, minute == 2 ? 9 : 0);
        ASSERT_NO_FATAL_FAILURE(AttachPtbRecord(ids[minute]));
    }
    Boxes boxes;
    FavouritePage page;
    Click(page.Page(), "btn_query");
    ASSERT_EQ(page.List()->rowCount(), 6);
    SCaseTransfers transfers = MakeCaseTransfers();
    std::vector<std::u16string> resting, longTerm;
    const auto realExport = transfers.exportRecordFile;
    transfers.exportRecordFile = [&](const tagECGPatient& p, const tagECGCheckList& c) {
        resting.push_back(Text(c.ApplicationId, 64));
        return realExport(p, c);
    };
    transfers.exportHolterCase = [&](const tagECGCheckList& c, const tagECGPatient&, const tagDeviceSet&, const std::u16string&) {
        longTerm.push_back(Text(c.ApplicationId, 64));
        return 0;
    };
    page.handler.SetTransfers(transfers);
    CheckRow(page.List(), 1);
    CheckRow(page.List(), 4);
    page.Select(1);  // a row with a check: the buttons come on
    Click(page.Page(), "btn_export");
    EXPECT_EQ(resting, std::vector<std::u16string>{ids[5]});
    EXPECT_EQ(longTerm, std::vector<std::u16string>{ids[2]});
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, QStringLiteral("操作成功"));
    // The resting examination's file is in the export folder, and nothing else.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(CItMgrFiles::ExportFolder()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

// The long-term module writes no blood-pressure export: that is reported as not done.
TEST_P(FavouritesPage, ABloodPressureExportTheModuleDidNotWriteIsNotReportedAsDone)
{
    Add(QStringLiteral("血压"), 1, 4, 10);
    Boxes boxes;
    FavouritePage page;
    Click(page.Page(), "btn_query");
    ASSERT_EQ(page.List()->rowCount(), 1);
    CheckRow(page.List(), 0);
    page.Select(0);
    Click(page.Page(), "btn_export");  // the program's bridge, without the module
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, QStringLiteral("动态血压模块不可用，未导出：\r\n血压\r\n操作失败"));
}

// Each chosen file goes to the import of its kind, by its extension as written; a list import
// that stops at a file names that file.
TEST_P(FavouritesPage, ImportsEachFileByItsExtensionAndNamesTheOneThatFailed)
{
    Boxes boxes;
    FavouritePage page;
    QStringList chosen;
    page.handler.SetFileChooser([&](QWidget*, const QString& filter) {
        EXPECT_TRUE(filter.contains(QStringLiteral("*.BBKP")));
        return chosen;
    });
    std::vector<std::u16string> holter, abp;
    std::vector<fs::path> dicom, records;
    int dicomImported = 0;
    SCaseTransfers t;
    t.importHolterBackups = [&](const std::vector<std::u16string>& p) { holter.insert(holter.end(), p.begin(), p.end()); return 0; };
    int abpImported = 1;
    t.importAbpBackups = [&](const std::vector<std::u16string>& p) { abp.insert(abp.end(), p.begin(), p.end()); return abpImported; };
    t.importDicomFiles = [&](const std::vector<fs::path>& p) { dicom.insert(dicom.end(), p.begin(), p.end()); return std::min<int>(dicomImported, int(p.size())); };
    t.importRecordFiles = [&](const std::vector<fs::path>& p) { records.insert(records.end(), p.begin(), p.end()); return int(p.size()); };
    page.handler.SetTransfers(t);

    chosen = {QStringLiteral("/in/x.BBKP"), QStringLiteral("/in/y.bbkp"), QStringLiteral("/in/z.DCM"), QStringLiteral("/in/w.abpback")};
    dicomImported = 1;
    Click(page.Page(), "btn_import");
    EXPECT_EQ(holter, std::vector<std::u16string>{u"/in/x.BBKP"});
    EXPECT_EQ(records, std::vector<fs::path>{fs::path("/in/y.bbkp")});
    EXPECT_EQ(dicom, std::vector<fs::path>{fs::path("/in/z.DCM")});
    EXPECT_EQ(abp, std::vector<std::u16string>{u"/in/w.abpback"});
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.front().text, QStringLiteral("导入"));
    EXPECT_EQ(boxes.shown.back().text, FavouriteLangText(142));

    boxes.shown.clear();
    dicom.clear();
    chosen = {QStringLiteral("/in/a.dcm"), QStringLiteral("/in/b.DICOM"), QStringLiteral("/in/c.dicom")};
    dicomImported = 1;  // stops at the second
    Click(page.Page(), "btn_import");
    EXPECT_EQ(dicom.size(), 3u);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.shown.back().text, QStringLiteral("/in/b.DICOM\r\n") + FavouriteLangText(141));
    EXPECT_EQ(boxes.shown.back().type & 0xF0, unsigned(ui::MB_ICONERROR));

    // Blood-pressure packages whose cases did not come in are named after the module's notice,
    // from the first one not imported on.
    for (int imported : {0, 1}) {
        SCOPED_TRACE(imported);
        boxes.shown.clear();
        abp.clear();
        abpImported = imported;
        chosen = {QStringLiteral("/in/a.abpback"), QStringLiteral("/in/b.abpback")};
        Click(page.Page(), "btn_import");
        EXPECT_EQ(abp.size(), 2u);
        ASSERT_FALSE(boxes.shown.empty());
        const QString named = imported == 0 ? QStringLiteral("/in/a.abpback\r\n/in/b.abpback\r\n")
                                            : QStringLiteral("/in/b.abpback\r\n");
        EXPECT_EQ(boxes.shown.back().text, QStringLiteral("动态血压模块不可用，未导入：\r\n") + named + FavouriteLangText(141));
        EXPECT_EQ(boxes.shown.back().type & 0xF0, unsigned(ui::MB_ICONERROR));
    }

    // A cancelled dialog imports nothing.
    boxes.shown.clear();
    chosen.clear();
    dicom.clear();
    Click(page.Page(), "btn_import");
    EXPECT_TRUE(dicom.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
}

// A wave window that notes the commands it receives.
struct WaveSink : ui::HostDialog {
    WaveSink() : ui::HostDialog(QStringLiteral("wave_sink")) {}
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t, intptr_t& result) override
    {
        if (message != kWindowCommandMessage)
            return false;
        commands.push_back(int(wParam));
        result = 0;
        return true;
    }
    std::vector<int> commands;
};

QString EditText(CFavouritePreviewDlg& d, const char* name)
{
    auto* edit = d.FindChildByName<QLineEdit>(QLatin1String(name));
    return edit ? edit->text() : QStringLiteral("<none>");
}

// Processes events until `done` or 10 s.
template <class F>
void Until(F done, int limitMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) {
        QApplication::processEvents();
        QThread::msleep(2);
    }
}

TEST_P(FavouritesPage, PreviewShowsThePatientAtOnceAndTheResultWhenItArrives)
{
    const std::u16string id = Add(QStringLiteral("预览人"), 1, 4, 0, 1);
    ASSERT_NO_FATAL_FAILURE(StoreResult(id, QStringLiteral("所见"), QStringLiteral("结论"), 1.234f, 0.5f));
    Boxes boxes;
    FavouritePage page;
    Click(page.Page(), "btn_query");
    ASSERT_EQ(page.List()->rowCount(), 1);
    Click(page.Page(), "btn_preview");  // nothing checked: nothing
    CheckRow(page.List(), 0);
    page.Select(0);
    std::map<QString, QString> seen;
    int sex = -2;
    WhenShown<CFavouritePreviewDlg>([&](CFavouritePreviewDlg& d) {
        Until([&] { return EditText(d, "edit_RV5") != QString(); });
        for (const char* name : {"edit_name", "edit_type", "edit_HR", "edit_RV5", "edit_SV1", "edit_R_S"})
            seen[QLatin1String(name)] = EditText(d, name);
        seen[QStringLiteral("edit_feature")] = d.FindChildByName<QPlainTextEdit>(QStringLiteral("edit_feature"))->toPlainText();
        sex = d.FindChildByName<QComboBox>(QStringLiteral("cmb_sex"))->currentIndex();
        d.resize(1100, 720);
        d.show();
        QApplication::processEvents();
        const QString dir = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
        QDir().mkpath(dir);
        artefact::SavePng(d.grab().toImage(), dir + QStringLiteral("/page_favourite_preview.png"));
        d.FindChildByName<QPushButton>(QStringLiteral("btn_close"))->click();
    });
    Click(page.Page(), "btn_preview");
    if (!online)  // the loopback service sends no patient name
        EXPECT_EQ(seen[QStringLiteral("edit_name")], QStringLiteral("预览人"));
    EXPECT_EQ(sex, 1);
    EXPECT_EQ(seen[QStringLiteral("edit_HR")], QStringLiteral("68"));
    EXPECT_EQ(seen[QStringLiteral("edit_RV5")], QStringLiteral("1.23"));
    EXPECT_EQ(seen[QStringLiteral("edit_SV1")], QStringLiteral("0.50"));
    EXPECT_EQ(seen[QStringLiteral("edit_R_S")], QStringLiteral("1.73"));
    EXPECT_EQ(seen[QStringLiteral("edit_feature")], QStringLiteral("所见"));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_P(FavouritesPage, APreviewWhoseResultCannotBeFetchedShowsThePatientOnly)
{
    ECGCheckListEx row{};
    SetField(row.ApplicationId, QStringLiteral("NO-SUCH-EXAM"));
    SetField(row.PatientName, QStringLiteral("无结果"));
    row.CheckItem = 0;
    tagECGPatient patient{};
    patient.Sex = 2;
    Boxes boxes;
    CFavouritePreviewDlg dialog(row, patient);
    std::map<QString, QString> seen;
    WhenShown<CFavouritePreviewDlg>([&](CFavouritePreviewDlg& d) {
        Until([&] { return !boxes.shown.empty(); });
        for (const char* name : {"edit_name", "edit_HR", "edit_RV5", "edit_R_S"})
            seen[QLatin1String(name)] = EditText(d, name);
        d.EndDialog(0);
    });
    dialog.RunModal(nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("获取结论")));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("预览"));
    EXPECT_EQ(seen[QStringLiteral("edit_name")], QStringLiteral("无结果"));
    EXPECT_EQ(seen[QStringLiteral("edit_HR")], QString());
    EXPECT_EQ(seen[QStringLiteral("edit_RV5")], QString());
    EXPECT_EQ(seen[QStringLiteral("edit_R_S")], QString());
}

// A dialog closed before its result arrives is not touched by the late answer.
TEST_P(FavouritesPage, APreviewClosedBeforeItsResultArrivesIsLeftAlone)
{
    if (!online)
        GTEST_SKIP() << "a slow server";
    const std::u16string id = Add(QStringLiteral("迟到"), 1, 4);
    ASSERT_NO_FATAL_FAILURE(StoreResult(id, QStringLiteral("所见"), QStringLiteral("结论"), 1.0f, 1.0f));
    teleconsult::testing::Behaviour slow;
    slow.kind = teleconsult::testing::Behaviour::Kind::Delay;
    slow.operation = "GetResult";
    slow.delayMs = 300;
    service.Push(slow);
    ECGCheckListEx row{};
    std::copy(id.begin(), id.end(), row.ApplicationId);
    tagECGPatient patient{};
    Boxes boxes;
    {
        CFavouritePreviewDlg dialog(row, patient);
        WhenShown<CFavouritePreviewDlg>([](CFavouritePreviewDlg& d) { d.EndDialog(0); });
        dialog.RunModal(nullptr);
    }  // closed and gone while the answer is on its way
    Until([] { return false; }, 500);  // let any late message come
    EXPECT_TRUE(boxes.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, FavouritesPage, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Online" : "Offline"; });

// Each pop-up menu of the preview sets its label and forwards every command id to the wave
// window; a dialog closed before its result arrives is left alone.
TEST(FavouritePreview, EachMenuSetsItsLabelAndForwardsItsCommands)
{
    ECGCheckListEx row{};
    tagECGPatient patient{};
    Boxes boxes;  // the result of an examination without an id is not to be had
    WaveSink wave;
    std::vector<int> chosenIds;
    int next = 0;
    const ui::MenuHook previous = ui::SetMenuHook([&](const ui::KitMenu&, const QPoint&) {
        return next;
    });
    std::map<int, QString> labels;
    CFavouritePreviewDlg dialog(row, patient);
    dialog.SetWaveWindow(&wave);
    WhenShown<CFavouritePreviewDlg>([&](CFavouritePreviewDlg& d) {
        // The label windows and the buttons the preview layout does not have.
        auto* bar = d.FindChildByName(QStringLiteral("preview_toolbar"));
        for (const SSampleToolMenu& m : SampleToolMenus()) {
            auto* label = new QLabel(bar);
            label->setObjectName(QLatin1String(m.label));
            if (!d.FindChildByName(QLatin1String(m.button))) {
                auto* button = new QPushButton(bar);
                button->setObjectName(QLatin1String(m.button));
            }
        }
        for (const SSampleToolMenu& m : SampleToolMenus()) {
            for (int id = m.firstId; id <= m.lastId; ++id) {
                next = id;
                ui::KitEvent event = EventFrom(d.FindChildByName(QLatin1String(m.button)), ui::EventId::Command);
                d.DispatchEvent(event);
                QApplication::processEvents();
                chosenIds.push_back(id);
                labels[id] = d.FindChildByName<QLabel>(QLatin1String(m.label))->text();
            }
        }
        Until([&] { return wave.commands.size() >= chosenIds.size(); });
        d.EndDialog(0);
    });
    dialog.RunModal(nullptr);
    ui::SetMenuHook(previous);
    EXPECT_EQ(wave.commands, chosenIds);
    const std::map<int, QString> expected = {
        {21, "5 mm/mV"}, {22, "10 mm/mV"}, {23, "20 mm/mV"}, {31, "12.5 mm/s"}, {32, "25 mm/s"}, {33, "50 mm/s"},
        {41, "0.01 HZ"}, {46, "0.80 HZ"}, {51, "25 HZ"}, {56, "250 HZ"}, {61, "AC_OFF"}, {62, "AC_50"}, {63, "AC_60"}};
    for (const auto& [id, text] : expected)
        EXPECT_EQ(labels[id], text) << id;
    for (int id = 21; id <= 63; ++id)
        if (SampleToolMenuOfCommand(id) && id >= 21)
            EXPECT_FALSE(labels[id].isEmpty()) << id;
}

}  // namespace
}  // namespace test
}  // namespace workstation::pages
