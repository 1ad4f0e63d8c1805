// The output of the report page: the page list of the checked rows, preview and print through
// the report library's print frame, the PDF and image files written on the long-term pool, and
// the save button (conclusion, GDT answer, PDF in the case folder).
#include <HolterView/ReportMainDlg.h>

#include <HolterAnalysisDialogs/DialogText.h>

#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterView/ReportOutput.h>
#include <HolterView/ReportOutputDialogs.h>
#include <HolterView/ReportPageStore.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <GdtRecords.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/ThreadManager.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/PrintFrame.h>
#include <HolterReport/PrintInfo.h>
#include <HolterReport/PrintManager.h>
#include <platform/Library.h>
#include <platform/Text.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QThread>

#include <cmath>
#include <cstring>
#include <ctime>
#include <future>
#include <mutex>

using holter_view::Text;

namespace {

CReportMainDlg::SaveFileChooser& ChooserHook()
{
    static CReportMainDlg::SaveFileChooser hook;
    return hook;
}

// The wait cursor while pages are drawn on the GUI thread.
class WaitCursor {
public:
    explicit WaitCursor(bool on) : m_on(on && qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (m_on) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_on) QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_on;
};

// The AF data of the AF page, taken when the page list is built.
struct SAfData {
    std::map<int, int> Minutes;
    int Seconds = 0;
    int Episodes = 0;
};

// Draws one report page entry with the page set.
void DrawEntry(CHolterReportInterface* pages, int entry, platform::ui::DeviceContext* dc, CPrintInfo* info,
               SAfData& af)
{
    if (pages == nullptr || dc == nullptr || info == nullptr) return;
    const int sub = holter_view::SubPage(entry);
    switch (holter_view::PageKind(entry)) {
    case 0: pages->PrintHolterSummary(dc, info, 0); break;
    case 1: pages->Print24HGraph(dc, info); break;
    case 2: pages->Print24HHRate(dc, info); break;
    case 3: pages->PrintHeartBeat(dc, info); break;
    case 4: pages->PrintAFReport(dc, info, af.Minutes, af.Seconds, af.Episodes, 0); break;
    case 5: pages->PrintSTEvent(dc, info, sub); break;
    case 6: pages->PrintSTReport(dc, info, 0); break;
    case 7: pages->PrintTIBReport(dc, info); break;
    case 8: pages->PrintSmallSegment(dc, info, sub); break;
    case 9: pages->PrintBigSegment(dc, info, sub); break;
    case 10: pages->PrintQTReport(dc, info); break;
    case 11: pages->PrintPaceData(dc, info); break;
    case 12: pages->PrintHRVTDReport(dc, info); break;
    case 13: pages->PrintHRVFDReport(dc, info); break;
    case 14: pages->PrintHRV3DReport(dc, info, 0); break;
    case 15: pages->PrintSleepReport(dc, info, 1); break;
    case 16: pages->PrintSleepRiskReport(dc, info); break;
    case 17: pages->PrintFullView(dc, info, sub); break;
    case 18: pages->PrintLeadSegment(dc, info, sub); break;
    default: break;
    }
}

// A4 at the screen resolution the files are drawn at: 96 dots an inch, 0.1 mm units truncated
// (793 x 1122 portrait).
constexpr int kFileDpi = 96;
QSize FilePageSize(int orientation)
{
    const float perTenthMm = static_cast<float>(kFileDpi) / 254.0f;
    const int longSide = static_cast<int>(perTenthMm * 2970.0f);
    const int shortSide = static_cast<int>(perTenthMm * 2100.0f);
    return orientation == holter_view::kLandscape ? QSize(longSide, shortSide) : QSize(shortSide, longSide);
}

}  // namespace

// Everything a save job reads and writes, taken on the GUI thread before it starts: nothing of
// the page reaches the pool thread.
struct CReportMainDlg::SSaveJob {
    std::vector<int> Entries;
    SAfData Af;
    std::string Path;
    bool ToImages = false;
    CHolterReportInterface* Pages = nullptr;
    std::promise<bool> Done;
    std::shared_future<bool> Result;

    // The progress dialog that follows the job (empty: none), the last percentage and whether
    // the job has given its last report. A dialog that waits for a running job takes the
    // progress over; the lock makes sure it either sees the job finished or gets its 100.
    std::mutex ProgressLock;
    platform::WindowPoster Progress;
    int Percentage = 0;
    bool Finished = false;
};

