/*
 * Shows the beats of one lead either as a paged list of rows or as a superposition of traces. Both
 * modes start from m_vecBeats, the R positions, and LoadWaves turns them into samples and a title
 * for the painting code. In superposition a mouse band picks beats by their samples, reports them
 * to the parent and takes them out of the list, the wave maps and the picture. The list and
 * m_nFirstShown must be right before LoadWaves runs, and waves, baselines and point colours have
 * to change together.
 */
#include <HolterTemplates/OverlayWaveDlg.h>

#include <HolterTemplates/OverlayWaveSettingDlg.h>

#include <HolterPageParts/BeatStrips.h>
#include <HolterPageParts/LorenzPlotContext.h>
#include <HolterPageParts/LorenzPlotDlg.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterPageParts/TileMessages.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <numeric>
#include <set>

using holter_templates::WM_HOLTER_CLASS_BEATS;
using holter_templates::WM_HOLTER_LEAD_CHANGED;
using holter_review::WM_HOLTER_CUR_BEAT;

namespace {

constexpr COLORREF kRowPen = RGB(140, 140, 140);
constexpr COLORREF kSelectedPen = RGB(255, 140, 0);
constexpr COLORREF kLinePen = RGB(0, 255, 0);
constexpr COLORREF kBandPen = RGB(0, 0, 255);
constexpr float kOverlayWavePreR = 0.3f;  // R at 30 % of every read window
constexpr int kOverlayWaveScrollWidth = 16;

QColor OverlayWaveColour(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// How a list is paged: 0 to count - page when it is longer than a page, else nothing.
int ListRange(int count, int page) { return count > page ? count - page : 0; }

}  // namespace

COverlayWaveDlg::COverlayWaveDlg(QWidget* parent) : CTemplateBaseDlg(IDD_OVERLAY_WAVE)
{
    if (parent != nullptr)
        setParent(parent);
    CPatientManager::GetPatientInInstance()->GetWaveInfo(m_waveInfo);
    // Gain and speed of the case are replaced by the view's own starting values, which
    // LoadShowSetting passes on in list mode.
    m_waveInfo.GainFactor = 1.0f;
    m_waveInfo.PaperSpeed = 25.0f;
    SCfgAna cfg;
    CEnvSingleton::Instance()->GetCfgAna(cfg);
    m_nLead = cfg.Channel1;
    m_pTitle = platform::ui::FindChildById<QLabel>(this, IDC_OVERLAY_TITLE);
    m_pCaption = platform::ui::FindChildById<CVelmoraBTN>(this, IDC_OVERLAY_CAPTION);
    m_pDrawMode = platform::ui::FindChildById<CVelmoraBTN>(this, IDC_OVERLAY_DRAW_MODE);
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release.
    if (m_pTitle != nullptr)
        m_pTitle->installEventFilter(this);
    if (m_pDrawMode != nullptr)
        connect(m_pDrawMode, &QAbstractButton::clicked, this, [this] { OnCommand(IDC_OVERLAY_DRAW_MODE); });
    m_pScroll = new QScrollBar(Qt::Vertical, this);
    m_pScroll->setRange(0, 0);
    // actionTriggered reports user actions, so setting the range or value from code does not come
    // back as scrolling. At that moment sliderPosition already holds the new place while value may
    // still be the old one.
    connect(m_pScroll, &QAbstractSlider::actionTriggered, this,
            [this](int action) { OnVScroll(action, m_pScroll->sliderPosition()); });
    setMouseTracking(true);
}

COverlayWaveDlg::~COverlayWaveDlg() = default;

// Runs the whole initialisation at once. The list mode and the owner type must be set beforehand,
// because OnInitDialog chooses settings, scroll range and waves by them.
bool COverlayWaveDlg::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

// ---- settings and initialisation ----

void COverlayWaveDlg::LoadShowSetting()
{
    // The current values go in first, so a field the loader leaves untouched keeps what it had.
    SOverlayShowSetting setting;
    setting.BeatsPerPage = m_nBeatsPerPage;
    setting.Gain = m_waveInfo.GainFactor;
    setting.Speed = m_waveInfo.PaperSpeed;
    setting.TimeLength = m_nTimeLength;
    LoadOverlayShowSetting(setting);
    // At least one beat per page, as the paging code divides by this number.
    m_nBeatsPerPage = std::max(1, setting.BeatsPerPage);
    m_waveInfo.GainFactor = setting.Gain;
    m_waveInfo.PaperSpeed = setting.Speed;
    m_nTimeLength = setting.TimeLength;
}

void COverlayWaveDlg::OnInitDialog()
{
    const int count = static_cast<int>(m_vecBeats.size());
    m_nBeatsPerPage = std::max(1, m_nBeatsPerPage);
    if (m_bListMode) {
        LoadShowSetting();
        SetScrollRange(ListRange(count, m_nBeatsPerPage));
        if (m_pDrawMode != nullptr)
            m_pDrawMode->hide();
    } else {
        // Here the bar counts pages, not beats: 100 beats at 30 per page give a maximum of 3,
        // pages 0 to 3.
        SetScrollRange(count > m_nBeatsPerPage ? count / m_nBeatsPerPage : 0);
        // Must come before LoadWaves below, because LoadSuperposition gathers no waves while
        // m_pOverlay is null.
        LoadTemplateOverlay();
        m_waveInfo.GainFactor = 0.5f;
        if (m_pTitle != nullptr)
            m_pTitle->hide();
    }
    if (m_pCaption != nullptr) {
        m_pCaption->SetStyle(2);
        m_pCaption->SetBmpFormat(4, 4);
        for (int state = 0; state < 4; ++state)
            m_pCaption->SetOneBmp(state, QStringLiteral("Button_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
        // Hosted by the template page the caption serves as the title bar.
        m_pCaption->setVisible(m_bHostedByTemplatePage);
        m_pCaption->setEnabled(false);
    }
    if (m_pDrawMode != nullptr) {
        m_pDrawMode->SetFontSize(9, 400, holterwidgets::ReviewFace());
        m_pDrawMode->SetStyle(4);
        m_pDrawMode->SetBmpFormat(4, 4);
        for (int state = 0; state < 4; ++state) {
            m_pDrawMode->SetOneBmp(state, QStringLiteral("button_line_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
            m_pDrawMode->SetOneBmp(state, QStringLiteral("point_%1.bmp").arg(state), VELMORA_BMP_ICON);
        }
        m_pDrawMode->SetText(holter_ui::Text(19005));
        m_pDrawMode->hide();
    }
    // The order matters: controls and scale first, then the waves, which depend on the width.
    // m_bSized is set last, so a resize arriving earlier neither rescales the toggle nor renders
    // the picture.
    LayoutControls();
    UpdateScale();
    LoadWaves();
    m_bSized = true;
    m_initialSize = size();
}

// Derives the horizontal scale from the window size and the time length. At 256 Hz, 1500 ms are
// 384 samples; over 768 pixels that is 0.5 samples per pixel. LoadWaves and resizeEvent both call
// it, so a changed width is taken up either way.
void COverlayWaveDlg::UpdateScale()
{
    m_nClientWidth = std::max(0, width() - kOverlayWaveScrollWidth);
    m_nSamplesPerWindow = static_cast<int>(m_waveInfo.SampleRate * m_nTimeLength / 1000.0 + 0.5);
    m_fSamplesPerPixel =
        m_nClientWidth > 0 ? static_cast<float>(m_nSamplesPerWindow) / static_cast<float>(m_nClientWidth) : 0.0f;
    // At zero width the painter keeps its previous scale instead of receiving a zero.
    if (m_fSamplesPerPixel > 0.0f)
        m_painter.SetFloatSampleRate(m_fSamplesPerPixel);
}

// ---- the beat list ----

int COverlayWaveDlg::ScrollMax() const { return m_pScroll != nullptr ? m_pScroll->maximum() : 0; }

int COverlayWaveDlg::ThumbPosition() const { return m_pScroll != nullptr ? m_pScroll->value() : 0; }

// Narrowing the range can pull the bar's value down, while m_nFirstShown stays as it is.
void COverlayWaveDlg::SetScrollRange(int maximum)
{
    if (m_pScroll != nullptr)
        m_pScroll->setRange(0, std::max(0, maximum));
}

void COverlayWaveDlg::SetThumb(int position)
{
    if (m_pScroll != nullptr) {
        const QSignalBlocker quiet(m_pScroll);
        m_pScroll->setValue(position);
    }
}

// Replaces the list and goes back to its start. In list mode only the scroll range follows and the
// load flag has no effect, so the caller has to call LoadWaves itself.
void COverlayWaveDlg::SetBeatList(const std::vector<int>& rPositions, bool load)
{
    m_vecBeats = rPositions;
    m_nFirstShown = 0;
    const int count = static_cast<int>(m_vecBeats.size());
    if (m_bListMode) {
        SetScrollRange(ListRange(count, m_nBeatsPerPage));
        return;
    }
    m_bLoading = false;
    // Superposition: one page holds the whole list.
    m_nBeatsPerPage = std::max(1, count);
    SetThumb(0);
    SetScrollRange(m_nBeatsPerPage < count ? count / m_nBeatsPerPage : 0);
    if (load)
        LoadWaves();
}

// Replaces the list with all positions returned for the template type of the selected beat and
// opens the page that holds this beat. If the selected beat has no result, nothing changes.
void COverlayWaveDlg::ShowBeatTemplate()
{
    tagDecResult* beat = CHolterDataGetSingleton::GetInstance()->GetDecResult(m_nSelectedBeat);
    if (beat == nullptr)
        return;
    std::vector<int> positions;
    CHolterDataGetSingleton::GetInstance()->GetTemplateRPos(positions, static_cast<ETemplateType>(beat->TemplateType));
    m_vecBeats = std::move(positions);
    const int count = static_cast<int>(m_vecBeats.size());
    SetScrollRange(ListRange(count, m_nBeatsPerPage));
    const auto at = std::find(m_vecBeats.begin(), m_vecBeats.end(), m_nSelectedBeat);
    if (at != m_vecBeats.end()) {
        const int p = static_cast<int>(at - m_vecBeats.begin());
        // Rounds down to the start of a page: index 37 at 10 beats per page gives 30.
        m_nFirstShown = p - p % m_nBeatsPerPage;
        SetThumb(m_nFirstShown);
    }
    LoadWaves();
}

// Superposition returns to the first page, because a page number stands for other beats once the
// page size differs. List mode keeps its first row and scroll range and just reads the waves
// again.
void COverlayWaveDlg::ApplyBeatsPerPage()
{
    m_nBeatsPerPage = std::max(1, m_nBeatsPerPage);
    if (!m_bListMode) {
        const int count = static_cast<int>(m_vecBeats.size());
        m_nFirstShown = 0;
        SetScrollRange(m_nBeatsPerPage < count ? count / m_nBeatsPerPage : 0);
        SetThumb(0);
    }
    LoadWaves();
}

// Takes beats out at the request of other code and passes on what is left. EraseSelectedBeats
// handles waves and picture but not m_vecBeats, which is why the list is trimmed here.
void COverlayWaveDlg::RemoveBeats(const std::vector<int>& rPositions)
{
    EraseSelectedBeats(rPositions);
    const std::set<int> gone(rPositions.begin(), rPositions.end());
    std::erase_if(m_vecBeats, [&gone](int r) { return gone.count(r) != 0; });
    // A sorted copy, so the order of the view's own list is not disturbed. Its address travels in
    // the message, which therefore has to be sent and not posted: a posted one would be read after
    // the vector is gone.
    std::vector<int> remaining = m_vecBeats;
    std::sort(remaining.begin(), remaining.end());
    if (QWidget* owner = GetLorenzPlotContext().LorenzOwner.data())
        platform::ui::SendWindowMessage(owner, WM_HOLTER_LORENZ_BEATS, 0, reinterpret_cast<intptr_t>(&remaining));
}

// ---- loading ----

void COverlayWaveDlg::LoadWaves()
{
    // The width as it stands now (a hidden window hears of its size only when shown).
    UpdateScale();
    // Each branch replaces the wave data of its own mode and sets the title.
    if (m_bListMode)
        LoadListWaves();
    else
        LoadSuperposition();
    update();
}

void COverlayWaveDlg::LoadListWaves()
{
    const int count = static_cast<int>(m_vecBeats.size());
    // The title counts from one: with first row 20, 10 per page and 25 beats it reads "21-25".
    const int last = std::min(count, m_nFirstShown + m_nBeatsPerPage);
    SetTitle(last < 1 ? QStringLiteral("0-0 ") + LeadName()
                      : QStringLiteral("%1-%2 ").arg(m_nFirstShown + 1).arg(last) + LeadName());
    // Emptied before the checks below, so that an early return leaves no rows of the previous page
    // on screen.
    m_vecPageWaves.clear();
    std::vector<int> page;
    for (int i = m_nFirstShown; i < m_nFirstShown + m_nBeatsPerPage && i < static_cast<int>(m_vecBeats.size()); ++i)
        if (i >= 0)
            page.push_back(m_vecBeats[static_cast<size_t>(i)]);
    // Pixels per millimetre turn the row width into time: 1000 px at 4 px/mm are 250 mm, and at 25
    // mm/s that is 10000 ms. The check below keeps zero out of both divisions.
    velmora_def::CSizeF perMm;
    CHolterGlobalParamSingleton::GetInstance()->GetSizePerMM(perMm);
    if (page.empty() || m_nClientWidth <= 0 || perMm.cx <= 0.0 || m_waveInfo.PaperSpeed <= 0.0f)
        return;
    // The width at the display speed.
    const int windowMs = static_cast<int>(m_nClientWidth / perMm.cx * 1000.0 / m_waveInfo.PaperSpeed);
    holter_templates::ReadBeatStrips(m_vecPageWaves, m_waveInfo, static_cast<EWaveType>(m_nLead), page, windowMs,
                                     m_nClientWidth, static_cast<double>(m_waveInfo.GainFactor), kOverlayWavePreR);
}

// Has the engine load the waves of the owner's template type and keeps a pointer to the resulting
// maps, not a copy. If the type has no beats, m_pOverlay and m_nOverlayMaps stay as they were.
void COverlayWaveDlg::LoadTemplateOverlay()
{
    std::vector<int> positions;
    CHolterDataGetSingleton::GetInstance()->GetTemplateRPos(positions, static_cast<ETemplateType>(m_nOwnerType));
    if (positions.empty())
        return;
    // While this is set, paintEvent stops after the black background and does not touch the data
    // being loaded.
    m_bLoading = true;
    CHolterAnalyseManager::GetInstance()->LoadTemplateWaveData(static_cast<EWaveType>(m_nLead), kBeatSamples,
                                                               positions);
    m_pOverlay = CHolterDataGetSingleton::GetInstance()->GetTemplateOverlayWaveData();
    m_nOverlayMaps = 0;
    // Counts the filled maps at the front of the array. The first empty one ends the count, so
    // FindOverlayWave does not look at anything behind it.
    if (m_pOverlay != nullptr)
        while (m_nOverlayMaps < kHolterOverlayMaps && !m_pOverlay[m_nOverlayMaps].empty())
            ++m_nOverlayMaps;
    m_bLoading = false;
    update();
}

// Copies the samples of one beat out of the engine's maps. A map whose first and last keys do not
// enclose the position is passed over without a search: keys 1000 to 5000 rule out 7000.
bool COverlayWaveDlg::FindOverlayWave(int r, std::vector<short>& out) const
{
    for (int i = 0; i < m_nOverlayMaps; ++i) {
        const HolterOverlayMap& part = m_pOverlay[i];
        if (part.empty() || r < part.begin()->first || r > part.rbegin()->first)
            continue;
        const auto found = part.find(r);
        if (found != part.end()) {
            out.assign(found->second.begin(), found->second.end());
            return true;
        }
    }
    return false;
}

// Collects the samples of the whole list, not just of a page, then derives baselines and colours
// and draws the picture. Without an overlay the maps remain empty and the picture shows just the
// title on black.
void COverlayWaveDlg::LoadSuperposition()
{
    m_mapBeatWaves.clear();
    m_mapBaselines.clear();
    m_colours = SOverlayPointColours{};
    if (m_pOverlay != nullptr) {
        std::vector<int> missing;
        for (const int r : m_vecBeats) {
            std::vector<short> samples;
            if (FindOverlayWave(r, samples)) {
                m_mapBeatWaves[r] = std::move(samples);
                m_bReadOneByOne = false;
            } else {
                missing.push_back(r);
            }
        }
        // Beats the engine's overlay does not hold are read from the recording, in one pass.
        if (!missing.empty()) {
            HolterOverlayMap read;
            CHolterDataGetSingleton::GetInstance()->ReadMultiWaveData(read, static_cast<EWaveType>(m_nLead), missing,
                                                                      kBeatSamples, nullptr, nullptr, kOverlayWavePreR);
            for (auto& [r, samples] : read)
                m_mapBeatWaves[r] = std::move(samples);
            // Set after the loop, so the flag ends up true as soon as one beat was missing, even
            // if others were found.
            m_bReadOneByOne = true;
        }
    }
    if (!m_mapBeatWaves.empty()) {
        // The baselines come first because the colours are calculated from amplitudes above them.
        // Colours are worked out in point mode alone, so ToggleDrawMode has to load again after a
        // switch.
        CalcBaselines();
        if (m_bPointMode)
            CalcPointColours();
    }
    RenderSuperposition();
}

// Uses each beat's mean sample as its baseline, cut to a whole number: 10, 11, 12 and 14 add up to
// 47 and give 11. The 64-bit start value makes the sum run in 64 bits, and a mean of shorts fits a
// short again.
void COverlayWaveDlg::CalcBaselines()
{
    m_mapBaselines.clear();
    for (const auto& [r, samples] : m_mapBeatWaves) {
        // Skipping empty beats avoids a division by zero. They get no baseline, and the lookups in
        // this view then take zero.
        if (samples.empty())
            continue;
        const int64_t sum = std::accumulate(samples.begin(), samples.end(), int64_t{0});
        m_mapBaselines[r] = static_cast<short>(sum / static_cast<int64_t>(samples.size()));
    }
}

// Lays the maps out as two vectors in the same order, so that entry i of the baselines belongs to
// beat i.
void COverlayWaveDlg::CalcPointColours()
{
    std::vector<std::vector<short>> beats;
    std::vector<short> baselines;
    beats.reserve(m_mapBeatWaves.size());
    baselines.reserve(m_mapBeatWaves.size());
    for (const auto& [r, samples] : m_mapBeatWaves) {
        beats.push_back(samples);
        const auto base = m_mapBaselines.find(r);
        baselines.push_back(base != m_mapBaselines.end() ? base->second : short{0});
    }
    // The leading colons reach the free function; without them the name would find this member,
    // which takes no arguments.
    m_colours = ::CalcPointColours(beats, baselines);
}

// ---- painting ----

int COverlayWaveDlg::Middle() const { return (kTitleHeight + height()) / 2; }

// 600 px below the title at 10 beats per page make rows of 60 px. The lower limit of one pixel
// protects the division in mousePressEvent when the window is very small.
int COverlayWaveDlg::RowHeight() const { return std::max(1, (height() - kTitleHeight) / std::max(1, m_nBeatsPerPage)); }

QString COverlayWaveDlg::LeadName() const
{
    return QString::fromStdString(CConvertString::ConvertWaveType(static_cast<EWaveType>(m_nLead), m_waveInfo.LeadType));
}

// The text is also kept in m_strTitle, because the superposition paints it into its picture.
void COverlayWaveDlg::SetTitle(const QString& title)
{
    m_strTitle = title;
    if (m_pTitle != nullptr)
        m_pTitle->setText(title);
    if (m_pCaption != nullptr)
        m_pCaption->SetText(title);
}

// Called after the waves are drawn, so the bar covers traces that reach up into the title strip.
void COverlayWaveDlg::DrawTitle(QImage& image, const QString& title) const
{
    QPainter painter(&image);
    painter.fillRect(0, 0, image.width(), kTitleHeight, Qt::black);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, image.width(), kTitleHeight), Qt::AlignCenter, title);
}

// Builds m_picture anew from the wave maps. EraseSelectedBeats later changes this same picture in
// place, and paintEvent reuses it while a band is being dragged.
void COverlayWaveDlg::RenderSuperposition()
{
    const int w = std::max(1, m_nClientWidth);
    const int h = std::max(1, height());
    m_picture = QImage(w, h, QImage::Format_RGB32);
    m_picture.fill(Qt::black);
    const int count = static_cast<int>(m_vecBeats.size());
    const int shown = std::min(count, m_nFirstShown + m_nBeatsPerPage);
    SetTitle(QStringLiteral("%1 ").arg(shown < 1 ? 0 : shown) + LeadName());
    if (count == 0)
        SetScrollRange(0);
    m_painter.SetBound(RECT{0, 0, w, h});
    {
        // The inner block ends the device context before DrawTitle opens its own painter on the
        // same picture.
        platform::ui::DeviceContext dc(&m_picture);
        // Lines are drawn from raw samples, so the painter gets the baselines too. The point
        // colours are already keyed by amplitude above the baseline and need none.
        if (!m_bPointMode) {
            dc.SelectPen(platform::ui::LogPen{platform::ui::PS_SOLID, 1, kLinePen});
            m_painter.NewNewDrawLineWave(&dc, m_mapBeatWaves, count, m_mapBaselines, Middle());
        } else if (count > 0 && !m_mapBeatWaves.empty()) {
            // Every column of the beats (not only as many as a page holds beats).
            const int columns = static_cast<int>(m_mapBeatWaves.begin()->second.size());
            m_painter.NewNewDrawPoint(&dc, m_colours.Colours, columns, Middle());
        }
    }
    DrawTitle(m_picture, m_strTitle);
}

// Draws the strips read by LoadListWaves, where strip i stands for beat m_nFirstShown + i. It
// relies on one strip per beat in page order; an empty strip leaves its row blank, and the rows
// below do not move up.
void COverlayWaveDlg::RenderList(QImage& image)
{
    image.fill(Qt::white);
    const int count = static_cast<int>(m_vecBeats.size());
    const int rowHeight = RowHeight();
    platform::ui::DeviceContext dc(&image);
    for (size_t i = 0; i < m_vecPageWaves.size(); ++i) {
        const SWaveData& wave = m_vecPageWaves[i];
        if (wave.empty())
            continue;
        const int top = kTitleHeight + static_cast<int>(i) * rowHeight;
        // -1 stands for a strip whose beat is no longer in the list.
        const int r = m_nFirstShown + static_cast<int>(i) < count ? m_vecBeats[static_cast<size_t>(m_nFirstShown) + i] : -1;
        const bool selected = r == m_nSelectedBeat;
        // Each row gets its own bounds, so the painter places the wave within that row.
        m_painter.SetBound(RECT{0, top, m_nClientWidth, top + rowHeight});
        // The painter centres the row on the beat's mean value.
        m_painter.SetWaveData(wave, 0);
        dc.SelectPen(platform::ui::LogPen{platform::ui::PS_SOLID, selected ? 2 : 1, selected ? kSelectedPen : kRowPen});
        m_painter.DrawWave(&dc, true);
    }
}

// The list is drawn afresh on each paint. The superposition is too, except during a band drag,
// when the finished picture is reused and just the band changes.
void COverlayWaveDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_bListMode) {
        QImage image(std::max(1, m_nClientWidth), std::max(1, height()), QImage::Format_RGB32);
        RenderList(image);
        painter.drawImage(0, 0, image);
        return;
    }
    painter.fillRect(rect(), Qt::black);
    if (m_bLoading)
        return;
    if (!m_bBand)
        RenderSuperposition();
    painter.drawImage(0, 0, m_picture);
    // The band goes on the widget and not into m_picture, so it leaves no trace when it moves.
    // Normalising allows for a drag up or to the left.
    if (m_bBand && !m_bBandEvaluationOff) {
        painter.setPen(QPen(OverlayWaveColour(kBandPen), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(m_bandStart, m_bandEnd).normalized());
    }
}

// ---- band and rows ----

bool COverlayWaveDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the title static is its command.
    if (watched == m_pTitle && event->type() == QEvent::MouseButtonRelease) {
        OnCommand(IDC_OVERLAY_TITLE);
        return true;
    }
    return CTemplateBaseDlg::eventFilter(watched, event);
}

bool COverlayWaveDlg::MayEdit() const { return holter_review::CanEditCase(); }

bool COverlayWaveDlg::event(QEvent* e)
{
    // Without the edit right mouse moves, presses and releases never reach the view; while the
    // detail dialog's beats come from histogram bins no press does.
    switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // Returning true marks the event as handled, so it neither reaches the mouse handlers
        // below nor climbs to the parent.
        if (!MayEdit())
            return true;
        break;
    case QEvent::MouseButtonPress:
        if (!MayEdit() || GetLorenzPlotContext().HistogramSelection)
            return true;
        break;
    default:
        break;
    }
    return CTemplateBaseDlg::event(e);
}

