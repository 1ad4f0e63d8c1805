#include <HolterTemplates/DemixWaveDlg.h>

#include <HolterTemplates/OverlayWaveDlg.h>
#include <HolterTemplates/SuperPositionWaveDlg.h>
#include <HolterTemplates/TileWaveDlg.h>

#include <HolterPageParts/DlgDrawRRBarChart.h>
#include <HolterPageParts/LorenzPlotContext.h>
#include <HolterPageParts/LorenzPlotDlg.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterPageParts/SegmentSubPanelDlg.h>
#include <HolterPageParts/TileMessages.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/HostWindow.h>

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>

#include <algorithm>
#include <cmath>

using namespace holter_templates;
using holter_ui::Text;
using platform::ui::MenuItem;

namespace {

constexpr unsigned IDS_TITLE = 18521;
constexpr int kTitleBand = 33;
constexpr int kStripHeight = 110;
constexpr int kHistogramHeight = 114;
constexpr int kLeftColumn = 28;
constexpr int kPanelWidth = 336;
constexpr int kDemixWaveOverlayWidth = 164;
constexpr float kGainStep = 0.5f;
constexpr float kGainMin = 0.5f;
constexpr float kGainMax = 1.5f;
const QString kDemixWaveFace = holterwidgets::ReviewFace();

QString DemixWaveFromStd(const std::string& text) { return QString::fromStdString(text); }
QString DemixWaveShortName(int type)
{
    return DemixWaveFromStd(CConvertString::ConvertTemplateSimpleType(static_cast<ETemplateType>(type)));
}

// The buttons of the dialog: control, caption text (0: a picture only).
struct DialogButton {
    int id;
    unsigned caption;
};
constexpr DialogButton kDemixWaveButtons[] = {
    {IDC_DEMIX_OVERLAY, 19012},   {IDC_DEMIX_APPLY, 19013},     {IDC_DEMIX_APPLY_CLOSE, 1240},
    {IDC_DEMIX_TYPE_MENU, 19025}, {IDC_DEMIX_STRIP_3, 0},       {IDC_DEMIX_STRIP_12, 0},
    {IDC_DEMIX_GAIN_DOWN, 0},     {IDC_DEMIX_GAIN_UP, 0},       {IDC_DEMIX_COLOUR, 0},
};

}  // namespace

CDemixWaveDlg::CDemixWaveDlg(QWidget* parent) : CVelmoraModalBaseDlg(IDD_DEMIX_WAVE, parent)
{
    SCfgAna cfg;
    CEnvSingleton::Instance()->GetCfgAna(cfg);
    m_nLead = static_cast<EWaveType>(cfg.Channel1);
}

CDemixWaveDlg::~CDemixWaveDlg()
{
    DestroyChildren();
    GetLorenzPlotContext().HistogramSelection = false;
}

ITemplateEditEngine& CDemixWaveDlg::Engine() const { return m_pEngine != nullptr ? *m_pEngine : TemplateEditEngine(); }

CVelmoraBTN* CDemixWaveDlg::Button(int id) const { return FindChildById<CVelmoraBTN>(id); }

void CDemixWaveDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    setGeometry(0, 0, area.width(), area.bottom() + 1);
    const int theme = CEnvSingleton::Instance()->GetSoftWareTheme();
    if (theme == 0 || theme == 1)
        SetBackColor(RGB(238, 246, 252));
    m_pKindList = FindChildById<QListWidget>(IDC_DEMIX_HISTOGRAM_KIND);
    if (m_pKindList != nullptr) {
        m_pKindList->clear();
        m_pKindList->addItem(QStringLiteral("N-%1").arg(DemixWaveShortName(m_nTemplateType)));
        if (m_nTemplateType == 1 || m_nTemplateType == 2)
            m_pKindList->addItem(DemixWaveShortName(m_nTemplateType) + QStringLiteral("(%)"));
        m_pKindList->setCurrentRow(0);
        m_pKindList->installEventFilter(this);
        connect(m_pKindList, &QListWidget::currentRowChanged, this, &CDemixWaveDlg::OnHistogramKind);
    }
    CreateChildren();
    SPatientInfo patient;
    CPatientManager::GetPatientInInstance()->GetPatientInfo(patient);
    SetTitle(Text(IDS_TITLE) + DemixWaveFromStd(CConvertString::ConvertTemplateName(m_nTemplateType)) + QStringLiteral("－") +
             DemixWaveFromStd(patient.Name));
    InitButtons();
    SWaveInfo info;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(info);
    if (CVelmoraBTN* twelve = Button(IDC_DEMIX_STRIP_12))
        twelve->setEnabled(info.LeadType != 3);
    if (CVelmoraBTN* down = Button(IDC_DEMIX_GAIN_DOWN))
        down->setEnabled(false);
    m_vecTemplateBeats.clear();
    CHolterDataGetSingleton::GetInstance()->GetTemplateRPos(m_vecTemplateBeats, m_nTemplateType);
    if (CVelmoraBTN* apply = Button(IDC_DEMIX_APPLY))
        apply->setVisible(holter_review::CanEditCase());
    SetStripMode(12);
    GetLorenzPlotContext().HistogramSelection = false;
    LayoutButtons();
}

