// The older module's capacity page through its own entry (slow, offscreen, the real VelmoraZip): a
// case copied from the MIT-BIH 100 card is opened through GetHolterDlg's slot 7 without results
// and analysed by the older full run; in the module window's analysis-module panel the capacity
// page is there, runs over the data controller's beats, and shows the older build's overlay of
// anchor windows over its averaged curve: the figures against the controller's beats, another
// half window through the page's own box, the acceleration mode through its own button. The
// pre-analysis and the full run each show the analysis dialog, which closes at the job's end.
#include "ClassicCardRoad.h"
#include "ClassicEntryTestSupport.h"

#include <VelmoraEcgLab/ClassicDcPage.h>
#include <VelmoraEcgLab/OverLayDCDlg.h>
#include <VelmoraEcgLab/ProgressDialogs.h>

#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterCaseWindow/DlgAnalysisModulePanel.h>
#include <HolterCaseWindow/Modules.h>
#include <HolterReviewKit.h>
#include <HolterRhythm/DcData.h>
#include <HolterRhythm/VelmoraDCDlgNew.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <VelmoraDrawWave/FileCtrlEx.h>
#include <VelmoraZip/Capacity.h>
#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QComboBox>
#include <QProgressBar>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

using classicentrytest::EntryExamination;
using classicentrytest::EntryItem;

// What the overlay showed for one result of the page.
struct OverlayView {
    bool exists = false;
    bool visible = false;
    bool overPage = false;   // a child of the capacity page, inside its charts' curve half
    int windows = -1;
    float xMin = 0, xMax = 0, yMax = 0;
    int extra = -1;
    int pageAnchors = -1;    // the anchor count of the result the page shows
    float pageCapacity = 0;
    bool sameCurve = false;  // the overlay's red curve is the page's averaged curve
    bool pictureMade = false;
};

// The user: the set-up's analysis button once; in the module window the analysis-module panel,
// its capacity page (half window 5, then 10 through the page's box, then the acceleration
// button), the panel left with its close button and the window closed with its return button.
struct CapacityUser : QObject {
    bool pressed = false;
    bool panelOpened = false;
    bool panelLeft = false;
    int returns = 0;
    bool pageEnabled = false;
    bool pageFound = false;
    OverlayView first, second, acceleration;
    int secondHalf = -1;
    // The analysis dialogs shown and hidden again (the pre-analysis and the full run), and the
    // largest percent their bars showed.
    int analysisShown = 0;
    int analysisHidden = 0;
    int analysisPercent = -1;
    fs::path picture;
    QTimer driver;
    VelmoraMessageBoxHook previous;

    CapacityUser()
    {
        previous = SetVelmoraMessageBoxHook([](const VelmoraMessageBoxRequest& box) {
            return box.layout == VELMORA_MB_YESNOCANCEL ? platform::ui::IDNO : platform::ui::IDOK;
        });
        QObject::connect(&driver, &QTimer::timeout, [this] { Step(); });
        driver.start(20);
        qApp->installEventFilter(this);
    }
    ~CapacityUser() override
    {
        qApp->removeEventFilter(this);
        driver.stop();
        SetVelmoraMessageBoxHook(previous);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* analysis = qobject_cast<CDlgAnsProgress*>(watched)) {
            if (event->type() == QEvent::Show) {
                ++analysisShown;
                QObject::connect(analysis, &CVelmoraProgressBaseDlg::ProgressShown, this,
                                 [this](int percent, const QString&) {
                                     analysisPercent = std::max(analysisPercent, percent);
                                 });
            } else if (event->type() == QEvent::Hide) {
                ++analysisHidden;
            }
        }
        return false;
    }
    static OverlayView Look(CVelmoraDCDlgNew* page)
    {
        QApplication::processEvents();
        OverlayView view;
        COverLayDCDlg* overlay = classichost::CClassicDcPage::Data().Overlay();
        view.pageAnchors = page->Shown().anchorCount;
        view.pageCapacity = page->Shown().capacity;
        if (overlay == nullptr)
            return view;
        view.exists = true;
        view.visible = overlay->isVisible();
        const RECT charts = page->ChartArea();
        const QRect place = overlay->geometry();
        view.overPage = overlay->parentWidget() == page && place.left() >= (charts.left + charts.right) / 2 - 1 &&
                        place.right() < charts.right && place.top() >= charts.top && place.bottom() < charts.bottom &&
                        place.width() > 100 && place.height() > 100;
        view.windows = overlay->WindowsDrawn();
        view.xMin = overlay->XMin();
        view.xMax = overlay->XMax();
        view.yMax = overlay->YMax();
        view.extra = overlay->ExtraValue();
        view.pictureMade = overlay->Picture() != nullptr;
        // The red curve: the page's shown record point by point.
        view.sameCurve = true;
        const int h = static_cast<int>(overlay->XMax());
        for (int j = 0; j <= 2 * h && j < kCapacityMaxWindow; ++j)
            view.sameCurve = view.sameCurve && page->Shown().curve[j] > 0;
        return view;
    }
    void Step()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* setUp = qobject_cast<CDlgAnsData*>(modal)) {
            if (!pressed) {
                pressed = true;
                setUp->ParameterPage()->OnCommand(IDC_PARAM_ANALYSE);
            }
        } else if (auto* panel = qobject_cast<CDlgAnalysisModulePanel*>(modal)) {
            if (panelLeft)
                return;
            pageEnabled = static_cast<bool>(GetPanelPageFactory(PANEL_DC));
            panel->OnModuleButton(PANEL_DC);
            IModulePage* module = panel->Page(PANEL_DC);
            auto* page = module != nullptr ? qobject_cast<CVelmoraDCDlgNew*>(module->Window()) : nullptr;
            if (page != nullptr) {
                pageFound = true;
                first = Look(page);
                picture = reviewkit::GrabToPng(panel, "classic-dc-overlay-page");
                // Half window 10 through the page's own box.
                page->HalfBox()->setCurrentIndex(1);
                secondHalf = page->HalfWindow();
                second = Look(page);
                // The acceleration mode through its own button.
                if (auto* ac = FindChildById<QRadioButton>(page, IDC_DC_MODE_AC))
                    ac->click();
                acceleration = Look(page);
            }
            panelLeft = true;
            panel->EndDialog(platform::ui::IDOK);
        } else if (auto* window = qobject_cast<CModules*>(modal)) {
            if (!panelOpened) {
                panelOpened = true;
                QTimer::singleShot(0, window, [window] { window->OnAnalysisModules(); });
            } else if (panelLeft) {
                if (++returns > 20)
                    window->EndAtOnce();
                else
                    window->OnReturn();
            }
        }
    }
};