// In list mode a click selects the row under it and tells the parent; in superposition it starts a
// band.
void COverlayWaveDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus();
    const QPoint p = event->position().toPoint();
    if (m_bListMode) {
        // With m_nFirstShown 20 and rows of 60 px, a click 130 px below the title gives 130 / 60 +
        // 20 = 22.
        const int row = (p.y() - kTitleHeight) / RowHeight() + m_nFirstShown;
        // The title needs its own test: integer division cuts a small negative offset to 0, so a
        // click there would otherwise pick the first row.
        if (p.y() < kTitleHeight || row < 0 || row >= static_cast<int>(m_vecBeats.size()))
            return;
        m_nSelectedBeat = m_vecBeats[static_cast<size_t>(row)];
        // The R position travels by value, so posting is fine and no data has to outlive this
        // call.
        platform::ui::PostWindowMessage(parentWidget(), WM_HOLTER_CUR_BEAT, static_cast<uintptr_t>(m_nSelectedBeat), 2);
        update();
        return;
    }
    // Both corners start at the press, so a click without movement has no extent and EndBand
    // selects nothing.
    m_bandStart = p;
    m_bandEnd = p;
    m_bBand = true;
}

void COverlayWaveDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bListMode || !m_bBand)
        return;
    m_bandEnd = event->position().toPoint();
    update();
}

void COverlayWaveDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bListMode || !m_bBand || event->button() != Qt::LeftButton)
        return;
    m_bandEnd = event->position().toPoint();
    EndBand(false);
}

// Leaving the window closes the band at the corner of the last mouse move.
void COverlayWaveDlg::leaveEvent(QEvent* event)
{
    CTemplateBaseDlg::leaveEvent(event);
    if (!m_bListMode && m_bBand)
        EndBand(true);
}

// Finishes a band after a release or on leaving the window: it selects the beats, reports them to
// the parent, then erases them. On release it drops the band unused while the context holds a
// histogram selection.
void COverlayWaveDlg::EndBand(bool leaving)
{
    m_bBand = false;
    if (!leaving && GetLorenzPlotContext().HistogramSelection) {
        update();
        return;
    }
    // Both directions must differ, because a band without width or height covers no area.
    const bool moved = m_bandStart.x() != m_bandEnd.x() && m_bandStart.y() != m_bandEnd.y();
    if (m_bBandEvaluationOff || !moved) {
        update();
        return;
    }
    // Fills m_vecLastSelection and already removes those beats from m_vecBeats. Their waves stay
    // until EraseSelectedBeats below, which needs them to wipe the picture.
    SelectBeatsInBand();
    // Leaving the window the owner hears of the band even when it took nothing.
    if (!m_vecLastSelection.empty() || leaving) {
        // The receiver gets the address of a copy, so whatever it does to the vector leaves
        // m_vecLastSelection whole for the erase that follows.
        std::vector<int> selection = m_vecLastSelection;
        platform::ui::SendWindowMessage(parentWidget(), WM_HOLTER_CLASS_BEATS, reinterpret_cast<uintptr_t>(&selection),
                                        2);
        if (!m_vecLastSelection.empty())
            EraseSelectedBeats(m_vecLastSelection);
    }
    update();
}