void CDemixWaveDlg::CreateChildren()
{
    const QRect c = rect();
    const int left = c.left() + 1, top = c.top() + kTitleBand, right = c.left() + c.width() - 1,
              bottom = c.top() + c.height() - 1;

    m_pStrip = new CDlgTemplateClassify(this);
    m_pStrip->m_nTemplateType = m_nTemplateType;
    m_pStrip->SetEngine(m_pEngine);
    m_pStrip->SetMarkStore(&m_marks);
    m_pStrip->ReloadClasses();
    m_pStrip->m_nWaveLead = m_pStrip->m_nCaptionLead = m_nLead;
    m_pStrip->Create(IDD_TEMPLATE_CLASSIFY, this);
    m_pStrip->setGeometry(left, bottom - 150, right - left, kStripHeight);
    m_pStrip->show();
    m_pStrip->GetCurrentClassBeats(m_vecCurrentBeats);

    m_pHistogram = new CDlgDrawRRBarChart(this);
    m_pHistogram->SetHistogramType(CDlgDrawRRBarChart::HISTOGRAM_PLAIN);
    m_pHistogram->SetBarChartSpace(200, 30);
    m_pHistogram->SetDrawBarChartInfoX(0, 2400);
    m_pHistogram->SetIniDataFlag(true, true);
    m_pHistogram->SetTemplateType(0, m_nTemplateType, false);
    m_pHistogram->Create(IDD_RR_BAR_CHART, this);
    m_pHistogram->setGeometry(left, top, std::max(0, right - 146 - left), kHistogramHeight);
    m_pHistogram->show();

    if (m_pKindList != nullptr)
        m_pKindList->setGeometry(right - 143, top, 140, 112);

    int y = top + kHistogramHeight;
    for (int id : {IDC_DEMIX_STRIP_3, IDC_DEMIX_STRIP_12, IDC_DEMIX_GAIN_UP, IDC_DEMIX_GAIN_DOWN, IDC_DEMIX_COLOUR})
        if (CVelmoraBTN* button = Button(id)) {
            button->setGeometry(left, y, kLeftColumn, kLeftColumn);
            y += kLeftColumn;
        }

    FirstThree(m_vecCurrentBeats);
    m_pSegmentPanel = new CSegmentSubPanelDlg(this);
    m_pSegmentPanel->SetBeatList(m_vecStripBeats, false);
    m_pSegmentPanel->m_nColumns = 1;
    m_pSegmentPanel->m_nRows = 3;
    m_pSegmentPanel->m_nTilesPerPage = 3;
    m_pSegmentPanel->m_nDisplayMode = 0;
    m_pSegmentPanel->Create(IDD_SEGMENT_PANEL, this);
    m_pSegmentPanel->setGeometry(left + kLeftColumn, top + kHistogramHeight, kPanelWidth,
                                 std::max(0, m_pStrip->y() - top - kHistogramHeight));
    m_pSegmentPanel->show();
    m_pSegmentPanel->BuildTiles();

    m_pTileView = new CTileWaveDlg(this);
    m_pTileView->m_nLead = m_nLead;
    m_pTileView->m_nTemplateType = m_nTemplateType;
    m_pTileView->SetEngine(m_pEngine);
    m_pTileView->SetMarkStore(&m_marks);
    m_pTileView->Create(IDD_TILE_WAVE, this);
    m_pTileView->setGeometry(left + kLeftColumn + kPanelWidth, top + kHistogramHeight,
                             std::max(0, right - left - kLeftColumn - kPanelWidth),
                             std::max(0, m_pStrip->y() - top - kHistogramHeight));
    m_pTileView->SetBeatPositions(m_vecCurrentBeats);
    m_pTileView->show();
    m_pStrip->SetOwner(this, m_pTileView);
    // The superposition panel waits for the overlay button.
    m_pOverlay = new CSuperPositionWaveDlg(this);
    m_pOverlay->m_nLead = m_nLead;
    m_pOverlay->hide();
    m_nCurrentClass = m_pStrip->CurrentClass();
    m_pTileView->m_nCurrentClass = m_nCurrentClass;
    m_pTileView->setFocus(Qt::OtherFocusReason);
}