namespace {

void PostProgress(CReportMainDlg::SSaveJob& job, int percentage, bool last = false)
{
    std::lock_guard<std::mutex> lock(job.ProgressLock);
    job.Percentage = percentage;
    job.Finished = last;
    if (job.Progress) job.Progress(WM_HOLTER_REPORT_PROGRESS, static_cast<uintptr_t>(percentage), 0, nullptr);
}

// Draws every page of the job into an A4 image in the page's own orientation; `saved` gets each
// image and its orientation and answers whether it was kept.
void DrawJobPages(CReportMainDlg::SSaveJob& job, const std::function<bool(int, const QImage&, int)>& saved)
{
    const int pages = static_cast<int>(job.Entries.size());
    const int dotsPerMeter = static_cast<int>(std::lround(kFileDpi / 0.0254));
    for (int p = 1; p <= pages; ++p) {
        const int orientation = holter_view::PageOrientation(job.Entries[static_cast<std::size_t>(p - 1)]);
        QImage image(FilePageSize(orientation), QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        CPrintInfo info;
        info.SetMaxPage(static_cast<unsigned>(pages));
        info.m_nCurPage = static_cast<unsigned>(p);
        info.m_bPreview = true;  // an image: the case's print date stays
        info.m_rectDraw = RECT{0, 0, image.width(), image.height()};
        {
            platform::ui::DeviceContext dc(&image);
            if (dc.IsValid()) {
                dc.SetBkMode(platform::ui::TRANSPARENT);
                DrawEntry(job.Pages, job.Entries[static_cast<std::size_t>(p - 1)], &dc, &info, job.Af);
            }
        }
        if (saved(p, image, orientation)) PostProgress(job, holter_view::ReportProgress(p, pages));
    }
}

bool SavePagesAsPDF(CReportMainDlg::SSaveJob& job)
{
    // The page images go to a folder of this job only, removed with everything in it.
    QTemporaryDir folder;
    if (!folder.isValid()) return false;
    const std::string temporary = QDir::toNativeSeparators(folder.path()).toStdString();
    std::vector<std::string> files;
    std::vector<int> orientations;
    CPrintManager* writer = CPrintManager::GetInstance();
    DrawJobPages(job, [&](int p, const QImage& image, int orientation) {
        const std::string title = "Page_" + std::to_string(p);
        if (writer->SaveAsImage(image, temporary.c_str(), title.c_str(), 0) != 0) return false;
        files.push_back(temporary + "/" + title + ".bmp");
        orientations.push_back(orientation);
        return true;
    });
    if (files.empty()) return false;
    return writer->SaveAsPDF(job.Path.c_str(), files, orientations, 0) != 0;
}

bool SavePagesAsImages(CReportMainDlg::SSaveJob& job)
{
    const std::filesystem::path chosen(job.Path);
    const std::string folder = chosen.parent_path().string();
    const std::string title = chosen.stem().string();
    CPrintManager* writer = CPrintManager::GetInstance();
    bool all = !job.Entries.empty();
    DrawJobPages(job, [&](int p, const QImage& image, int) {
        const std::string name = title + "_" + std::to_string(p);
        const bool written = writer->SaveAsImage(image, folder.c_str(), name.c_str(), 1) == 0;
        all = all && written;
        return written;
    });
    return all;
}

long SaveThreadProc(void* argument)
{
    // The job owns itself on the pool thread: the page may go while it runs.
    std::unique_ptr<std::shared_ptr<CReportMainDlg::SSaveJob>> holder(
        static_cast<std::shared_ptr<CReportMainDlg::SSaveJob>*>(argument));
    CReportMainDlg::SSaveJob& job = **holder;
    bool result = false;
    try {
        result = job.ToImages ? SavePagesAsImages(job) : SavePagesAsPDF(job);
    } catch (...) {
        result = false;
    }
    // The progress dialog closes at 100 only: it gets 100 on every path, and only here.
    PostProgress(job, 100, true);
    job.Done.set_value(result);
    return 0;
}

}  // namespace

CReportMainDlg::SaveFileChooser CReportMainDlg::SetSaveFileChooser(SaveFileChooser chooser)
{
    SaveFileChooser previous = std::move(ChooserHook());
    ChooserHook() = std::move(chooser);
    return previous;
}

CHolterReportInterface* CReportMainDlg::PageSet() const
{
    return m_pageSet != nullptr ? m_pageSet : CHolterReportFactory::GetInstance(EPrintType(0));
}

bool CReportMainDlg::CheckReportPages()
{
    std::vector<bool> checked;
    if (m_pages != nullptr)
        for (int r = 0; r < m_pages->count(); ++r) checked.push_back(m_pages->item(r)->checkState() == Qt::Checked);
    bool any = false;
    for (const bool c : checked) any = any || c;
    if (!any) {
        CVelmoraMessageBox box(Text(45821), Text(45813), 0, 0, this);
        box.DoModal();
        return false;
    }
    CHolterUpdate* update = CHolterUpdate::GetInstance();
    CHolterAnalyseManager* analyses = CHolterAnalyseManager::GetInstance();
    auto pending = [update](EAnalysisType type, const std::function<void()>& run) {
        if (update->GetAnalysisState(type) == 0) return;
        run();
        update->SetAnalysisState(type, 0);
    };
    for (int row = 0; row < static_cast<int>(checked.size()); ++row) {
        if (!checked[static_cast<std::size_t>(row)]) continue;
        if (row == 4) pending(ANALYSIS_EVENT, [analyses] { analyses->EventAnalyse(); });
        if (row >= 5 && row <= 7)
            pending(ANALYSIS_ST, [analyses] {
                analyses->STAnalyse();
                analyses->StaticST();
            });
        if (row == 10) pending(ANALYSIS_QT, [analyses] { analyses->QTAnalyse(); });
        if (row >= 12 && row <= 16) pending(ANALYSIS_HRV_SHORT, [analyses] { analyses->HRVShortAnalyse(); });
        if ((row >= 5 && row <= 7) || row == 10 || row == 12 || row == 16)
            pending(ANALYSIS_OVERVIEW, [analyses] { analyses->StaticOverView(); });
    }
    return true;
}

int CReportMainDlg::BuildPageList()
{
    std::vector<bool> checked;
    if (m_pages != nullptr)
        for (int r = 0; r < m_pages->count(); ++r) checked.push_back(m_pages->item(r)->checkState() == Qt::Checked);
    holter_view::SReportPageCounts counts;
    CPrintManager* manager = CPrintManager::GetInstance();
    counts.STEventPages = manager->GetSTEventPage();
    counts.SmallSegmentPages = manager->GetSegmentPage(SEGMENT_SMALL);
    counts.BigSegmentPages = manager->GetSegmentPage(SEGMENT_BIG);
    counts.LeadSegmentPages = manager->GetSegmentPage(SEGMENT_LEAD);
    SPrintSettingInfo print;
    CEnvSingleton::Instance()->GetPrintSetting(print);
    counts.Fragments.assign(print.FullViewFragments.begin(), print.FullViewFragments.end());
    m_pageEntries = holter_view::BuildPageEntries(checked, counts);
    // The AF page's minutes are counted before the page is drawn.
    if (checked.size() > 4 && checked[4]) {
        m_afMinutes.clear();
        m_afSeconds = 0;
        m_afEpisodes = 0;
        if (CHolterDataGetSingleton* results = CHolterDataGetSingleton::GetInstance())
            results->CalcAFTime(m_afMinutes, m_afSeconds, m_afEpisodes);
    }
    return static_cast<int>(m_pageEntries.size());
}

intptr_t CReportMainDlg::OnPrintPage(platform::ui::DeviceContext* dc, CPrintInfo* info)
{
    if (info == nullptr || info->m_nCurPage < 1 || info->m_nCurPage > m_pageEntries.size()) return 0;
    const int entry = m_pageEntries[info->m_nCurPage - 1];
    const int kind = holter_view::PageKind(entry);
    WaitCursor wait(kind == 13 || kind == 14 || kind == 17);
    SAfData af{m_afMinutes, m_afSeconds, m_afEpisodes};
    DrawEntry(PageSet(), entry, dc, info, af);
    return 0;
}

int CReportMainDlg::OnPrintPageOrientation(const CPrintInfo* info) const
{
    if (info == nullptr || info->m_nCurPage < 1 || info->m_nCurPage > m_pageEntries.size()) return holter_view::kPortrait;
    return holter_view::PageOrientation(m_pageEntries[info->m_nCurPage - 1]);
}

void CReportMainDlg::OnPreview()
{
    if (!CheckReportPages()) return;
    if (IsDiagnosisChanged()) SaveDiagnosis();
    // The preview draws with the page set a running save job draws with: one at a time.
    WaitForSave();
    auto* frame = new CPrintFrame;
    // Without a default printer the frame tells the user and deletes itself.
    if (frame->CreateFrame(this) != 0) frame->DoPrintView();
}

bool CReportMainDlg::WaitForSave()
{
    if (!m_job) return false;
    const std::shared_ptr<SSaveJob> job = m_job;
    QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr && QThread::currentThread() == app->thread()) {
        // A job still drawing is waited for behind its own progress dialog, so that the
        // window keeps painting and the user sees how far it is.
        CReadDataProgressRepDlg progress(this);
        progress.m_strTitle = Text(45924);
        bool running = false;
        {
            std::lock_guard<std::mutex> lock(job->ProgressLock);
            running = !job->Finished;
            if (running) {
                job->Progress = platform::ui::MakeWindowPoster(&progress);
                job->Progress(WM_HOLTER_REPORT_PROGRESS, static_cast<uintptr_t>(job->Percentage), 0, nullptr);
            }
        }
        if (running) {
            progress.DoModal();
            std::lock_guard<std::mutex> lock(job->ProgressLock);
            job->Progress = {};
        }
    }
    return job->Result.get();
}