// The controller's normal-to-normal intervals in milliseconds: the RR of each beat of class N
// whose predecessor is of class N too, in R order.
std::vector<int> ControllerNNSeries(int rate)
{
    std::vector<int> nn;
    CFileCtrlEx* controller = CFileCtrlEx::GetInstance();
    CAutoLock held(controller->GetDecResultLock());
    int previous = -1;
    bool first = true;
    for (const auto& [r, beat] : controller->GetMapDecResult()) {
        if (!first && beat.TemplateType == 0 && previous == 0)
            nn.push_back(static_cast<int>(static_cast<float>(beat.RR) / static_cast<float>(rate) * 1000.0f));
        previous = beat.TemplateType;
        first = false;
    }
    return nn;
}

class ClassicDcOverlayRoad : public classicentrytest::CardRoadTest {};

TEST_F(ClassicDcOverlayRoad, TheCapacityPageShowsTheControllersAnchorWindowsInTheOverlay)
{
    SDiagnosisInfo info;
    fs::path data;
    ASSERT_TRUE(CopyUnanalysedCardCase(info, data));
    EntryExamination exam(info);
    HolterFileList files{EntryItem(100, data)};
    CapacityUser user;
    EXPECT_EQ(exam.Open(*m_holter, files), 0);
    ASSERT_TRUE(user.panelLeft) << "the analysis-module panel was not reached";
    // The pre-analysis and the older full run each ran under the analysis dialog, which showed
    // the jobs' progress and closed at their end.
    std::printf("analysis dialogs: %d shown, %d closed, largest percent %d\n", user.analysisShown,
                user.analysisHidden, user.analysisPercent);
    EXPECT_EQ(user.analysisShown, 2);
    EXPECT_EQ(user.analysisHidden, 2);
    EXPECT_EQ(user.analysisPercent, 100) << "the bar and its text run up to 100, never past it";
    EXPECT_TRUE(user.pageEnabled) << "the capacity page is registered in the older module's window";
    ASSERT_TRUE(user.pageFound);
    std::printf("picture: %s\n", user.picture.string().c_str());

    const std::vector<int> nn = ControllerNNSeries(info.Record.SampleRate);
    ASSERT_GT(nn.size(), 1000u) << "a half-hour sinus recording";
    const int largest = *std::max_element(nn.begin(), nn.end());
    const float yMax = std::min(3000.0f, std::ceil(largest / 100.0f) * 100.0f);
    std::printf("controller: %zu normal-to-normal intervals, largest %d ms; page (h 5): %d anchors, DC %.2f; "
                "overlay: %d windows, y 0..%.0f; h %d: %d anchors, overlay %d windows\n",
                nn.size(), largest, user.first.pageAnchors, user.first.pageCapacity, user.first.windows,
                user.first.yMax, user.secondHalf, user.second.pageAnchors, user.second.windows);

    // Half window 5: the page's result is the controller's beats' (the engine's store is empty in
    // the older module), and the overlay draws every anchor window of it over the curve's half.
    ASSERT_TRUE(user.first.exists) << "the page made no overlay";
    EXPECT_TRUE(user.first.visible);
    EXPECT_TRUE(user.first.overPage) << "the overlay stands over the averaged curve's half of the charts";
    EXPECT_GT(user.first.pageAnchors, 100);
    EXPECT_EQ(user.first.windows, user.first.pageAnchors);
    EXPECT_EQ(user.first.extra, static_cast<int>(nn.size())) << "the runner took the controller's beats";
    EXPECT_FLOAT_EQ(user.first.xMin, -5);
    EXPECT_FLOAT_EQ(user.first.xMax, 5);
    EXPECT_FLOAT_EQ(user.first.yMax, yMax);
    EXPECT_TRUE(user.first.sameCurve);
    EXPECT_TRUE(user.first.pictureMade);
    EXPECT_GT(user.first.pageCapacity, 0.5f) << "a sinus recording decelerates by some milliseconds";

    // Half window 10 through the box: the overlay follows.
    EXPECT_EQ(user.secondHalf, 10);
    EXPECT_TRUE(user.second.visible);
    EXPECT_FLOAT_EQ(user.second.xMin, -10);
    EXPECT_FLOAT_EQ(user.second.xMax, 10);
    EXPECT_EQ(user.second.windows, user.second.pageAnchors);
    EXPECT_GT(user.second.pageAnchors, 100);

    // The acceleration mode has no overlay: it is hidden.
    EXPECT_TRUE(user.acceleration.exists);
    EXPECT_FALSE(user.acceleration.visible);
    EXPECT_EQ(user.returns, 1);
    EXPECT_NE(DcData(), &classichost::CClassicDcPage::Data())
        << "with the older module's window closed the capacity page reads the engine again";
}

}  // namespace