void CDemixWaveDlg::DestroyChildren()
{
    delete m_pSegmentPanel;
    m_pSegmentPanel = nullptr;
    delete m_pOverlay;
    m_pOverlay = nullptr;
    delete m_pTileView;
    m_pTileView = nullptr;
    delete m_pStrip;
    m_pStrip = nullptr;
    delete m_pHistogram;
    m_pHistogram = nullptr;
}

void CDemixWaveDlg::InitButtons()
{
    for (const DialogButton& b : kDemixWaveButtons) {
        CVelmoraBTN* button = Button(b.id);
        if (button == nullptr)
            continue;
        button->SetFontSize(10, 600, kDemixWaveFace);
        button->SetBmpFormat(4, 4);
        for (int state = 0; state < 4; ++state)
            button->SetOneBmp(state, QStringLiteral("button_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
        button->SetStyle(2);
        if (b.caption != 0)
            button->SetText(Text(b.caption));
        connect(button, &QAbstractButton::clicked, this, [this, id = b.id] { OnCommand(static_cast<unsigned>(id)); });
    }
    // The pictures of the left column say what they do.
    const std::pair<int, const char*> marks[] = {{IDC_DEMIX_STRIP_3, "3"}, {IDC_DEMIX_STRIP_12, "12"},
                                                 {IDC_DEMIX_GAIN_UP, "+"}, {IDC_DEMIX_GAIN_DOWN, "-"},
                                                 {IDC_DEMIX_COLOUR, "C"}};
    for (const auto& [id, text] : marks)
        if (CVelmoraBTN* button = Button(id))
            button->SetText(QString::fromLatin1(text));
}

void CDemixWaveDlg::SetPressedLook(int id, bool pressed)
{
    CVelmoraBTN* button = Button(id);
    if (button == nullptr)
        return;
    for (int state = 0; state < 4; ++state)
        button->SetOneBmp(state, QStringLiteral("button_%1.bmp").arg(pressed ? 2 : state), VELMORA_BMP_BACKGROUND);
    button->update();
}

void CDemixWaveDlg::showEvent(QShowEvent* event)
{
    CVelmoraModalBaseDlg::showEvent(event);
    // The segment panel lays its tiles out again when it first gets its size: the strip mode
    // is shown once more over that layout.
    if (!m_bShownOnce) {
        m_bShownOnce = true;
        SetStripMode(m_nStripMode);
    }
}

void CDemixWaveDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraModalBaseDlg::resizeEvent(event);
    LayoutButtons();
}

void CDemixWaveDlg::LayoutButtons()
{
    if (Button(IDC_DEMIX_APPLY) == nullptr)
        return;
    const QRect c = rect();
    const int right = c.left() + c.width();
    const int y = c.top() + c.height() - 39;
    int x = right - 121;
    if (CVelmoraBTN* b = Button(IDC_DEMIX_APPLY_CLOSE))
        b->setGeometry(x, y, 100, 36);
    for (int id : {IDC_DEMIX_APPLY, IDC_DEMIX_OVERLAY, IDC_DEMIX_TYPE_MENU}) {
        x -= 20 + 150;
        if (CVelmoraBTN* b = Button(id))
            b->setGeometry(x, y, 150, 36);
    }
}

// ---- beat lists ----

void CDemixWaveDlg::FirstThree(const std::vector<int>& beats)
{
    m_vecStripBeats.assign(beats.begin(), beats.begin() + std::min<size_t>(3, beats.size()));
}

void CDemixWaveDlg::ShowStripBeats(bool refresh)
{
    if (m_pSegmentPanel == nullptr)
        return;
    m_pSegmentPanel->SetBeatList(m_vecStripBeats, false);
    if (m_nStripMode == 3) {
        if (refresh)
            m_pSegmentPanel->SetBeatList(m_vecStripBeats, true);
        return;
    }
    const int position = m_pTileView != nullptr ? m_pTileView->ColumnPosition() : 0;
    const int r = position < static_cast<int>(m_vecStripBeats.size()) ? m_vecStripBeats[static_cast<size_t>(position)] : -1;
    m_pSegmentPanel->ShowSingleBeat(r, true);
}

void CDemixWaveDlg::OnHistogramSelection(const std::vector<int>* beats, intptr_t index)
{
    m_vecCurrentBeats = beats != nullptr ? *beats : std::vector<int>{};
    SLorenzPlotContext& context = GetLorenzPlotContext();
    context.HistogramSelection = true;
    if (index == -1)
        return;
    if (m_pTileView != nullptr)
        m_pTileView->SetBeatPositions(m_vecCurrentBeats);
    FirstThree(m_vecCurrentBeats);
    ShowStripBeats(true);
    SetOverlaySameClass(true);
    GiveOverlayBeats(true);
    if (m_pStrip != nullptr)
        m_pStrip->update();
    context.WholeClass = false;
}

void CDemixWaveDlg::OnClassBeats(const std::vector<int>* beats, int mode)
{
    m_vecStripBeats.clear();
    std::vector<int> list;
    if (beats != nullptr) {
        list = *beats;
        FirstThree(list);
    }
    SLorenzPlotContext& context = GetLorenzPlotContext();
    switch (mode) {
    case 0:
        ShowStripBeats(true);
        if (context.HistogramSelection && m_pStrip != nullptr) {
            m_pStrip->ReloadClasses();
            m_pStrip->update();
        }
        break;
    case 1:
        if (m_pHistogram != nullptr) {
            m_pHistogram->ClearSelectArea();
            m_pHistogram->update();
        }
        if (m_pTileView != nullptr)
            m_pTileView->SetBeatPositions(list);
        ShowStripBeats(true);
        m_vecCurrentBeats = list;
        SetOverlaySameClass(m_bCurrentIsReference);
        GiveOverlayBeats(true);
        context.WholeClass = true;
        context.HistogramSelection = false;
        break;
    case 2:
    case 3: {
        // Beats picked in the overlay or the scatter plot move to the reference class at once.
        if (!holter_review::CanEditCase() || m_pStrip == nullptr)
            break;
        m_pStrip->MoveBeatsToReference(list);
        m_pStrip->GetCurrentClassBeats(m_vecCurrentBeats);
        if (m_pTileView != nullptr)
            m_pTileView->SetBeatPositions(m_vecCurrentBeats);
        FirstThree(m_vecCurrentBeats);
        if (mode == 2) {
            SetOverlaySameClass(m_bCurrentIsReference);
            GiveOverlayBeats(true);
        } else if (OverlayExists()) {
            m_pOverlay->Overlay()->RemoveBeats(list);
        }
        ShowStripBeats(mode == 2);
        break;
    }
    default:
        break;
    }
}

void CDemixWaveDlg::OnStripClasses(int currentClass, int referenceClass)
{
    m_nCurrentClass = currentClass;
    m_bCurrentIsReference = currentClass == referenceClass;
    SetOverlaySameClass(m_bCurrentIsReference);
}

// ---- the superposition panel ----

bool CDemixWaveDlg::OverlayExists() const { return m_pOverlay != nullptr && m_pOverlay->Overlay() != nullptr; }

void CDemixWaveDlg::SetOverlaySameClass(bool same)
{
    if (OverlayExists())
        m_pOverlay->SetSameClass(same);
}

void CDemixWaveDlg::GiveOverlayBeats(bool load)
{
    if (m_pOverlay != nullptr)
        m_pOverlay->SetBeatPositions(m_vecCurrentBeats, load && OverlayExists());
}

void CDemixWaveDlg::ToggleOverlay()
{
    if (m_pOverlay == nullptr || m_pTileView == nullptr)
        return;
    m_bOverlayShown = !m_bOverlayShown;
    const QRect tiles = m_pTileView->geometry();
    const int right = width() - 1;
    if (!m_bOverlayShown) {
        GetLorenzPlotContext().Lead = m_nLead;
        m_pOverlay->DestroyWindow();
        m_pTileView->setGeometry(tiles.left(), tiles.top(), std::max(0, right - tiles.left()), tiles.height());
        m_pTileView->update();
        SetPressedLook(IDC_DEMIX_OVERLAY, false);
        return;
    }
    SetPressedLook(IDC_DEMIX_OVERLAY, true);
    m_pTileView->setGeometry(tiles.left(), tiles.top(), std::max(0, right - kDemixWaveOverlayWidth - tiles.left()), tiles.height());
    m_pTileView->update();
    m_pOverlay->m_nLead = m_nLead;
    m_pOverlay->m_nTemplateType = m_nTemplateType;
    m_pOverlay->m_pDetailWnd = this;
    m_pOverlay->Create(IDD_SUPERPOSITION, this);
    m_pOverlay->setGeometry(right - kDemixWaveOverlayWidth, tiles.top(), kDemixWaveOverlayWidth, tiles.height());
    m_pOverlay->show();
    m_pOverlay->SetBeatPositions(m_vecCurrentBeats, false);
    m_pOverlay->CreateChildren();
    m_pOverlay->SetSameClass(m_bCurrentIsReference);
}

// ---- commits and refreshes ----

void CDemixWaveDlg::ApplyEdits(bool refresh)
{
    if (!holter_review::CanEditCase())
        return;
    // One store: the tile view's, the strip's and the type menu's marks go in one commit.
    m_marks.Commit(Engine());
    if (m_pTileView != nullptr)
        m_pTileView->ResetPosition();
    Engine().SaveQRSToTempFile();
    if (!refresh)
        return;
    if (!GetLorenzPlotContext().HistogramSelection) {
        RefreshViews(true, true);
    } else {
        if (m_pHistogram != nullptr)
            m_pHistogram->ChangeRUpdateWnd();
        if (m_pStrip != nullptr) {
            m_pStrip->ReloadClasses();
            m_pStrip->update();
        }
    }
}

void CDemixWaveDlg::RefreshViews(bool clearMarks, bool reload)
{
    if (m_pStrip != nullptr) {
        m_pStrip->m_nTemplateType = m_nTemplateType;
        if (reload)
            m_pStrip->ReloadClasses();
        m_pStrip->m_nWaveLead = m_pStrip->m_nCaptionLead = m_nLead;
        m_pStrip->LoadClassWaves(-1);
        m_pStrip->update();
        m_pStrip->GetCurrentClassBeats(m_vecCurrentBeats);
    } else {
        m_vecCurrentBeats.clear();
    }
    FirstThree(m_vecCurrentBeats);
    if (m_pTileView != nullptr) {
        m_pTileView->ResetPosition();
        m_pTileView->m_nLead = m_nLead;
        m_pTileView->m_nTemplateType = m_nTemplateType;
        m_pTileView->SetBeatPositions(m_vecCurrentBeats);
    }
    ShowStripBeats(true);
    if (clearMarks)
        m_marks.Clear();
    if (m_pTileView != nullptr)
        m_pTileView->update();
    if (m_pOverlay != nullptr && m_pOverlay->m_nLead != static_cast<int>(m_nLead)) {
        m_pOverlay->m_nLead = m_nLead;
        if (OverlayExists())
            m_pOverlay->Overlay()->m_nLead = m_nLead;
    }
    GiveOverlayBeats(true);
    if (OverlayExists() && m_pOverlay->LorenzPlot() != nullptr) {
        RefreshLorenzPlotData();
        m_pOverlay->LorenzPlot()->LoadPoints();
        m_pOverlay->LorenzPlot()->update();
    }
    if (m_pHistogram != nullptr) {
        m_pHistogram->SetIniDataFlag(true, false);
        m_pHistogram->CalculateStatisticalResult();
        m_pHistogram->update();
    }
}

void CDemixWaveDlg::OnBeatsEdited()
{
    // The review may have changed any beat: the views follow, the tiles keep their place.
    const CTileWaveDlg::SPosition position =
        m_pTileView != nullptr ? m_pTileView->Position() : CTileWaveDlg::SPosition{};
    Engine().SaveQRSToTempFile();
    if (!GetLorenzPlotContext().HistogramSelection) {
        RefreshViews(false, true);
        if (m_pStrip != nullptr) {
            m_pStrip->SetReferenceClass(0);
            OnStripClasses(m_pStrip->CurrentClass(), 0);
            m_pStrip->NotifyCurrentClass();
        }
    } else if (m_pHistogram != nullptr) {
        m_pHistogram->ChangeRUpdateWnd();
    }
    if (m_pTileView != nullptr)
        m_pTileView->RestorePosition(position);
    if (m_pStrip != nullptr)
        m_pStrip->update();
}

void CDemixWaveDlg::CommitAndClose()
{
    ApplyEdits(false);
    Engine().ClearTemplateWaveData();
    OnCancel();
}

void CDemixWaveDlg::OnBnClickedModalExitBtn() { CommitAndClose(); }

bool CDemixWaveDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The keyboard does not change the histogram kind.
    if (watched == m_pKindList && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return true;
    return CVelmoraModalBaseDlg::eventFilter(watched, event);
}

// ---- commands ----

void CDemixWaveDlg::SetStripMode(int mode)
{
    m_nStripMode = mode;
    SetPressedLook(IDC_DEMIX_STRIP_3, mode == 3);
    SetPressedLook(IDC_DEMIX_STRIP_12, mode == 12);
    if (m_pSegmentPanel == nullptr)
        return;
    if (mode == 3) {
        m_pSegmentPanel->ShowBeatGrid();
        return;
    }
    ShowStripBeats(false);
}

void CDemixWaveDlg::StepGain(float step)
{
    if (m_pTileView == nullptr || m_pSegmentPanel == nullptr)
        return;
    const float gain = std::clamp(m_pTileView->Gain() + step, kGainMin, kGainMax);
    m_pTileView->SetGain(gain);
    m_pSegmentPanel->SetWaveGain(gain);
    CVelmoraBTN* down = Button(IDC_DEMIX_GAIN_DOWN);
    CVelmoraBTN* up = Button(IDC_DEMIX_GAIN_UP);
    if (down != nullptr)
        down->setEnabled(std::fabs(gain - kGainMin) > 1e-5f);
    if (up != nullptr)
        up->setEnabled(std::fabs(gain - kGainMax) > 1e-5f);
}

std::vector<MenuItem> CDemixWaveDlg::TypeMenuItems() const { return TemplateTypeMenu(true); }

void CDemixWaveDlg::OpenTypeMenu()
{
    platform::ui::KitMenu menu;
    menu.SetItems(TypeMenuItems());
    const int chosen = menu.TrackPopupMenu(QCursor::pos(), nullptr, platform::ui::TPM_RETURNCMD_FLAG);
    if (chosen > 0)
        OnCommand(static_cast<unsigned>(chosen));
}

void CDemixWaveDlg::OnCommand(unsigned id)
{
    if (const int type = holter_review::RelabelTypeFromCommand(id); type >= 0) {
        if (!holter_review::CanEditCase())
            return;
        m_marks.Relabel(m_vecTemplateBeats, type, m_nTemplateType);
        if (m_pTileView != nullptr)
            m_pTileView->update();
        return;
    }
    switch (id) {
    case 39068:
    case 39069:
        if (!holter_review::CanEditCase())
            return;
        if (id == 39068)
            m_marks.MarkDeleted(m_vecTemplateBeats);
        else
            m_marks.UnmarkDeleted(m_vecTemplateBeats);
        if (m_pTileView != nullptr)
            m_pTileView->update();
        break;
    case IDC_DEMIX_OVERLAY:
        ToggleOverlay();
        break;
    case IDC_DEMIX_APPLY:
        ApplyEdits(true);
        break;
    case IDC_DEMIX_APPLY_CLOSE:
        CommitAndClose();
        break;
    case IDC_DEMIX_TYPE_MENU:
        OpenTypeMenu();
        break;
    case IDC_DEMIX_STRIP_3:
        SetStripMode(3);
        break;
    case IDC_DEMIX_STRIP_12:
        SetStripMode(12);
        break;
    case IDC_DEMIX_GAIN_DOWN:
        StepGain(-kGainStep);
        break;
    case IDC_DEMIX_GAIN_UP:
        StepGain(kGainStep);
        break;
    case IDC_DEMIX_COLOUR:
        if (m_pTileView != nullptr) {
            m_pTileView->SetColouredWaves(!m_pTileView->ColouredWaves());
            SetPressedLook(IDC_DEMIX_COLOUR, m_pTileView->ColouredWaves());
        }
        break;
    default:
        break;
    }
}

void CDemixWaveDlg::OnHistogramKind(int row)
{
    if (m_pHistogram == nullptr || row < 0)
        return;
    m_pHistogram->ClearSelectArea();
    m_pHistogram->SetIniDataFlag(true, true);
    if (row == 0) {
        m_pHistogram->SetBarChartSpace(200, 30);
        m_pHistogram->SetDrawBarChartInfoX(0, 2400);
        m_pHistogram->SetTemplateType(0, m_nTemplateType, false);
    } else {
        m_pHistogram->SetBarChartSpace(5, 5);
        m_pHistogram->SetDrawBarChartInfoX(0, 100);
        m_pHistogram->SetTemplateType(m_nTemplateType, -2, false);
    }
    SetOverlaySameClass(false);
    m_pHistogram->CalculateStatisticalResult();
    GetLorenzPlotContext().HistogramSelection = false;
    m_pHistogram->update();
    RefreshViews(false, false);
}

bool CDemixWaveDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    switch (message) {
    case WM_HOLTER_BEATSET_SELECT:
        OnHistogramSelection(reinterpret_cast<const std::vector<int>*>(wParam), lParam);
        return true;
    case WM_HOLTER_CLASS_BEATS:
        OnClassBeats(reinterpret_cast<const std::vector<int>*>(wParam), static_cast<int>(lParam));
        return true;
    case WM_HOLTER_TILE_LEAD:
        if (m_pStrip != nullptr) {
            m_pStrip->m_nCaptionLead = m_pStrip->m_nWaveLead = static_cast<EWaveType>(lParam);
            m_pStrip->LoadClassWaves(-1);
            m_pStrip->update();
        }
        if (m_pOverlay != nullptr && m_pOverlay->m_nLead != static_cast<int>(lParam)) {
            m_pOverlay->m_nLead = static_cast<int>(lParam);
            if (OverlayExists()) {
                m_pOverlay->Overlay()->m_nLead = static_cast<int>(lParam);
                m_pOverlay->Overlay()->LoadWaves();
            }
        }
        return true;
    case WM_HOLTER_BEATS_EDITED:
        OnBeatsEdited();
        return true;
    case WM_HOLTER_EDIT_MARKS:
        // The strip marked into the dialog's store: the tiles show it.
        if (m_pTileView != nullptr)
            m_pTileView->update();
        return true;
    case WM_HOLTER_LEAD_SELECT:
        if (wParam != 0)
            m_nLead = *reinterpret_cast<const EWaveType*>(wParam);
        if (GetLorenzPlotContext().HistogramSelection) {
            if (m_pTileView != nullptr) {
                m_pTileView->m_nLead = m_nLead;
                m_pTileView->LoadPageStrips();
                m_pTileView->update();
            }
        } else {
            if (m_pHistogram != nullptr)
                m_pHistogram->ClearSelectArea();
            RefreshViews(false, false);
        }
        return true;
    case WM_HOLTER_MATCH_MOVED:
        if (const auto* record = reinterpret_cast<const SMatchMovedRecord*>(wParam);
            record != nullptr && record->Moved != nullptr && m_pStrip != nullptr)
            m_pStrip->MirrorBeatMove(record->Source, record->Target, *record->Moved);
        RefreshViews(false, false);
        return true;
    default:
        return CVelmoraModalBaseDlg::OnWindowMessage(message, wParam, lParam, result);
    }
}