void COverlayWaveDlg::SelectBeatsInBand()
{
    m_vecLastSelection.clear();
    // Baselines are needed to turn the band's height into amplitudes.
    if (m_mapBeatWaves.empty() || m_mapBaselines.empty())
        return;
    // The picture draws one pixel per sample from the left edge and every beat of the list, so
    // the band takes exactly the beats drawn under it.
    m_vecLastSelection = SelectBeatsInRect(m_mapBeatWaves, m_mapBaselines, 0, Middle(), m_bandStart.x(),
                                           m_bandStart.y(), m_bandEnd.x(), m_bandEnd.y());
    if (m_vecLastSelection.empty())
        return;
    const std::set<int> taken(m_vecLastSelection.begin(), m_vecLastSelection.end());
    std::erase_if(m_vecBeats, [&taken](int r) { return taken.count(r) != 0; });
    const int count = static_cast<int>(m_vecBeats.size());
    // If the page now starts at or behind the last beat, the view steps back one page. With first
    // beat 30 and 10 per page, 31 remaining beats lead to 20, while 32 leave it at 30.
    if (m_nFirstShown + 1 >= count)
        m_nFirstShown = std::max(0, m_nFirstShown - m_nBeatsPerPage);
    // The maximum is the number of the last page: 31 beats at 10 per page give 3, 30 beats give 2.
    SetScrollRange(count > 0 ? (count - 1) / std::max(1, m_nBeatsPerPage) : 0);
}

