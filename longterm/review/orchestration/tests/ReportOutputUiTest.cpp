// The report page's output: the print frame's questions, preview and print, PDF and image files
// written on the pool under the progress dialog, the saved-report notice and the GDT answer.
#include "AnalysisDialogsSupport.h"

#include <HolterView/ReportMainDlg.h>
#include <HolterView/ReportOutputDialogs.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterReport/HolterReportInterface.h>
#include <HolterReport/PrintFrame.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>
#include <platform/ui/Printing.h>

#include <QApplication>
#include <QImageReader>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <thread>
#include <mutex>

using namespace analysistest;

namespace {

// A page set that writes each page's kind and sub-page on it and keeps what it drew.
class PageSetStub : public CHolterReportInterface {
public:
    // Hands out a copy taken under the lock, because a save job may still be drawing on a pool
    // thread while the test compares the list.
    std::vector<std::pair<int, int>> Drawn()
    {
        std::lock_guard lock(m_mutex);
        return m_drawn;
    }

    // The first number given to Mark is the page's kind, the same number that stands in the low 16
    // bits of a page entry and that CheckRows takes as a list row. So Drawn() can be compared
    // directly with the rows a test has checked.
    long Print24HHRate(CDC* d, CPrintInfo* i) override { return Mark(d, i, 2, 0); }
    long PrintPaceData(CDC* d, CPrintInfo* i) override { return Mark(d, i, 11, 0); }
    long Print24HGraph(CDC* d, CPrintInfo* i) override { return Mark(d, i, 1, 0); }
    long PrintHeartBeat(CDC* d, CPrintInfo* i) override { return Mark(d, i, 3, 0); }
    long PrintSTEvent(CDC* d, CPrintInfo* i, int page) override { return Mark(d, i, 5, page); }
    long PrintQTReport(CDC* d, CPrintInfo* i) override { return Mark(d, i, 10, 0); }
    // The trailing number is dropped and sub-page 0 recorded, unlike the ST event and segment
    // pages, which pass their page number on.
    long PrintSTReport(CDC* d, CPrintInfo* i, int) override { return Mark(d, i, 6, 0); }
    long PrintSmallSegment(CDC* d, CPrintInfo* i, int page) override { return Mark(d, i, 8, page); }
    long PrintBigSegment(CDC* d, CPrintInfo* i, int page) override { return Mark(d, i, 9, page); }
    long PrintLeadSegment(CDC* d, CPrintInfo* i, int page) override { return Mark(d, i, 18, page); }
    long PrintFullView(CDC* d, CPrintInfo* i, int fragment) override { return Mark(d, i, 17, fragment); }
    // Overrides that just return 0 leave no trace in Drawn(). If the report page began to call one
    // of them, the lists compared in the tests would lack that page.
    long PrintECGReport(CDC*, CPrintInfo*, int, float, float, bool) override { return 0; }
    long PrintSAECGReport(CDC*, CPrintInfo*, RECT&, const SSAECGWave*, const SSAECGWave*, const SSAECGWave*, int,
                          int*, int*) override
    {
        return 0;
    }
    long PrintHRVTDReport(CDC*, CPrintInfo*, int) override { return 0; }
    // Of the two overloads, the one without the trailing number is recorded. The other stays
    // silent, so a call that resolves to it shows up as a missing entry.
    long PrintHRVTDReport(CDC* d, CPrintInfo* i) override { return Mark(d, i, 12, 0); }
    long PrintHRVFDReport(CDC*, CPrintInfo*, int) override { return 0; }
    long PrintHRVFDReport(CDC* d, CPrintInfo* i) override { return Mark(d, i, 13, 0); }
    long PrintHRVNLReport(CDC*, CPrintInfo*, int) override { return 0; }
    long PrintHRV3DReport(CDC* d, CPrintInfo* i, int) override { return Mark(d, i, 14, 0); }
    long PrintHRVStatics(CDC*, CPrintInfo*) override { return 0; }
    long PrintSleepReport(CDC* d, CPrintInfo* i, int) override { return Mark(d, i, 15, 0); }
    long PrintSleepRiskReport(CDC* d, CPrintInfo* i) override { return Mark(d, i, 16, 0); }
    long PrintHRTReport(CDC*, CPrintInfo*, const char16_t*, int*, const SHRTResult*) override { return 0; }
    long PrintDCReport(CDC*, CPrintInfo*, RECT&, int, float, float) override { return 0; }
    long PrintFCGReport(CDC*, CPrintInfo*, RECT&) override { return 0; }
    long PrintHolterSummary(CDC* d, CPrintInfo* i, int) override { return Mark(d, i, 0, 0); }
    long PrintAFReport(CDC* d, CPrintInfo* i, std::map<int, int>&, int, int, int) override { return Mark(d, i, 4, 0); }
    long PrintTWAReport(CDC*, CPrintInfo*, const out_twa_res*, const tagTwaParam*) override { return 0; }
    long PrintRecordCard(CDC*, CPrintInfo*) override { return 0; }
    long PrintActivity(CDC*, CPrintInfo*) override { return 0; }
    long PrintTIBReport(CDC* d, CPrintInfo* i) override { return Mark(d, i, 7, 0); }

private:
    // Records the call first and draws second, so a call with a null device context or print info
    // still counts as a drawn page. The frame is set 20 units inside the draw rectangle and the
    // text starts 40 units inside, within the frame.
    long Mark(CDC* dc, CPrintInfo* info, int kind, int sub)
    {
        // Held until the return, so the entry and its drawing are done before another thread can
        // add a page or read the list.
        std::lock_guard lock(m_mutex);
        m_drawn.emplace_back(kind, sub);
        if (dc != nullptr && info != nullptr) {
            const RECT& r = info->m_rectDraw;
            dc->Rectangle(r.left + 20, r.top + 20, r.right - 20, r.bottom - 20);
            dc->TextOut(r.left + 40, r.top + 40, QStringLiteral("kind %1 page %2").arg(kind).arg(sub));
        }
        return 0;
    }
    std::mutex m_mutex;
    std::vector<std::pair<int, int>> m_drawn;
};

// The stub whose summary page waits at a gate: a save job that stays on its first page until
// the gate opens.
class GatedPages : public PageSetStub {
public:
    // Nothing is recorded or drawn until the gate opens, so while it is shut Drawn() does not yet
    // contain the summary page. The wait blocks the calling thread, which has to be a pool thread
    // for the window to stay alive.
    long PrintHolterSummary(CDC* d, CPrintInfo* i, int sub) override
    {
        std::unique_lock lock(m_gateLock);
        // The predicate covers a wake-up without cause and also a gate that was opened before the
        // page got here; in that case the wait returns at once.
        m_gate.wait(lock, [this] { return m_open; });
        // Released before drawing, so IsOpen() and Open() on the window's thread do not have to
        // wait for the page to be drawn.
        lock.unlock();
        return PageSetStub::PrintHolterSummary(d, i, sub);
    }
    // Opening is final: no method sets m_open back to false. A test that needs a shut gate again
    // has to make a new object.
    void Open()
    {
        std::lock_guard lock(m_gateLock);
        m_open = true;
        m_gate.notify_all();
    }
    bool IsOpen()
    {
        std::lock_guard lock(m_gateLock);
        return m_open;
    }
    // Opens the gate once it is open or the time has passed.
    void OpenAfter(std::chrono::seconds limit)
    {
        std::unique_lock lock(m_gateLock);
        // Ends early when Open() is called elsewhere, so a thread running this can be joined
        // without sitting out the full limit.
        m_gate.wait_for(lock, limit, [this] { return m_open; });
        m_open = true;
        m_gate.notify_all();
    }

private:
    std::mutex m_gateLock;
    std::condition_variable m_gate;
    bool m_open = false;
};

// Makes the given rows the whole choice by clearing the others first, so a second call in the same
// test replaces the first. Rows must lie below the list's count, because item() gives null beyond
// it. The ASSERT leaves just this helper; the calling test goes on.
void CheckRows(CReportMainDlg& page, std::initializer_list<int> rows)
{
    auto* list = platform::ui::FindChildById<QListWidget>(&page, 46510);
    ASSERT_NE(list, nullptr);
    for (int r = 0; r < list->count(); ++r) list->item(r)->setCheckState(Qt::Unchecked);
    for (const int r : rows) list->item(r)->setCheckState(Qt::Checked);
}

// Puts the events under lead 0. They start 1000 apart and last 500, for example 0 to 500 and 1000
// to 1500, so they do not overlap and each has a key of its own.
void AddSTEvents(int count)
{
    CHolterMapData<SSTEvent> lead;
    for (int i = 0; i < count; ++i) {
        SSTEvent event;
        event.Begin = 1000 * i;
        event.End = 1000 * i + 500;
        lead.AddKey(event.Begin, event);
    }
    CHolterDataManager::GetInstance()->GetSTEventRst()->AddKey(0, lead);
}

// Adds default-constructed strips, since the tests depend on how many there are and not on what
// they hold. One strip is enough to give rows 8 and 18 a page each.
void AddSegments(int count)
{
    CHolterVectorData<SSegment> strips;
    for (int i = 0; i < count; ++i) strips.Add(SSegment{});
    CHolterDataManager::GetInstance()->GetSementRst()->AddKey(10, strips);
}

// The text has one character per fragment, counted from 0: "00010001" selects fragments 3 and 7,
// and an empty text selects none. The settings are updated after the write, so that the new value
// is the one in use.
void SetFragments(const std::string& text)
{
    CIniReadWrite::SaveString("PrintSet", "fullview_selTimeFragment", text, INI_REPORT);
    CEnvSingleton::Instance()->UpdatePrintSetting();
}

// The page sizes pdfinfo reports, in whole points.
std::vector<QSize> PdfPageSizes(const std::filesystem::path& file)
{
    QProcess pdfinfo;
    // With a page range pdfinfo prints a numbered size line for each page instead of a single one
    // for the document, and the pattern below relies on that number. 999 is simply beyond the
    // length of the files tested here.
    pdfinfo.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("999"), QString::fromStdString(file.string())});
    // The tool has to be installed on the machine running the tests. If it cannot be started or
    // does not finish within a minute the list is empty, and the callers' check on the number of
    // pages fails.
    if (!pdfinfo.waitForFinished(60000)) return {};
    std::vector<QSize> sizes;
    static const QRegularExpression line(QStringLiteral("Page\\s+\\d+ size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    auto it = line.globalMatch(QString::fromUtf8(pdfinfo.readAllStandardOutput()));
    while (it.hasNext()) {
        const auto m = it.next();
        // Rounded to whole points, so "841.89 x 595.276 pts" becomes 842 by 595.
        sizes.emplace_back(int(std::lround(m.captured(1).toDouble())), int(std::lround(m.captured(2).toDouble())));
    }
    return sizes;
}

// A4 measures about 595.28 by 841.89 points. One point of tolerance on each side absorbs rounding,
// while a page in the wrong orientation is off by 247 points.
bool NearA4(const QSize& size, bool landscape)
{
    const QSize a4 = landscape ? QSize(842, 595) : QSize(595, 842);
    return std::abs(size.width() - a4.width()) <= 1 && std::abs(size.height() - a4.height()) <= 1;
}

// Ends the saved-report notice once it shows, keeping a picture of it and what it says.
struct NoticeCloser {
    QString message;
    QString file;
    QTimer timer;
    // Has to be alive before the save is called, because the notice appears and must be ended
    // while that call is still running. If no notice shows, message and file stay empty and the
    // comparisons after the save fail.
    explicit NoticeCloser(const QString& artefact)
    {
        // The callback keeps a pointer to this object. The timer is a member, so it ends together
        // with the object and cannot fire afterwards.
        QObject::connect(&timer, &QTimer::timeout, [this, artefact] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* notice = qobject_cast<CPDFInfoDlg*>(top);
                if (notice == nullptr || !notice->isVisible()) continue;
                // Text and path are read, and the picture taken, while the notice is still open;
                // it is ended last.
                message = notice->m_strMessage;
                file = notice->m_strFilePath;
                SaveArtefact(*notice, artefact);
                notice->EndDialog(platform::ui::IDCANCEL);
            }
        });
        timer.start(20);
    }
};