void CReportMainDlg::StartSaveJob(bool toImages, QWidget* progress)
{
    WaitForSave();
    auto job = std::make_shared<SSaveJob>();
    BuildPageList();
    job->Entries = m_pageEntries;
    job->Af = SAfData{m_afMinutes, m_afSeconds, m_afEpisodes};
    job->Path = m_outputPath;
    job->ToImages = toImages;
    job->Pages = PageSet();
    if (progress != nullptr) job->Progress = platform::ui::MakeWindowPoster(progress);  // before the job runs
    job->Result = job->Done.get_future().share();
    m_job = job;
    CThreadManager* pool = CThreadManager::GetInstance();
    if (pool->GetThreadPool() == 0) pool->RunThreadPool(0);
    auto* argument = new std::shared_ptr<SSaveJob>(job);
    if (pool->PostThreadPool(&SaveThreadProc, argument) != 0) SaveThreadProc(argument);  // no pool: here
}

bool CReportMainDlg::SaveReportFiles(int toImages)
{
    if (!CheckReportPages()) return false;
    // A save still running (the save button's) ends first, behind its progress.
    WaitForSave();
    m_imageOutput = toImages != 0 ? 1 : 0;
    if (IsDiagnosisChanged()) SaveDiagnosis();
    const bool pdf = m_imageOutput == 0;
    const QString title = Text(pdf ? 45924 : 45925);

    SPatientInfo patient;
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    open->GetPatientInfo(patient);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const QString name =
        QString::fromStdString(holter_view::DefaultReportName(patient.Name, open->GetQuentaUserID(), local, pdf));

    QString chosen;
    if (const SaveFileChooser& hook = ChooserHook()) {
        chosen = hook(title, name, pdf);
    } else {
        QFileDialog dialog(this, title, name, pdf ? QStringLiteral("PDF(*.pdf)") : QStringLiteral("PNG(*.png)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(pdf ? QStringLiteral("pdf") : QStringLiteral("png"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().front();
    }
    if (chosen.isEmpty()) return false;
    m_outputPath = chosen.toStdString();

    CReadDataProgressRepDlg progress(this);
    progress.m_strTitle = title;
    progress.m_hOwner = this;
    progress.DoModal();
    // The progress dialog closed at 100; the job has ended or ends now.
    const bool saved = WaitForSave();
    if (saved) {
        CPDFInfoDlg notice(this);
        notice.m_strMessage = Text(pdf ? 45929 : 45927);
        notice.m_strFilePath = pdf ? chosen
                                   : QString::fromStdString(holter_view::ReportImagePath(m_outputPath, 1).string());
        notice.DoModal();
    } else {
        CVelmoraMessageBox box(Text(45823), QString(), 0, 1, this);
        box.DoModal();
    }
    return saved;
}

bool CReportMainDlg::SaveReportToCaseFolder()
{
    if (!CheckReportPages()) return false;
    CPatientManager* open = CPatientManager::GetPatientInInstance();
    SDiagnosisInfo info;
    open->GetDiagnosisInfo(info);
    holter_view::SReportNaming naming;
    naming.Rule = CEnvSingleton::Instance()->GetQuentaPDFNameFileRule();
    naming.DataFile = info.Record.DataFilePath;
    naming.DayCount = info.DayCount;
    naming.PatientNo = info.PatientNo;
    naming.PatientName = info.Patient.Name;
    naming.UserId = open->GetQuentaUserID();
    naming.CheckDate = open->GetQuentaCheckDate();
    const std::filesystem::path path = holter_view::ReportPdfPath(naming);
    if (path.empty()) return false;
    WaitForSave();
    m_imageOutput = 0;
    m_outputPath = path.string();
    StartSaveJob(false, nullptr);
    return true;
}

namespace {

// Whether the GDT answer was written, and if not, which step refused.
enum class [[nodiscard]] GdtAnswer {
    Written,
    NoLibrary,       // GdtLink or one of its two entries is missing
    IdsTooLong,      // a peer id does not fit its eight characters
    RequestNotRead,  // the library did not read the request
    NotWritten,      // the library did not write the answer
};

// Writes the GDT answer for a waiting request: the request's patient and ids, the conclusion as
// the result text.
GdtAnswer WriteGdtAnswer(const SGDTCfg& gdt, const std::string& conclusion)
{
    platform::Library library("GdtLink");
    const auto load = library.Function<LoadGdtFileFn>("LoadGDTFile");
    const auto save = library.Function<SaveGdtFileFn>("SaveGDTFile");
    if (load == nullptr || save == nullptr) return GdtAnswer::NoLibrary;
    SGdtPatientData patient;
    SGdtRecordHeader header;
    SGdtTextFields texts;
    std::memset(&patient, 0, sizeof patient);
    std::memset(&header, 0, sizeof header);
    std::memset(&texts, 0, sizeof texts);
    const std::string request = (std::filesystem::path(gdt.Path) / gdt.InputName).string();
    if (gdt.RecieveID.size() > 8 || gdt.SendID.size() > 8) return GdtAnswer::IdsTooLong;
    if (load(request.c_str(), gdt.RecieveID.c_str(), gdt.SendID.c_str(), &patient, &header, &texts) != 0)
        return GdtAnswer::RequestNotRead;
    std::memset(header.RecordType, 0, sizeof header.RecordType);
    std::memcpy(header.RecordType, "6310", 4);
    std::memset(header.ReceiverId, 0, sizeof header.ReceiverId);
    std::memcpy(header.ReceiverId, gdt.RecieveID.data(), gdt.RecieveID.size());
    std::memset(header.SenderId, 0, sizeof header.SenderId);
    std::memcpy(header.SenderId, gdt.SendID.data(), gdt.SendID.size());
    std::memset(header.GdtVersion, 0, sizeof header.GdtVersion);
    std::memcpy(header.GdtVersion, "02.10", 5);
    header.CharsetCode = 2;
    const std::string answer = (std::filesystem::path(gdt.Path) / gdt.OutputName).string();
    if (save(answer.c_str(), platform::Utf8ToLegacy(conclusion).c_str(), &patient, &header, &texts) != 0)
        return GdtAnswer::NotWritten;
    return GdtAnswer::Written;
}

}  // namespace

void CReportMainDlg::OnSaveReport()
{
    if (!MayEdit()) return;
    SaveDiagnosis();
    SGDTCfg gdt;
    CEnvSingleton::Instance()->GetGDTInfo(gdt);
    std::error_code error;
    const bool waiting = !gdt.Path.empty() && !gdt.InputName.empty() &&
                         std::filesystem::exists(std::filesystem::path(gdt.Path) / gdt.InputName, error);
    if (waiting && gdt.Switch != 0 && gdt.CreateAftDia != 0) {
        SDiagnosisInfo info;
        CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
        // The answer carries the conclusion with real line breaks.
        if (WriteGdtAnswer(gdt, holter_view::ShownConclusion(info)) != GdtAnswer::Written) {
            CVelmoraMessageBox box(Text(2013), Text(301), 0, 1, this);
            box.DoModal();
        }
    }
    SaveReportToCaseFolder();
}
