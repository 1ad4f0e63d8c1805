// The atrial fibrillation page on real recordings:
//   - the day-long case of the review kit: two AF episodes inserted with the browser's insert
//     command over stretches of 100 beats of MIT-BIH 100, walked to from the list, S-to-N inside
//     them, the second deleted, the AF page printed on the PDF printer; the edits survive a save
//     and a reopen;
//   - recorder excerpts with paroxysmal atrial fibrillation and with irregular rhythm without it,
//     beats from their annotations: the colour matrix spreads the AF columns over more short RR
//     rows.
#include "ReviewFixture.h"

#include <HolterEvents/DlgAFMain.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterReport/PrintFrame.h>

#include <HolterEngine/HolterUpdate.h>
#include <platform/ui/Printing.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QProcess>
#include <QTableWidget>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

using namespace holter_review;

namespace {

template <class Done>
bool WaitFor(Done done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 60000) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return done();
}

using reviewtest::BeatsBetween;
using reviewtest::TypeAt;

int RowOfKey(const CDlgAFEventList& list, int key)
{
    CHolterMapData<SPVCEvent>* episodes = CHolterDataManager::GetInstance()->GetAFEventRst();
    for (int i = 0; i < episodes->GetSize(); ++i) {
        int k = 0;
        if (episodes->GetAt(i, &k, nullptr) && k == key)
            return i < list.List()->rowCount() ? i : -1;
    }
    return -1;
}

CPreviewPrint* ShownPreview()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<CPreviewPrint*>(top); shown != nullptr && shown->isVisible())
            return shown;
    return nullptr;
}

// Pages and the first page's size (points) that pdfinfo reads; pages -1 when it reads none.
struct PdfPages {
    int pages = -1;
    double width = 0, height = 0;
};
PdfPages ReadPdf(const std::filesystem::path& pdf)
{
    PdfPages out;
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return out;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(QStringLiteral("Pages:")))
            out.pages = line.section(':', 1).trimmed().toInt();
        if (line.startsWith(QStringLiteral("Page size:"))) {
            const QStringList parts = line.section(':', 1).simplified().split(' ');
            if (parts.size() >= 3) {
                out.width = parts[0].toDouble();
                out.height = parts[2].toDouble();
            }
        }
    }
    return out;
}