// Gives each test a newly opened case, no selected fragments and no file chooser. Whatever a test
// adds to the data manager is dropped again by the release in TearDown.
class ReportOutput : public testing::Test {
protected:
    void SetUp() override
    {
        // Released before the case is opened, so ST events or segments left in the shared data
        // manager by other tests cannot add pages here.
        CHolterDataManager::ReleaseDM();
        OpenCase(DataHome() / "case7" / "rec.DAT", 12, 256);
        SetFragments("");
        // The chooser is static and outlives a single page object. The setter returns the one in
        // place before, which is kept so that TearDown can put it back.
        m_previousChooser = CReportMainDlg::SetSaveFileChooser({});
    }
    void TearDown() override
    {
        CReportMainDlg::SetSaveFileChooser(m_previousChooser);
        CHolterDataManager::ReleaseDM();
    }
    // Returns an empty folder below the data home. Files from an earlier run are deleted, so they
    // cannot satisfy a check that a file exists; for the same reason it must be called before
    // anything is written there.
    std::filesystem::path Folder(const std::string& name)
    {
        const auto folder = DataHome() / "out" / name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }
    CReportMainDlg::SaveFileChooser m_previousChooser;
};

}  // namespace

// A page entry holds the kind in its low 16 bits and the sub-page above them. The three checked
// rows give five entries: the summary, two ST event pages and one page for each selected fragment.
// Fragment 3 of kind 17, for instance, is 17 + 3 * 65536 = 196625.
TEST_F(ReportOutput, ThePrintFrameGetsTheCheckedPagesInOrder)
{
    AddSTEvents(70);  // two ST event pages
    SetFragments("00010001");
    PageSetStub pages;
    CReportMainDlg page;
    page.OnInitDialog();
    page.SetPageSet(&pages);
    CheckRows(page, {0, 5, 17});

    intptr_t count = 0;
    // The return value tells that the page handled the message; the number of pages comes back
    // through the last argument.
    ASSERT_TRUE(page.OnWindowMessage(WM_HOLTER_PRINT_PREPARE, 0, 0, count));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(page.PageEntries(), (std::vector<int>{0, 5, 5 | (1 << 16), 17 | (3 << 16), 17 | (7 << 16)}));

    QImage image(200, 280, QImage::Format_RGB32);
    platform::ui::DeviceContext dc(&image);
    CPrintInfo info;
    // The print frame counts pages from 1, so with five entries 0 and 6 are the nearest numbers
    // outside. Starting the result at -1 shows that the 0 was really written by the handler.
    for (unsigned p : {0u, 6u}) {  // outside the pages: nothing drawn
        info.m_nCurPage = p;
        intptr_t result = -1;
        page.OnWindowMessage(WM_HOLTER_PRINT_PAGE, reinterpret_cast<uintptr_t>(&dc), reinterpret_cast<intptr_t>(&info), result);
        EXPECT_EQ(result, 0);
    }
    EXPECT_TRUE(pages.Drawn().empty());
    for (unsigned p = 1; p <= 5; ++p) {
        info.m_nCurPage = p;
        intptr_t result = -1;
        page.OnWindowMessage(WM_HOLTER_PRINT_PAGE, reinterpret_cast<uintptr_t>(&dc), reinterpret_cast<intptr_t>(&info), result);
        // Reuses the same result variable, so the value checked next is the orientation and not
        // the outcome of drawing the page.
        page.OnWindowMessage(WM_HOLTER_PRINT_PREPAREDC, 0, reinterpret_cast<intptr_t>(&info), result);
        EXPECT_EQ(result, DMORIENT_PORTRAIT) << p;
    }
    // Page number p draws entry p - 1, split back into kind and sub-page: page 4 is entry 17 | (3
    // << 16) and arrives as {17, 3}.
    EXPECT_EQ(pages.Drawn(), (std::vector<std::pair<int, int>>{{0, 0}, {5, 0}, {5, 1}, {17, 3}, {17, 7}}));

    // A saved segment gives the lead-segment kind one page; the lead segments and the HRV
    // spectrum are landscape.
    AddSegments(1);
    CheckRows(page, {0, 8, 14, 18});
    // The entries are rebuilt from the new choice: rows 5 and 17 are gone, and rows 8 and 18 get
    // one page each from the single segment.
    page.OnWindowMessage(WM_HOLTER_PRINT_PREPARE, 0, 0, count);
    EXPECT_EQ(page.PageEntries(), (std::vector<int>{0, 8, 14, 18}));
    std::vector<intptr_t> orientations;
    for (unsigned p = 1; p <= 4; ++p) {
        info.m_nCurPage = p;
        intptr_t result = 0;
        page.OnWindowMessage(WM_HOLTER_PRINT_PREPAREDC, 0, reinterpret_cast<intptr_t>(&info), result);
        orientations.push_back(result);
    }
    // 1 is DMORIENT_PORTRAIT and 2 is DMORIENT_LANDSCAPE, so the last two entries, 14 and 18, lie
    // on their side.
    EXPECT_EQ(orientations, (std::vector<intptr_t>{1, 1, 2, 2}));
}

