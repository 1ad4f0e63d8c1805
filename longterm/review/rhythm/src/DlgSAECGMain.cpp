/*
 * Hosts the SAECG page: an optional heart-rate trend on top, three result views in a row below it
 * and a lead strip across the bottom. The page attaches itself to the shared CSaecgWorkData and is
 * told by WM_HOLTER_SAECG_DONE to reload its views; picking a minute in the trend sets a new start
 * minute there. OnInitDialog comes first, then CreateSubWnd, and DestroyWindow detaches the page
 * again. A static installer at the end registers the page with the module panel.
 */
#include <HolterRhythm/DlgSAECGMain.h>
#include <HolterRhythm/PagePrintPreview.h>
#include <HolterRhythm/SaecgViews.h>
#include <HolterRhythm/SaecgWorkData.h>

#include <HolterBase/HolterGlobalParam.h>
#include <HolterPageParts/ModulePage.h>
#include <HolterCases/PatientManager.h>
#include <HolterPageParts/DlgHRTrendWave.h>
#include <HolterPageParts/ReviewCharts.h>
#include <HolterReport/PrintFrame.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>

#include <QResizeEvent>

#include <memory>

namespace {

// Layout places the trend 5 pixels down and starts the next row at 120, which is 5 + 110 + 5, so a
// new height here needs a new offset there.
constexpr int kSAECGMainTrendHeight = 110;
constexpr COLORREF kTrendBackground = 0xFAF6F5;

int SAECGMainRecorderType()
{
    SDiagnosisInfo info;
    CPatientManager::GetPatientInInstance()->GetDiagnosisInfo(info);
    return info.Record.DeviceType;
}

}  // namespace

CDlgSAECGMain::CDlgSAECGMain(QWidget* parent) : CVelmoraBaseWnd(IDD_SAECG_PAGE, parent) {}

CDlgSAECGMain::~CDlgSAECGMain()
{
    DestroyWindow();
}

// Prepares the shared data before any view exists. m_nReady is 0 until UpdateWnd has run, and
// during that time OnSelectMinute passes on no new minute.
void CDlgSAECGMain::OnInitDialog()
{
    CSaecgWorkData* data = CSaecgWorkData::Instance();
    data->ReadCase();
    velmora_def::CSizeF perMM;
    CHolterGlobalParamSingleton::GetInstance()->GetSizePerMM(perMM);
    data->SetSizePerMM(perMM.cx, perMM.cy);
    data->AttachPage(platform::ui::MakeWindowPoster(this));
    m_bAttached = true;
    m_nReady = 0;
    data->SetStartMinute(0);
}

// Each view is created only while its pointer is null, so a second call adds no duplicates but
// does lay out and rewind again. Recorder type 2 gets no trend, so the rest of the class has to
// cope with m_pHRTrend being null.
void CDlgSAECGMain::CreateSubWnd()
{
    if (SAECGMainRecorderType() != 2 && m_pHRTrend == nullptr) {
        m_pHRTrend = new CDlgHRTrendWave(IDD_HR_TREND, this);
        m_pHRTrend->IsHasMenu(false);
        m_pHRTrend->SetYRange(0, 240, 60);
        m_pHRTrend->Create(IDD_HR_TREND, this);
        m_pHRTrend->SetBackGroundColor(kTrendBackground);
        m_pHRTrend->InitData();
        m_pHRTrend->show();
    }
    if (m_pModWave == nullptr) {
        m_pModWave = new CDlgModWave;
        m_pModWave->setParent(this);
        m_pModWave->OnInitDialog();
        // setParent hides a widget, so show has to come after it, here and for the views below.
        m_pModWave->show();
    }
    if (m_pMixBeat == nullptr) {
        m_pMixBeat = new CDlgMixBeatWave;
        m_pMixBeat->setParent(this);
        m_pMixBeat->OnInitDialog();
        m_pMixBeat->show();
    }
    if (m_pSpectrum == nullptr) {
        m_pSpectrum = new CDlgSpectrumWave;
        m_pSpectrum->setParent(this);
        m_pSpectrum->OnInitDialog();
        m_pSpectrum->show();
    }
    if (m_pLeadWave == nullptr) {
        m_pLeadWave = new CDlgXYZLeadWave;
        m_pLeadWave->setParent(this);
        m_pLeadWave->show();
    }
    Layout();
    // Unlike the other views, the lead strip is initialised after Layout, when it already has its
    // final geometry.
    m_pLeadWave->OnInitDialog();
    m_pLeadWave->Rewind();
}