TEST(AFRealCase, EpisodesInsertedInTheBrowserWalkedEditedPrintedAndReopened)
{
    reviewkit::UseScreenDpi96();
    CEnvSingleton::Instance()->SaveShowSpeedAndGain(WAVE_SPEED_25, static_cast<EWaveGain>(-1));
    reviewkit::ReviewCase kase;
    ASSERT_TRUE(kase.Open());
    ASSERT_TRUE(kase.FillFromReference());
    const holtertest::JoinedPiece* mit100 = nullptr;
    for (const auto& piece : kase.Pieces())
        if (piece.name == "100" && mit100 == nullptr)
            mit100 = &piece;
    ASSERT_NE(mit100, nullptr);
    const std::vector<int> in100 = BeatsBetween(static_cast<int>(mit100->first) + 20000,
                                                static_cast<int>(mit100->first + mit100->frames));
    ASSERT_GT(in100.size(), 1500u);
    // Supraventricular beats inside both stretches and one outside.
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    const std::vector<int> sBeats{in100[310], in100[350], in100[1020]};
    for (int r : sBeats)
        engine->ModifyRTemplate(r, TEMPLATE_S, false);
    engine->ModifyRTemplate(in100[1400], TEMPLATE_S, false);

    // The two episodes, each over a marked stretch of 100 beats of the browser.
    reviewtest::MessageLog browserHost;
    CDlgShowQrs wave(&browserHost);
    browserHost.resize(1200, 400);
    wave.resize(1200, 400);
    wave.OnInitDialog();
    const std::pair<int, int> stretches[] = {{in100[300], in100[399]}, {in100[1000], in100[1099]}};
    for (const auto& [from, to] : stretches) {
        wave.JumpToPos(from, false);
        wave.OnCommand(ID_RANGE_START);
        wave.JumpToPos(to, false);
        wave.OnCommand(ID_INSERT_EVENT_FIRST + 12);  // 36213: atrial fibrillation
    }
    CHolterMapData<SPVCEvent>* episodes = CHolterDataManager::GetInstance()->GetAFEventRst();
    ASSERT_TRUE(episodes->HasKey(stretches[0].first));
    ASSERT_TRUE(episodes->HasKey(stretches[1].first));

    auto page = std::make_unique<CDlgAFMain>();
    page->resize(1400, 900);
    page->Create(IDD_AF_MAIN, nullptr);
    page->CreateSubWnd();
    page->show();
    reviewkit::HubHost hub;
    hub.onRefresh = [&] {
        if (CHolterUpdate::GetInstance()->GetWndState(WND_AF) != 0)
            page->UpdateWnd();
    };
    CDlgAFEventList& list = *page->EventList();
    ASSERT_GE(list.List()->rowCount(), 2);

    // The first episode's row moves the RR charts and the browser there.
    const int first = RowOfKey(list, stretches[0].first);
    ASSERT_GE(first, 0);
    list.List()->selectRow(first);
    list.OnClickList();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(page->CurrentPosition(), stretches[0].first);
    EXPECT_EQ(page->Browser()->m_nPosition, stretches[0].first);
    EXPECT_GT(page->RRPeriods().size(), 250u);  // five minutes of MIT-BIH 100 (about 75 / min)
    EXPECT_EQ(page->RRWave()->m_vRRPeriods, page->RRPeriods());
    int counted = 0;
    for (const auto& [bin, count] : page->RRHistogram()->Counts())
        counted += count;
    EXPECT_EQ(counted, static_cast<int>(page->RRPeriods().size()));
    ASSERT_TRUE(WaitFor([&] { return !page->ColorHistogram()->IsCalculating(); }));
    EXPECT_GE(page->ColorHistogram()->Matrix().size(), 280u);  // a day of five-minute columns
    reviewkit::GrabToPng(page.get(), "af-page-day-case");

    // S to N inside the episodes only; the page is refreshed through the hub.
    const int refreshes = hub.refreshes;
    list.OnResetSBeatsInAF();
    EXPECT_GT(hub.refreshes, refreshes);
    for (int r : sBeats)
        EXPECT_EQ(TypeAt(r), TEMPLATE_N) << r;
    EXPECT_EQ(TypeAt(in100[1400]), TEMPLATE_S);

    // The second episode deleted.
    const int second = RowOfKey(list, stretches[1].first);
    ASSERT_GE(second, 0);
    list.List()->selectRow(second);
    list.OnClickList();
    list.OnDeleteEvent();
    EXPECT_FALSE(episodes->HasKey(stretches[1].first));
    EXPECT_TRUE(episodes->HasKey(stretches[0].first));

    // Printing through the PDF printer: one portrait page.
    const std::filesystem::path pdf = kase.Folder() / "af.pdf";
    const std::string pdfName = pdf.string();
    const auto previousPrinter =
        platform::ui::SetPrinterSource([pdfName] { return platform::ui::PdfPrinter(pdfName.c_str()); });
    list.OnPrint();
    QCoreApplication::sendPostedEvents();
    CPreviewPrint* preview = ShownPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->PageCount(), 1u);
    EXPECT_LT(preview->PageImage().width(), preview->PageImage().height());
    preview->PageImage().save(
        QString::fromStdString((reviewkit::GrabToPng(&list, "af-event-list-day-case").parent_path() /
                                "af-report-preview.png")
                                   .string()));
    EXPECT_GE(list.AFEpisodes(), 1);
    EXPECT_GT(list.AFTotal(), 60);
    const CPrintFrame::PrintDialogHook previousHook =
        CPrintFrame::SetPrintDialogHook([](QPrinter&, SPrintDialogRange&) { return true; });
    preview->OnPreviewPrint();
    CPrintFrame::SetPrintDialogHook(previousHook);
    QCoreApplication::sendPostedEvents();
    platform::ui::SetPrinterSource(previousPrinter);
    const PdfPages printed = ReadPdf(pdf);
    EXPECT_EQ(printed.pages, 1);
    EXPECT_LT(printed.width, printed.height);

    page->DestroyWindow();
    page.reset();
    ASSERT_TRUE(WaitFor([] { return CDlgAFRRColorHis::RunningWorkers() == 0; }));

    ASSERT_TRUE(kase.SaveAndReopen());
    EXPECT_TRUE(episodes->HasKey(stretches[0].first));
    EXPECT_FALSE(episodes->HasKey(stretches[1].first));
    for (int r : sBeats)
        EXPECT_EQ(TypeAt(r), TEMPLATE_N) << r;
    EXPECT_EQ(TypeAt(in100[1400]), TEMPLATE_S);
}