TEST_F(ReportOutput, PreviewPrintsThroughThePrintFrame)
{
    AddSegments(1);
    const auto printed = Folder("print") / "printed.pdf";
    // Sends the print to a PDF file instead of a real printer. The path is captured by value, so
    // the source does not depend on the local variable. The source and the dialog hook are shared
    // settings, which is why the previous ones are kept and put back below.
    auto previousPrinter = platform::ui::SetPrinterSource(
        [printed] { return platform::ui::PdfPrinter(printed.string().c_str()); });
    // Stands in for the user in the print dialog: selects the full page range and returns true to
    // accept.
    auto previousDialog = CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange& range) {
        range.nFromPage = range.nMinPage;
        range.nToPage = range.nMaxPage;
        return true;
    });
    PageSetStub pages;
    {
        // Lives in a block of its own, so the page is gone before the printer source and the
        // dialog hook are put back and the PDF is read.
        CReportMainDlg page;
        page.OnInitDialog();
        page.SetPageSet(&pages);
        CheckRows(page, {0, 14, 18});
        page.OnPreview();
        CPreviewPrint* preview = nullptr;
        // The preview is a top-level window that the test has no pointer to, so it is looked up by
        // type. The visibility test skips a preview object that exists but is not shown.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<CPreviewPrint*>(top); p != nullptr && p->isVisible()) preview = p;
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->PageCount(), 3u);
        SaveArtefact(*preview, QStringLiteral("report_preview"));
        preview->OnPreviewPrint();
        // Lets events queued by printing run while the page and its preview still exist.
        ProcessEvents();
    }
    platform::ui::SetPrinterSource(previousPrinter);
    CPrintFrame::SetPrintDialogHook(previousDialog);
    const auto sizes = PdfPageSizes(printed);
    // Must stop the test on a mismatch, because the lines below index the first three sizes
    // directly.
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_TRUE(NearA4(sizes[0], false)) << sizes[0].width() << " x " << sizes[0].height();
    EXPECT_TRUE(NearA4(sizes[1], true)) << sizes[1].width() << " x " << sizes[1].height();
    EXPECT_TRUE(NearA4(sizes[2], true)) << sizes[2].width() << " x " << sizes[2].height();
}