// Takes beats out of the wave maps and out of the finished picture. Positions without a loaded
// wave are skipped. m_vecBeats is not touched; both ways into this method trim it themselves.
void COverlayWaveDlg::EraseSelectedBeats(const std::vector<int>& rPositions)
{
    HolterBeatSamples erased;
    std::map<int, short> erasedBaselines;
    for (const int r : rPositions) {
        const auto wave = m_mapBeatWaves.find(r);
        if (wave == m_mapBeatWaves.end())
            continue;
        // The baseline is saved with the samples, because the black line has to follow exactly the
        // path on which the beat was drawn.
        const auto base = m_mapBaselines.find(r);
        erasedBaselines[r] = base != m_mapBaselines.end() ? base->second : short{0};
        erased[r] = std::move(wave->second);
        m_mapBeatWaves.erase(wave);
        if (base != m_mapBaselines.end())
            m_mapBaselines.erase(base);
    }
    // Each column's mean and deviation depend on all the beats, so the colours of those left
    // change as well.
    if (m_bPointMode) {
        if (m_mapBeatWaves.empty())
            m_colours = SOverlayPointColours{};
        else
            CalcPointColours();
    }
    // Without a rendered picture there is nothing to wipe; the maps are already up to date here.
    if (m_picture.isNull())
        return;
    const int w = m_picture.width();
    const int h = m_picture.height();
    m_painter.SetBound(RECT{0, 0, w, h});
    {
        platform::ui::DeviceContext dc(&m_picture);
        if (m_bPointMode) {
            // Points are drawn again from scratch, since removing beats can recolour the remaining
            // ones.
            dc.FillSolidRect(RECT{0, 0, w, h}, RGB(0, 0, 0));
            if (!m_mapBeatWaves.empty())
                m_painter.NewNewDrawPoint(&dc, m_colours.Colours,
                                          static_cast<int>(m_mapBeatWaves.begin()->second.size()), Middle());
        } else {
            // Overdrawn in black, which wipes the removed beats from the picture.
            dc.SelectPen(platform::ui::LogPen{platform::ui::PS_SOLID, 1, RGB(0, 0, 0)});
            m_painter.NewNewDrawLineWave(&dc, erased, static_cast<int>(erased.size()), erasedBaselines, Middle());
        }
    }
    SetTitle(QStringLiteral("%1 ").arg(m_mapBeatWaves.size()) + LeadName());
    DrawTitle(m_picture, m_strTitle);
    // Black strokes also cut remaining lines where they cross. The next paint outside a band drag
    // renders the picture again from the maps and closes those gaps.
    update();
}