// Splits the area below the trend into two halves. For 1200 x 800 with a trend, the upper row
// starts at 120 and is 340 high; its views cover x 5 to 398, 403 to 803 and 808 to 1195. The
// std::max calls keep sizes from going negative in a tiny window.
void CDlgSAECGMain::Layout()
{
    if (m_pModWave == nullptr || m_pMixBeat == nullptr || m_pLeadWave == nullptr)
        return;
    const int L = 0, T = 0, R = width(), B = height();
    int x0 = L + 5, y0 = T + 5;
    if (m_pHRTrend != nullptr) {
        m_pHRTrend->setGeometry(L, T + 5, R - L, kSAECGMainTrendHeight);
        y0 = T + 120;
    }
    const int h = (B - y0) / 2;
    const int w3 = (R - x0) / 3;
    const int w = (R - L) / 3;
    m_pModWave->setGeometry(x0, y0, std::max(w3 - 5, 0), std::max(h, 0));
    m_pMixBeat->setGeometry(x0 + w3, y0, std::max(w, 0), std::max(h, 0));
    if (m_pSpectrum != nullptr) {
        const int left = x0 + w3 + w + 5;
        m_pSpectrum->setGeometry(left, y0, std::max(R - 5 - left, 0), std::max(h, 0));
    }
    // Half the height plus 65 puts the strip 5 pixels below the upper row: at height 800 the row
    // ends at 120 + 340 = 460 and the strip starts at 465. Without a trend the row starts at 5, so
    // the smaller offset is enough.
    const int leadTop = T + (B - T) / 2 + (m_pHRTrend != nullptr ? 65 : 5);
    m_pLeadWave->setGeometry(L, leadTop, R - L, std::max(B - leadTop, 0));
    m_bLaidOut = true;
}

void CDlgSAECGMain::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    // A resize can arrive before CreateSubWnd has made the views.
    if (m_pModWave == nullptr || m_pMixBeat == nullptr || m_pLeadWave == nullptr)
        return;
    Layout();
    m_pLeadWave->Rewind();
}

// Reached both from the done message and from the module panel. Each view loads its results before
// it is asked to repaint, and only at the end does m_nReady allow the next minute to be picked.
void CDlgSAECGMain::UpdateWnd()
{
    if (m_pMixBeat != nullptr) {
        m_pMixBeat->LoadResults();
        m_pMixBeat->ResetDrag();
        m_pMixBeat->update();
    }
    if (m_pModWave != nullptr)
        m_pModWave->Refresh();
    if (m_pSpectrum != nullptr) {
        m_pSpectrum->LoadSpectra();
        m_pSpectrum->update();
    }
    if (m_pLeadWave != nullptr) {
        m_pLeadWave->LoadColumns();
        m_pLeadWave->update();
    }
    m_nReady = 1;
}

void CDlgSAECGMain::DestroyWindow()
{
    for (QWidget* view : std::initializer_list<QWidget*>{m_pModWave, m_pMixBeat, m_pHRTrend, m_pSpectrum, m_pLeadWave})
        delete view;
    // The flag makes the detach happen once, although both the module page and the destructor call
    // DestroyWindow. The views are deleted first, so none is left when the block is emptied.
    if (m_bAttached) {
        // Waits for a running job before the block is emptied.
        CSaecgWorkData::Instance()->DetachPage();
        m_bAttached = false;
    }
}

void CDlgSAECGMain::OnSelectMinute(intptr_t minute)
{
    if (minute == -1)
        return;
    // Clearing the flag before handing over the minute blocks further picks until UpdateWnd sets
    // it again. A pick made meanwhile only rewinds the lead strip.
    if (m_nReady != 0) {
        m_nReady = 0;
        CSaecgWorkData::Instance()->SetStartMinute(static_cast<int>(minute));
    }
    if (m_pLeadWave != nullptr)
        m_pLeadWave->Rewind();
}