TEST_F(ReportOutput, APdfHasOnePageAnEntryEachInItsPrintOrientation)
{
    AddSegments(1);
    const auto file = Folder("pdf") / "report.pdf";
    QString offered;
    // Takes the place of the file dialog: it notes the name offered and answers with a fixed path.
    // The flag tells whether a PDF or images are being saved.
    CReportMainDlg::SetSaveFileChooser([&](const QString&, const QString& name, bool pdf) {
        offered = name;
        EXPECT_TRUE(pdf);
        return QString::fromStdString(file.string());
    });
    PageSetStub pages;
    CReportMainDlg page;
    page.OnInitDialog();
    page.SetPageSet(&pages);
    CheckRows(page, {0, 14, 18});
    NoticeCloser notice(QStringLiteral("report_saved_45730"));
    // 0 asks for a PDF and 1 for images. The call returns after the notice has been ended, so what
    // the closer kept can be checked straight away.
    EXPECT_TRUE(page.SaveReportFiles(0));
    EXPECT_EQ(notice.message, T(45929));
    EXPECT_EQ(notice.file, QString::fromStdString(file.string()));
    EXPECT_TRUE(offered.startsWith(QStringLiteral("张三-"))) << offered.toStdString();
    EXPECT_TRUE(offered.endsWith(QStringLiteral(".pdf")));

    const auto sizes = PdfPageSizes(file);
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_TRUE(NearA4(sizes[0], false)) << sizes[0].width() << " x " << sizes[0].height();
    EXPECT_TRUE(NearA4(sizes[1], true));
    EXPECT_TRUE(NearA4(sizes[2], true));  // the lead segments as printed, not squeezed upright
    // Each entry is drawn exactly once and in list order; a trial pass before the real one would
    // show up here as extra pairs.
    EXPECT_EQ(pages.Drawn(), (std::vector<std::pair<int, int>>{{0, 0}, {14, 0}, {18, 0}}));
}