// ---- paging ----

void COverlayWaveDlg::MoveListPage(int position)
{
    const int count = static_cast<int>(m_vecBeats.size());
    // An unchanged position saves another read of the waves.
    if (position == m_nFirstShown)
        return;
    m_nFirstShown = position;
    if (m_nFirstShown >= count)
        return;
    const int lastOnPage = std::min(count, m_nFirstShown + m_nBeatsPerPage) - 1;
    const auto at = std::find(m_vecBeats.begin(), m_vecBeats.end(), m_nSelectedBeat);
    // A selected beat that is not in the list counts as -1, lies before the page and is thus
    // replaced by the page's first beat.
    const int selected = at != m_vecBeats.end() ? static_cast<int>(at - m_vecBeats.begin()) : -1;
    // Keeps the selection on the page. With rows 20 to 29 of 100 shown, a selection at 5 moves to
    // 20 and one at 35 to 29. On the last page no beat can lie behind, so the second case is not
    // needed there.
    if (selected < m_nFirstShown)
        m_nSelectedBeat = m_vecBeats[static_cast<size_t>(m_nFirstShown)];
    else if (m_nFirstShown + m_nBeatsPerPage < count && selected >= lastOnPage)
        m_nSelectedBeat = m_vecBeats[static_cast<size_t>(lastOnPage)];
    platform::ui::PostWindowMessage(parentWidget(), WM_HOLTER_CUR_BEAT, static_cast<uintptr_t>(m_nSelectedBeat), 2);
    LoadWaves();
    // Wheel steps reach this method without having moved the bar, so it is set here.
    SetThumb(m_nFirstShown);
    update();
}

