// The older module's printed report as a host's user reaches it: the library opened by name and
// its entry object made (GetHolterDlg), the day-long test recording analysed by the older full
// run (under its analysis dialog, as the entry object runs it; once per build, kept in the store
// of analysed days and reopened through slot 7 as a user reopens it) opened with its result file
// through slot 7, the module window's report page previewed and printed on the PDF printer. The
// PDF's words are the data controller's, not the newer analysis's; its pages as pictures in
// build/artefacts/VelmoraEcgLab/report-classic-*.png.
#include <VelmoraEcgLab/ExportHolter.h>
#include <VelmoraEcgLab/ProgressDialogs.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterCases/PatientManager.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterReport/DataManager.h>
#include <HolterReport/PrintFrame.h>
#include <HolterReviewKit.h>
#include <HolterView/ReportMainDlg.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <VelmoraPrint/DataManager.h>
#include "ClassicAnalysedDay.h"
#include <platform/Folders.h>
#include <platform/Library.h>
#include <platform/Text.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

tagFileInfo ReportPrintItem(int kind, const fs::path& path)
{
    tagFileInfo item;
    item.ItemId = -1;
    item.FileKind = kind;
    item.LocalPath = platform::Utf8ToUtf16(path.string());
    return item;
}

void ReportPrintClick(QWidget* owner, int id)
{
    auto* button = platform::ui::FindChildById<CVelmoraBTN>(owner, id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}

// The words of a PDF as pdftotext reads them, and its pages as pictures (72 dpi) under `prefix`.
std::string ReportPrintWords(const QString& pdf, const QString& prefix)
{
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), pdf, prefix});
    render.waitForFinished(120000);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!text.waitForFinished(60000)) return {};
    return text.readAllStandardOutput().toStdString();
}

std::vector<std::string> ReportPrintLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class ClassicReportPrint : public testing::Test {
protected:
    static void SetUpTestSuite() { reviewkit::UseScreenDpi96(); }
    // The day analysed by the older full run, reopened from its result files through the module
    // loaded by name (ClassicAnalysedDay.h): the controller holds what a user's reopening reads.
    // Once per process, by the first test that prints the day.
    static void OpenTheDay()
    {
        if (s_info != nullptr)
            return;
        if (s_day == nullptr)
            s_day = new QTemporaryDir;
        SDiagnosisInfo info;
        ASSERT_TRUE(classicday::CopyClassicDay(s_day->path().toStdString(), &info));
        ASSERT_TRUE(classicday::ReopenClassicDay(info));
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
        ASSERT_TRUE(fs::is_regular_file(info.Record.DataFilePath + "Rst"));
        s_info = new SDiagnosisInfo(info);
    }
    static void TearDownTestSuite()
    {
        reviewkit::CloseCase();
        delete s_day;
        s_day = nullptr;
        delete s_info;
        s_info = nullptr;
    }
    void SetUp() override
    {
        classichost::SetAbpLibraryFolder(m_noAbp.path().toStdString());
        m_library.Open("VelmoraEcgLab", platform::ProgramFolder());
        m_factory = m_library.Function<GetHolterDlgFn>("GetHolterDlg");
        ASSERT_NE(m_factory, nullptr);
    }
    void TearDown() override { classichost::SetAbpLibraryFolder({}); }

    static QTemporaryDir* s_day;
    static SDiagnosisInfo* s_info;
    QTemporaryDir m_noAbp;
    platform::Library m_library;
    GetHolterDlgFn m_factory = nullptr;
};

QTemporaryDir* ClassicReportPrint::s_day = nullptr;
SDiagnosisInfo* ClassicReportPrint::s_info = nullptr;

// Loaded, the library leaves the report pages on the newer module's accessor (the workstation
// loads both modules); its entry object makes the older one theirs until it is released.
TEST_F(ClassicReportPrint, TheEntryObjectInstallsTheOlderAccessorWhileTheModuleRuns)
{
    report_data::SetAccessor(nullptr);
    EXPECT_EQ(report_data::Accessor(), ::CDataManager::GetInstance());
    IHolter* holter = m_factory();
    ASSERT_NE(holter, nullptr);
    EXPECT_EQ(report_data::Accessor(), classic::CDataManager::GetInstance());
    holter->Release();
    EXPECT_EQ(report_data::Accessor(), ::CDataManager::GetInstance());
}