TEST_F(ReportOutput, ImagesArePngFilesNumberedFromOne)
{
    const auto folder = Folder("images");
    // One name is chosen for the whole set. The save puts the page number in front of the
    // extension, so "case.png" becomes "case_1.png", "case_2.png" and "case_3.png".
    CReportMainDlg::SetSaveFileChooser([&](const QString&, const QString& name, bool pdf) {
        EXPECT_FALSE(pdf);
        EXPECT_FALSE(name.endsWith(QStringLiteral(".pdf")));
        return QString::fromStdString((folder / "case.png").string());
    });
    PageSetStub pages;
    CReportMainDlg page;
    page.OnInitDialog();
    page.SetPageSet(&pages);
    CheckRows(page, {0, 1, 2});
    NoticeCloser notice(QStringLiteral("report_saved_images"));
    EXPECT_TRUE(page.SaveReportFiles(1));
    EXPECT_EQ(notice.message, T(45927));
    for (int p = 1; p <= 3; ++p) {
        QImageReader reader(QString::fromStdString((folder / ("case_" + std::to_string(p) + ".png")).string()));
        EXPECT_EQ(reader.format(), QByteArray("png")) << p;
        const QImage image = reader.read();
        // The three pages have the same upright pixel size. A file that is missing or cannot be
        // decoded gives a null image, whose size is 0 by 0, and fails here too.
        EXPECT_EQ(image.size(), QSize(793, 1122)) << p;
    }
    // Three rows give three files; a fourth would mean that the count runs one too far.
    EXPECT_FALSE(std::filesystem::exists(folder / "case_4.png"));
}