// Turns a slider action into a new position. In list mode the unit is one row, so the view can
// start at any beat; in superposition it is one page.
void COverlayWaveDlg::OnVScroll(int action, int trackPosition)
{
    const int maximum = ScrollMax();
    if (m_bListMode) {
        int position = m_nFirstShown;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: position += 1; break;
        case QAbstractSlider::SliderSingleStepSub: position -= 1; break;
        case QAbstractSlider::SliderPageStepAdd: position += m_nBeatsPerPage; break;
        case QAbstractSlider::SliderPageStepSub: position -= m_nBeatsPerPage; break;
        case QAbstractSlider::SliderToMinimum: position = 0; break;
        case QAbstractSlider::SliderToMaximum: position = maximum; break;
        case QAbstractSlider::SliderMove: position = trackPosition; break;
        default: return;
        }
        // The upper limit is the count less one page, so the last page is still full: 100 beats at
        // 10 per page stop at 90.
        MoveListPage(std::clamp(position, 0, maximum));
        return;
    }
    // Superposition: the range counts pages.
    int page = ThumbPosition();
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderPageStepAdd: page += 1; break;
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub: page -= 1; break;
    case QAbstractSlider::SliderToMinimum: page = 0; break;
    case QAbstractSlider::SliderToMaximum: page = maximum; break;
    case QAbstractSlider::SliderMove: page = trackPosition; break;
    default: return;
    }
    page = std::clamp(page, 0, maximum);
    // Page 3 at 10 beats per page starts at beat 30.
    m_nFirstShown = page * m_nBeatsPerPage;
    LoadWaves();
    SetThumb(page);
    if (!m_bPointMode)
        update();
}