// The lead view prints first because it fills in the band that the other three share; without it,
// or with an empty band, they are not printed.
RECT CDlgSAECGMain::PrintPage(platform::ui::DeviceContext* dc, CPrintInfo* info)
{
    RECT band{0, 0, 0, 0};
    if (m_pLeadWave == nullptr)
        return band;
    m_pLeadWave->PrintPage(dc, info, band);
    const int width = band.right - band.left;
    if (width <= 0 || band.bottom <= band.top)
        return band;
    const int third = width / 3;
    if (m_pModWave != nullptr)
        m_pModWave->PrintView(dc, band.left, band.top, band.left + third, band.bottom);
    if (m_pMixBeat != nullptr)
        m_pMixBeat->PrintView(dc, band.left + third, band.top, band.left + 2 * third, band.bottom);
    // The last view runs to band.right and so takes the remainder of the division: a band 1000
    // wide is split into 333, 333 and 334.
    if (m_pSpectrum != nullptr)
        m_pSpectrum->PrintView(dc, RECT{band.left + 2 * third, band.top, band.right, band.bottom});
    return band;
}

bool CDlgSAECGMain::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    switch (message) {
    case WM_HOLTER_SAECG_DONE: UpdateWnd(); return true;
    case holter_review::WM_HOLTER_HRTREND_SELECT: OnSelectMinute(lParam); return true;
    // lParam names the view, 1 for the spectrum and 2 for the mixed beat, and wParam carries the
    // lead. The message counts as handled even if no view takes it.
    case WM_HOLTER_SAECG_LEAD:
        if (lParam == 1 && m_pSpectrum != nullptr)
            m_pSpectrum->SetLead(static_cast<int>(wParam));
        else if (lParam == 2 && m_pMixBeat != nullptr)
            m_pMixBeat->SetLeadSelection(static_cast<int>(wParam));
        return true;
    case WM_HOLTER_PRINT_PREVIEW: OpenPagePrintPreview(this); return true;
    case WM_HOLTER_PRINT_PREPARE:
    case WM_HOLTER_PRINT_PREPAREDC: result = 1; return true;
    // Both parameters carry pointers, so the sender has to keep the device context and the print
    // info alive until the call returns.
    case WM_HOLTER_PRINT_PAGE:
        PrintPage(reinterpret_cast<platform::ui::DeviceContext*>(wParam), reinterpret_cast<CPrintInfo*>(lParam));
        return true;
    default: return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
    }
}

// ---- module 9 of the analysis-module panel ----

namespace {

// Adapts the page to the panel's interface. The page also has a Qt parent that may delete it
// first; the QPointer then turns null, which is why each method tests it and the destructor does
// not delete twice.
class SaecgModulePage final : public IModulePage {
public:
    explicit SaecgModulePage(QWidget* parent) : m_page(new CDlgSAECGMain(parent)) { m_page->OnInitDialog(); }
    ~SaecgModulePage() override
    {
        if (m_page != nullptr) {
            m_page->DestroyWindow();
            delete m_page.data();
        }
    }
    QWidget* Window() override { return m_page; }
    void SetUp() override
    {
        if (m_page != nullptr)
            m_page->CreateSubWnd();
    }
    void UpdateWnd() override
    {
        if (m_page != nullptr)
            m_page->UpdateWnd();
    }

private:
    QPointer<CDlgSAECGMain> m_page;
};

// Registers the factory during static initialisation and replaces it with an empty one at exit.
// Each call of the factory builds a new page, owned by the returned unique_ptr.
struct SaecgPageInstaller {
    SaecgPageInstaller()
    {
        SetPanelPageFactory(PANEL_SAECG, [](QWidget* parent) { return std::make_unique<SaecgModulePage>(parent); });
    }
    ~SaecgPageInstaller() { SetPanelPageFactory(PANEL_SAECG, {}); }
} g_saecgPageInstaller;

}  // namespace