// There are two ways to end up without pages, each with its own message: no row is checked, or the
// checked rows produce no page. Both make the save return false, and neither leaves a file behind.
TEST_F(ReportOutput, ASaveWithoutPagesEndsItsProgressAndSaysSo)
{
    const auto folder = Folder("none");
    CReportMainDlg::SetSaveFileChooser(
        [&](const QString&, const QString&, bool) { return QString::fromStdString((folder / "x.pdf").string()); });
    PageSetStub pages;
    CReportMainDlg page;
    page.OnInitDialog();
    page.SetPageSet(&pages);
    // Collects message boxes, so the test can count them and compare their texts after the save.
    MessageRecorder messages;
    CheckRows(page, {});
    EXPECT_FALSE(page.SaveReportFiles(0));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, T(45821));

    CheckRows(page, {8});  // checked, but no saved segment: no page at all
    EXPECT_FALSE(page.SaveReportFiles(0));  // returns: the progress dialog got its 100
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].text, T(45823));
    EXPECT_FALSE(std::filesystem::exists(folder / "x.pdf"));
}

TEST_F(ReportOutput, TheProgressDialogMovesOnNewPercentagesAndClosesAtAHundred)
{
    MessageSpy owner;
    CReadDataProgressRepDlg progress;
    progress.m_hOwner = &owner;
    progress.m_strTitle = QStringLiteral("PDF");
    // The function runs while the dialog is open. It does not end the dialog itself: the 100 sent
    // at its end has to do that, otherwise RunModal would not return.
    const int code = RunModal(progress, [&] {
        ProcessEvents();
        intptr_t result = -1;
        // The second 40 repeats the first and does not count as a move, so three messages give two
        // moves: to 40 and to 70.
        for (const int p : {40, 40, 70}) progress.OnWindowMessage(WM_HOLTER_REPORT_PROGRESS, uintptr_t(p), 0, result);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(progress.Moves(), 2);
        EXPECT_EQ(progress.Percentage(), 70);
        SaveArtefact(progress, QStringLiteral("report_progress_45504"));
        progress.OnWindowMessage(WM_HOLTER_REPORT_PROGRESS, 100, 0, result);
    });
    EXPECT_EQ(code, platform::ui::IDOK);
    EXPECT_FALSE(progress.IsExitBtnShown());
    // Events are processed once more before the owner's messages are counted, so a start message
    // still in the queue is delivered first.
    ProcessEvents();
    ASSERT_EQ(owner.Count(WM_HOLTER_REPORT_START), 1);
    // The start message carries the dialog's address, which tells the owner where to send the
    // percentages.
    EXPECT_EQ(owner.messages.front().wParam, reinterpret_cast<uintptr_t>(&progress));
}

TEST_F(ReportOutput, TheNoticeOpensTheFileAndItsFolderThroughTheDesktop)
{
    QStringList opened;
    // Replaces the desktop's opener, so no program is started and the file need not exist.
    // Returning true reports success to the notice.
    auto previous = CPDFInfoDlg::SetOpener([&](const QString& path) {
        opened << path;
        return true;
    });
    CPDFInfoDlg notice;
    notice.m_strFilePath = QStringLiteral("/reports/Case1.pdf");
    notice.m_strMessage = QStringLiteral("saved");
    RunModal(notice, [&] {
        notice.OnOpenFile();
        notice.OnOpenFolder();
        notice.EndDialog(platform::ui::IDCANCEL);
    });
    CPDFInfoDlg::SetOpener(previous);
    // The folder is the file's path without its last part, handed to the same opener as the file
    // itself.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("/reports/Case1.pdf"), QStringLiteral("/reports")}));
}