void COverlayWaveDlg::wheelEvent(QWheelEvent* event)
{
    // Only the sign counts, so one wheel event is one step however large its delta: a row in the
    // list, a page in superposition.
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // Away from the user: back one beat.
    OnVScroll(delta > 0 ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd, 0);
}

// ---- commands ----

void COverlayWaveDlg::OnCommand(int id)
{
    // The lead commands form one unbroken range of ids, and the distance from the first is the
    // lead number.
    if (id >= ID_OVERLAY_LEAD_FIRST && id <= ID_OVERLAY_LEAD_LAST) {
        m_nLead = id - ID_OVERLAY_LEAD_FIRST;
        m_waveInfo.WaveReserved = m_nLead;
        platform::ui::PostWindowMessage(parentWidget(), WM_HOLTER_LEAD_CHANGED, 0, m_nLead);
        LoadWaves();
        return;
    }
    switch (id) {
    case ID_OVERLAY_SETTINGS:
        ShowSettings();
        break;
    case IDC_OVERLAY_TITLE:
        // In superposition a click on the title does nothing.
        if (m_bListMode)
            ShowSettings();
        break;
    case IDC_OVERLAY_DRAW_MODE:
        ToggleDrawMode();
        break;
    default:
        break;
    }
}

// The dialog starts from the current values, and cancelling it changes nothing.
void COverlayWaveDlg::ShowSettings()
{
    COverlayWaveSettingDlg dialog(this);
    dialog.SetValues(m_waveInfo.GainFactor, m_waveInfo.PaperSpeed, m_nBeatsPerPage);
    if (dialog.DoModal() != platform::ui::IDOK)
        return;
    m_waveInfo.PaperSpeed = dialog.m_fSpeed;
    m_waveInfo.GainFactor = dialog.m_fGain;
    // A new page size shifts the page borders, so the view goes back to the start and selects the
    // first beat. A change of gain or speed alone keeps the place.
    if (dialog.m_nBeatsPerPage != m_nBeatsPerPage) {
        m_nBeatsPerPage = std::max(1, dialog.m_nBeatsPerPage);
        SetScrollRange(ListRange(static_cast<int>(m_vecBeats.size()), m_nBeatsPerPage));
        SetThumb(0);
        m_nFirstShown = 0;
        if (!m_vecBeats.empty())
            m_nSelectedBeat = m_vecBeats.front();
    }
    UpdateScale();
    // Gain and speed enter when the strips are read, so a repaint without loading would still show
    // the old ones.
    LoadWaves();
    repaint();
}

void COverlayWaveDlg::ToggleDrawMode()
{
    m_bPointMode = !m_bPointMode;
    // Needed after a switch to points, as the colours do not exist until a load in point mode has
    // calculated them.
    LoadWaves();
    if (m_pDrawMode == nullptr)
        return;
    for (int state = 0; state < 4; ++state) {
        m_pDrawMode->SetOneBmp(state, QStringLiteral("Button_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
        // The icon shows the mode the next click leads to, so point mode carries the line symbol.
        m_pDrawMode->SetOneBmp(state,
                               m_bPointMode ? QStringLiteral("line_%1.bmp").arg(state)
                                            : QStringLiteral("point_%1.bmp").arg(state),
                               VELMORA_BMP_ICON);
    }
}

// ---- layout ----

void COverlayWaveDlg::LayoutControls()
{
    if (m_pScroll != nullptr)
        m_pScroll->setGeometry(width() - kOverlayWaveScrollWidth, 0, kOverlayWaveScrollWidth, height());
    // Placed in list mode alone, as OnInitDialog hides the title in superposition.
    if (m_pTitle != nullptr && m_bListMode)
        m_pTitle->setGeometry(0, 0, std::max(1, width() - kOverlayWaveScrollWidth), kTitleHeight);
    if (m_pCaption != nullptr)
        m_pCaption->setGeometry(0, 0, std::max(1, width() - kOverlayWaveScrollWidth), kTitleHeight);
}

// Adjusts scale and controls and, in superposition, renders the picture at the new size. List
// strips are not read again here, so they keep the width they were read for until the next
// LoadWaves.
void COverlayWaveDlg::resizeEvent(QResizeEvent* event)
{
    CTemplateBaseDlg::resizeEvent(event);
    UpdateScale();
    LayoutControls();
    if (m_bSized && m_pDrawMode != nullptr && m_initialSize.width() > 0 && m_initialSize.height() > 0) {
        // The toggle keeps its share of the window.
        const QRect r = m_pDrawMode->geometry();
        // Position and size grow with the window: a left edge of 100 in a window 400 wide becomes
        // 200 at 800.
        m_pDrawMode->setGeometry(r.left() * width() / m_initialSize.width(), r.top() * height() / m_initialSize.height(),
                                 std::max(1, r.width() * width() / m_initialSize.width()),
                                 std::max(1, r.height() * height() / m_initialSize.height()));
        // The new size becomes the reference, because the geometry is now scaled to it; keeping
        // the old one would apply the same factor again at the next resize.
        m_initialSize = size();
    }
    if (m_bSized && !m_bListMode)
        RenderSuperposition();
}