// The report page of the module window, its summary and small-segment pages ticked, previewed and
// printed (the PDF printer standing in for the default printer): the summary prints the data
// controller's figures in its boxes (its beats and classes, rates and events, as the older
// accessor lays them out for the page) and the segment page the controller's saved strips.
TEST_F(ClassicReportPrint, TheModuleWindowsPrintedReportCarriesTheControllersFigures)
{
    ASSERT_NO_FATAL_FAILURE(OpenTheDay());
    IHolter* holter = m_factory();
    ASSERT_NE(holter, nullptr);
    holter->SetClientType(1);  // a client that may write the report
    const classic::SOverViewInfo overview = CFileCtrlEx::GetInstance()->GetSOverviewInfo();
    ASSERT_GT(overview.nBeats, 80000);
    ASSERT_FALSE(CFileCtrlEx::GetInstance()->GetSegment().empty());

    const QString folder = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
    QDir().mkpath(folder);
    const QString pdf = folder + QStringLiteral("/report-classic.pdf");
    QFile::remove(pdf);
    qputenv("QUENTA_PRINTER_PDF", pdf.toUtf8());
    const auto previousHook = CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange&) { return true; });
    reviewkit::MessageBoxAnswers boxes(platform::ui::IDNO);  // leave the case unchanged on return
    std::vector<std::string> figures;
    bool shown = false;
    bool printed = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* window = qobject_cast<CModules*>(QApplication::activeModalWidget());
        if (window == nullptr || shown) return;
        shown = true;
        struct Closer {
            CModules* window;
            ~Closer() { window->OnReturn(); }
        } closer{window};
        // The figures the page is to print, read while the module runs.
        report_data::Accessor()->GetSummaryTexts(figures);
        ReportPrintClick(window, IDC_MODULE_REPORT);
        auto* report = window->findChild<CReportMainDlg*>();
        ASSERT_NE(report, nullptr);
        auto* pages = platform::ui::FindChildById<QListWidget>(report, 46510);
        ASSERT_NE(pages, nullptr);
        ASSERT_GT(pages->count(), 8);
        for (int row = 0; row < pages->count(); ++row)
            pages->item(row)->setCheckState(row == 0 || row == 8 ? Qt::Checked : Qt::Unchecked);
        ReportPrintClick(report, 46512);
        CPreviewPrint* preview = nullptr;
        QTest::qWaitFor(
            [&] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* p = qobject_cast<CPreviewPrint*>(top); p != nullptr && p->isVisible()) preview = p;
                return preview != nullptr;
            },
            60000);
        ASSERT_NE(preview, nullptr);
        preview->OnPreviewPrint();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        printed = true;
    });
    driver.start(20);
    SDiagnosisInfo info = *s_info;
    if (info.Record.AnalysisTime == 0) info.Record.AnalysisTime = (int64_t(45001) << 32) | 1;
    info.PatientNo = "P7";
    tagECGCheckList checkList{};
    tagECGPatient patient{};
    tagDeviceSet deviceSet{};
    tagECGResult result{};
    std::vector<char16_t> diagnosis(3072, 0);
    uint32_t mask = 0;
    CVelmoraDataBaseEx::TransStructA(info, checkList, patient, deviceSet, mask);
    std::memcpy(checkList.MedicalRecordNo, u"M7", 6);
    result.Diagnosis = diagnosis.data();
    CVelmoraDataBaseEx::SDiag2ECGRst(info, result);
    uint32_t flags = 0;
    int16_t changes = -1;
    HolterFileList files{ReportPrintItem(100, info.Record.DataFilePath),
                         ReportPrintItem(102, info.Record.DataFilePath + "Rst")};
    EXPECT_EQ(holter->OpenHolterCase(files, &checkList, &patient, &deviceSet, &result, &flags, &changes), 0);
    driver.stop();
    qunsetenv("QUENTA_PRINTER_PDF");
    CPrintFrame::SetPrintDialogHook(previousHook);
    EXPECT_EQ(report_data::Accessor(), classic::CDataManager::GetInstance()) << "while the module runs";
    holter->Release();
    ASSERT_TRUE(shown) << "the module window was shown";
    ASSERT_TRUE(printed);
    ASSERT_TRUE(QFile::exists(pdf));

    const std::string words = ReportPrintWords(pdf, folder + QStringLiteral("/report-classic"));
    ASSERT_FALSE(words.empty());
    ASSERT_EQ(figures.size(), 7u);
    // The beats and classes (text 1) and the ventricular and supraventricular counts (texts 3
    // and 4), each line as the summary page prints it.
    for (size_t t : {size_t{0}, size_t{2}, size_t{3}})
        for (const std::string& line : ReportPrintLines(figures[t]))
            EXPECT_NE(words.find(line), std::string::npos) << "text " << t + 1 << ": \"" << line << "\"";
    // The older run files its filled beats as artefacts: its beat count is not the newer one's.
    EXPECT_NE(words.find(std::to_string(overview.nBeats)), std::string::npos);
    EXPECT_NE(words.find(std::to_string(overview.nVBeats) + "("), std::string::npos);
    // The small segments: the time of the controller's first saved strip.
    const classic::SSegment first = CFileCtrlEx::GetInstance()->GetSegment().begin()->second.front();
    EXPECT_NE(words.find(classic::CDataManager::GetInstance()->GetPointTime(first.Begin)), std::string::npos)
        << classic::CDataManager::GetInstance()->GetPointTime(first.Begin);
    std::printf("printed report: %d beats, V %d, S %d\n", overview.nBeats, overview.nVBeats, overview.nSBeats);
}

}  // namespace