TEST_F(ReportOutput, TheSaveButtonAnswersAWaitingGdtRequestAndWritesThePdf)
{
    const auto exchange = Folder("gdt");
    SGDTCfg gdt;
    gdt.Switch = 1;
    gdt.CreateAftDia = 1;
    gdt.Path = exchange.string();
    gdt.InputName = "request.gdt";
    gdt.OutputName = "answer.gdt";
    gdt.SendID = "HOLTER01";
    gdt.RecieveID = "PRAXIS01";
    CEnvSingleton::Instance()->SaveGDTInfo(gdt);
    // Builds one GDT line: three digits of length, a four-digit field number, the content and CR
    // LF. The length counts the whole line, hence the 5 for its own digits and the line end.
    // "8315" with "HOLTER01" gives 4 + 8 + 5 = 17, so the line is "0178315HOLTER01" and CR LF.
    auto line = [](const std::string& id, const std::string& content) {
        char length[8];
        std::snprintf(length, sizeof length, "%03d", int(id.size() + content.size() + 5));
        return length + id + content + "\r\n";
    };
    std::string body = line("8315", "HOLTER01") + line("8316", "PRAXIS01") + line("9218", "02.10") +
                       line("3000", "4711") + line("3101", "Schmidt") + line("3102", "Anna");
    char total[8];
    // Field 8100 holds the size of the whole record, including the two header lines not yet in
    // body: 13 bytes for 8000 and 14 for 8100. The 90 bytes of this body give "00117". The fixed
    // width of five digits is what keeps the 8100 line at 14.
    std::snprintf(total, sizeof total, "%05d", int(body.size() + 13 + 14));
    WriteFile(exchange / "request.gdt", line("8000", "6302") + line("8100", total) + body);

    const auto data = Folder("case9") / "rec.DAT";
    // A case in its own emptied folder, because this save writes next to the data file and does
    // not ask for a name.
    OpenCase(data, 12, 256);
    CIniReadWrite::SaveInt("System", "FileNameRule", 0, INI_SYSTEM);  // the data file with ".pdf"
    PageSetStub pages;
    CReportMainDlg page;
    page.OnInitDialog();
    page.SetPageSet(&pages);
    CheckRows(page, {0});
    // Two lines of text, so that the answer shows what becomes of a line break in the conclusion.
    platform::ui::FindChildById<QPlainTextEdit>(&page, 46502)->setPlainText(QStringLiteral("Sinus\nrhythm"));
    MessageRecorder messages;
    page.OnSaveReport();
    // The PDF is written by a job in the background, so files and messages can be checked only
    // after this wait.
    EXPECT_TRUE(page.WaitForSave());
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(page.OutputPath(), (data.parent_path() / "rec.pdf").string());
    EXPECT_EQ(PdfPageSizes(data.parent_path() / "rec.pdf").size(), 1u);

    const std::string answer = ReadFile(exchange / "answer.gdt");
    ASSERT_FALSE(answer.empty());
    // "$&" is how a line break is kept in stored conclusions; it must not reach the receiver of
    // the answer.
    EXPECT_EQ(answer.find("$&"), std::string::npos);
    EXPECT_NE(answer.find("Sinus"), std::string::npos);
    EXPECT_NE(answer.find("rhythm"), std::string::npos);
    std::size_t begin = 0;
    int lines = 0;
    // Walks the answer line by line and checks that the three leading digits equal the line's full
    // length with CR LF. The position moves past each line end found, so the loop finishes; a last
    // line without CR LF stops the test.
    while (begin < answer.size()) {
        const std::size_t end = answer.find("\r\n", begin);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(std::stoi(answer.substr(begin, 3)), int(end + 2 - begin)) << answer.substr(begin, end - begin);
        begin = end + 2;
        ++lines;
    }
    EXPECT_GT(lines, 5);

    // Without a request the PDF is still written.
    std::filesystem::remove(exchange / "request.gdt");
    std::filesystem::remove(exchange / "answer.gdt");
    // Both results of the first save are removed, so a file found afterwards must come from the
    // second one.
    std::filesystem::remove(data.parent_path() / "rec.pdf");
    page.OnSaveReport();
    EXPECT_TRUE(page.WaitForSave());
    EXPECT_FALSE(std::filesystem::exists(exchange / "answer.gdt"));
    EXPECT_TRUE(std::filesystem::exists(data.parent_path() / "rec.pdf"));
    EXPECT_TRUE(messages.boxes.empty());
}