// Recorder excerpts (200 Hz) of a patient with paroxysmal AF and of one with irregular rhythm
// without it (pauses, alternating RR), joined to 40 minutes, beats from the annotations. Columns
// holding AF (at least a tenth of their beats) show the broad band of short irregular intervals:
// on average more than twice as many occupied 30-ms rows from 300 to 779 ms as columns without AF.
TEST(AFRealData, AtrialFibrillationColumnsSpreadOverMoreRows)
{
    reviewkit::UseScreenDpi96();
    reviewkit::ClearStore();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("af-real-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    holtertest::LongTermRecording rec;
    std::vector<holtertest::JoinedPiece> pieces;
    ASSERT_TRUE(holtertest::JoinRecords("af", {"data_92_4", "data_92_12", "data_92_19", "data_35_4", "data_35_6",
                                               "data_35_10"},
                                        int64_t{40} * 60 * 200, false, 1000, folder / "rec_1.DAT", &rec, &pieces, 1));
    SRecordInfo record;
    record.SampleRate = rec.rate;
    record.LeadType = 3;
    record.ADGain = 1000;
    record.TimeLenth = static_cast<int32_t>(rec.frames / rec.rate);
    record.BeginRecordTime = reviewkit::BeginTime();
    record.DataFilePath = (folder / "rec_1.DAT").string();
    reviewkit::OpenForReview(record);

    // Beats with their rhythm (AF or not) from the annotations.
    CHolterMapData<tagDecResult>* store = CHolterDataManager::GetInstance()->GetQrsRst();
    std::vector<std::pair<int, bool>> beats;
    for (const holtertest::JoinedPiece& piece : pieces) {
        bool af = false;
        size_t change = 0;
        for (int64_t r : piece.beats) {
            while (change < piece.rhythm.size() && piece.rhythm[change].first <= r)
                af = piece.rhythm[change++].second;
            beats.emplace_back(static_cast<int>(r), af);
        }
    }
    std::sort(beats.begin(), beats.end());
    int previous = -1;
    for (const auto& [r, af] : beats) {
        tagDecResult beat;
        beat.R = r;
        beat.RR = previous < 0 ? 0 : r - previous;
        beat.TemplateType = TEMPLATE_N;
        store->AddKey(r, beat);
        previous = r;
    }

    reviewtest::MessageLog host;
    host.resize(1200, 300);
    CDlgAFRRColorHis view(&host);
    view.setGeometry(0, 0, 1200, 300);
    view.Create(IDD_AF_RR_COLOR, &host);
    view.StartCalcRRColor(false);
    ASSERT_TRUE(WaitFor([&] { return !view.IsCalculating(); }));
    const RRColorMatrix& matrix = view.Matrix();
    ASSERT_GE(matrix.size(), 8u);

    // Share of AF beats per column (no gaps: column c holds the beats of its five minutes).
    std::map<int, std::pair<int, int>> perColumn;  // column -> AF beats, beats
    const int columnSamples = rec.rate * 300;
    for (const auto& [r, af] : beats) {
        auto& [afBeats, all] = perColumn[r / columnSamples];
        afBeats += af ? 1 : 0;
        ++all;
    }
    double afRows = 0, otherRows = 0;
    int afColumns = 0, otherColumns = 0;
    for (const auto& [column, rows] : matrix) {
        const auto [afBeats, all] = perColumn[column];
        if (all < 100)
            continue;
        // Occupied rows of short intervals, 300 to 779 ms (rows 10 to 25).
        const double rowCount = static_cast<double>(
            std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row.first >= 10 && row.first <= 25; }));
        if (afBeats * 10 >= all) {
            afRows += rowCount;
            ++afColumns;
        } else if (afBeats == 0) {
            otherRows += rowCount;
            ++otherColumns;
        }
    }
    ASSERT_GT(afColumns, 0);
    ASSERT_GT(otherColumns, 0);
    afRows /= afColumns;
    otherRows /= otherColumns;
    RecordProperty("mean_rows_af", std::to_string(afRows));
    RecordProperty("mean_rows_other", std::to_string(otherRows));
    EXPECT_GT(afRows, otherRows * 2) << afColumns << " AF columns, " << otherColumns << " others";
    reviewkit::GrabToPng(&view, "af-colour-histogram-recorder-excerpts");
    reviewkit::CloseCase();
    std::filesystem::remove_all(folder);
}

}  // namespace