// Preview and Save-as pressed while the save button's PDF is still being drawn wait for it
// behind a progress dialog: the window keeps taking events (the dialog is seen while the job is
// held at its first page), and the preview or the file chooser follows once the PDF is written.
TEST_F(ReportOutput, PreviewAndSaveAsDuringASaveWaitBehindAProgressDialog)
{
    const auto data = Folder("case10") / "rec.DAT";
    OpenCase(data, 12, 256);
    CIniReadWrite::SaveInt("System", "FileNameRule", 0, INI_SYSTEM);
    const auto printed = Folder("print10") / "printed.pdf";
    auto previousPrinter = platform::ui::SetPrinterSource(
        [printed] { return platform::ui::PdfPrinter(printed.string().c_str()); });
    for (const bool saveAs : {false, true}) {
        // A new gate for each pass, since an opened one cannot be shut again. It is declared
        // before the page and so destroyed after it.
        GatedPages pages;
        CReportMainDlg page;
        page.OnInitDialog();
        page.SetPageSet(&pages);
        CheckRows(page, {0});
        // In the second pass the PDF of the first would still be there, and the chooser's check
        // that the save has ended would pass without proof.
        std::filesystem::remove(data.parent_path() / "rec.pdf");
        page.OnSaveReport();  // the PDF beside the data file, on the pool, held at the gate
        // Opens the gate after a while whatever happens, so that a blocked window ends too.
        std::thread watchdog([&pages] { pages.OpenAfter(std::chrono::seconds(4)); });
        // Set by the timer below, which runs in the window's own event loop. If the window is
        // blocked the timer cannot fire, the watchdog opens the gate after four seconds, and this
        // stays false and fails the test.
        bool progressWhileHeld = false;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* progress = qobject_cast<CReadDataProgressRepDlg*>(QApplication::activeModalWidget());
            // The gate must still be shut: Save-as may later show a dialog of the same type for
            // its own progress, and that one must not count as the wait.
            if (progress != nullptr && progress->isVisible() && !pages.IsOpen()) {
                progressWhileHeld = true;
                SaveArtefact(*progress, QStringLiteral("report_wait_for_save"));
                // Lets the held job go on, which in turn ends the wait behind the dialog. From
                // here on IsOpen() is true, so this branch is not entered again in this pass.
                pages.Open();
            }
        });
        timer.start(20);
        bool chooserAsked = false;
        const std::string chosen = (Folder("saveas10") / "chosen.pdf").string();
        CReportMainDlg::SetSaveFileChooser([&](const QString&, const QString&, bool) {
            chooserAsked = true;
            EXPECT_TRUE(std::filesystem::exists(data.parent_path() / "rec.pdf"));  // the first save has ended
            return QString::fromStdString(chosen);
        });
        if (saveAs) {
            NoticeCloser notice(QStringLiteral("report_saveas_after_wait"));
            EXPECT_TRUE(page.SaveReportFiles(0));
            EXPECT_TRUE(chooserAsked);
            EXPECT_TRUE(std::filesystem::exists(chosen));
        } else {
            page.OnPreview();
            CPreviewPrint* preview = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<CPreviewPrint*>(top); p != nullptr && p->isVisible()) preview = p;
            ASSERT_NE(preview, nullptr);
            EXPECT_EQ(preview->PageCount(), 1u);
            // The preview is closed explicitly and its events processed before the page it belongs
            // to goes out of scope.
            preview->OnPreviewClose();
            ProcessEvents();
        }
        timer.stop();
        // Returns soon, because the gate is open by now in the expected course. The join must come
        // before pages is destroyed, as the thread uses it, and a thread that is still joinable
        // when destroyed ends the program.
        watchdog.join();
        EXPECT_TRUE(progressWhileHeld) << (saveAs ? "save as" : "preview");
        EXPECT_TRUE(page.WaitForSave());
        EXPECT_TRUE(std::filesystem::exists(data.parent_path() / "rec.pdf"));
        // The chooser refers to variables of this pass, so it is removed before they go out of
        // scope.
        CReportMainDlg::SetSaveFileChooser({});
    }
    platform::ui::SetPrinterSource(previousPrinter);
}
