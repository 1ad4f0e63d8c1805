/*
 * Shows one ECG tile, around a beat or a stretch of the recording, and turns mouse, key and menu
 * input into messages for its parent. Create fetches the case data and picks the leads; SetRPos
 * then moves the tile to a beat, LoadBeatWave reads the strips and paintEvent draws them. The
 * position and the strips are shared under m_lock. Menu choices and keys meet in OnTileCommand,
 * which leaves the work itself to the host.
 */
#include <HolterPageParts/SegmentSubDlg.h>

#include <HolterPageParts/BeatStrips.h>
#include <HolterPageParts/CaseStrips.h>
#include <HolterPageParts/DlgModuleQRS.h>
#include <HolterPageParts/DrawCrossedMark.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterPageParts/TileKeys.h>
#include <HolterPageParts/TypeToolbar.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterResults.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/ShownBeatsRate.h>
#include <HolterRecording/HolterEcgRecordReader.h>
#include <HolterRecording/HolterRecordingBase.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Menu.h>

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <filesystem>

using platform::ui::DeviceContext;
using platform::ui::LogFont;
using platform::ui::LogPen;
using platform::ui::MenuItem;

holter_templates::IEventStripHost::~IEventStripHost() = default;
holter_templates::ISegmentStripHost::~ISegmentStripHost() = default;

using holter_ui::Text;

namespace {

using namespace holter_templates;

// ComputeScale treats the tile's width as this many milliseconds, whatever WindowMs makes of the
// same width.
constexpr int kWindowMsOfScale = 5000;
constexpr float kPreRFraction = 0.4f;
// DrawBeatLabels splits this height in two: heart rates in the upper 15 pixels, beat type names in
// the lower 15.
constexpr int kLabelBand = 30;
constexpr int kInfoBand = 20;
constexpr COLORREF kSelectedBack = RGB(100, 100, 100);
constexpr COLORREF kSegmentSubBack = RGB(50, 50, 50);
constexpr COLORREF kBeatBand = RGB(150, 150, 150);
constexpr COLORREF kRateText = RGB(200, 200, 200);
constexpr COLORREF kSegmentSubGreen = RGB(0, 255, 0);
constexpr COLORREF kTimeText = RGB(48, 226, 56);
constexpr COLORREF kStatusOn = RGB(43, 168, 255);
constexpr COLORREF kStatusOff = RGB(200, 0, 0);
constexpr unsigned IDS_STATUS_ON = 18515;
constexpr unsigned IDS_STATUS_OFF = 18516;
constexpr unsigned IDS_SEGMENTSUB_USER_GROUP = 342;
constexpr unsigned IDS_SEGMENTSUB_USER_TEMPLATES = 340;
constexpr unsigned IDS_USER_EVENTS = 341;

const QString kSegmentSubFace = holterwidgets::ReviewFace();

LogFont TileFont(const DeviceContext& dc, double points)
{
    LogFont font;
    font.Height = platform::ui::FontHeightForPoints(points, dc.GetDeviceCaps(platform::ui::LOGPIXELSY));
    font.Weight = 600;
    font.Face = kSegmentSubFace;
    return font;
}

QString SegmentSubFromStd(const std::string& text) { return QString::fromStdString(text); }

// The event categories of a segment tile's type menu: title text, first event type, first
// command, count (types and commands run in step).
struct EventCategory {
    unsigned title;
    std::vector<int> types;
    unsigned firstCommand;
};
// Types are listed one by one, but their commands are counted up from firstCommand, so the
// position in the list matters: type 12 is third in its category and gets 36206 + 2 = 36208.
// Inserting a type in the middle would shift the commands after it.
const std::vector<EventCategory>& EventCategories()
{
    static const std::vector<EventCategory> table = {
        {49615, {10, 11, 12, 13, 14, 15, 16}, 36206}, {49616, {1, 2, 3, 4, 5}, 36201},
        {12527, {20, 21}, 36213},                     {48630, {30, 31}, 36215},
        {55006, {40, 41}, 36217},                     {43007, {50, 51}, 36219},
        {49643, {60, 61, 62, 63, 64, 65, 66}, 36221}, {12520, {70, 71}, 36228},
        {55007, {80, 81, 82, 83}, 36230},             {55008, {110, 111, 112}, 36239},
        {55009, {120, 121, 122, 123, 124}, 36242},    {55010, {100, 101, 102, 103, 104}, 36234},
    };
    return table;
}

// Holds the function that runs the review dialog opened by a double click. All tiles share it, and
// SetReviewRunner can replace it.
CSegmentSubDlg::ReviewRunner& SegmentSubRunner()
{
    static CSegmentSubDlg::ReviewRunner runner = [](CDlgModuleQRS& review) { review.DoModal(); };
    return runner;
}

}  // namespace

CSegmentSubDlg::CSegmentSubDlg(QWidget* parent) : CVelmoraBaseWnd(IDD_SEGMENT_TILE, parent)
{
    // paintEvent covers the whole tile with its image, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Keys reach event() only while the tile has focus, and a click is how it gets it.
    setFocusPolicy(Qt::ClickFocus);
}

CSegmentSubDlg::~CSegmentSubDlg() = default;

// The template id is not used here, as the constructor has already passed one on. Mode, position
// and event type should be set before this call, because OnInitDialog reads them at once.
bool CSegmentSubDlg::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

// The order matters: the wave information supplies the lead layout for ChooseLeads and the sample
// rate for the time text, the scale and the strips, and the leads must be known before the strips
// are read.
void CSegmentSubDlg::OnInitDialog()
{
    m_pBeats = CHolterDataManager::GetInstance()->GetQrsRst();
    CPatientManager::GetPatientInInstance()->GetWaveInfo(m_waveInfo);
    ChooseLeads();
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        if (const tagDecResult* beat = Beat(m_nRPos))
            m_nBeatType = beat->TemplateType;
        if (m_nMode == TILE_MODE_SEGMENT && m_nRPos >= 0) {
            // The local starts with the present event type, so that type is kept if the lookup
            // leaves it unchanged.
            EEventType type = static_cast<EEventType>(m_nEventType);
            CHolterDataGetSingleton::GetInstance()->GetSegmentType(m_nRPos, type);
            m_nEventType = type;
        }
    }
    UpdateTimeText();
    ComputeScale();
    LoadBeatWave();
    // Set last, so a resize that arrives earlier does not load strips before the leads and the
    // sample rate are known.
    m_bInitialised = true;
}

// Negative positions stand for no beat and give null without asking the engine; callers must test
// the result.
tagDecResult* CSegmentSubDlg::Beat(int r) const
{
    if (r < 0)
        return nullptr;
    return CHolterDataGetSingleton::GetInstance()->GetDecResult(r);
}

EWaveType CSegmentSubDlg::ThirdLead(int leadLayout, EWaveType first, EWaveType second)
{
    if (leadLayout == 12) {
        if (first != WAVE_II && second != WAVE_II)
            return WAVE_II;
        if (first == WAVE_V5 || second == WAVE_V5)
            return WAVE_V2;
        return WAVE_V5;
    }
    if (first != WAVE_I && second != WAVE_I)
        return WAVE_I;  // CH1
    if (first == WAVE_III)
        return WAVE_II;  // CH2
    return second == WAVE_III ? WAVE_II : WAVE_III;
}

void CSegmentSubDlg::ChooseLeads()
{
    SCfgAna cfg;
    CEnvSingleton::Instance()->GetCfgAna(cfg);
    // The order of this list is also the order from top to bottom in which Draw places the strips.
    m_vecLeads = {cfg.Channel1, cfg.Channel2, ThirdLead(m_waveInfo.LeadType, cfg.Channel1, cfg.Channel2)};
}

// Converts pixels to millimetres and then to time at 12.5 mm a second. At 96 dpi, 400 pixels are
// about 105.8 mm, which gives 8466 ms.
int CSegmentSubDlg::WindowMs(int widthPx, double dpi)
{
    if (widthPx <= 0 || dpi <= 0)
        return 0;
    return static_cast<int>(widthPx / (dpi / 25.4) * 1000.0 / 12.5);
}

int CSegmentSubDlg::RateOfRR(int sampleRate, int rr)
{
    if (rr <= 0 || sampleRate <= 0)
        return 0;
    // Rounded up: at 200 Hz an interval of 170 samples is 70.6 beats a minute and shows as 71.
    return static_cast<int>(std::ceil(sampleRate * 60.0 / rr));
}

int CSegmentSubDlg::ShownBeatsRate() const
{
    const int rate = m_waveInfo.SampleRate;
    const int windowMs = WindowMs(width(), logicalDpiX());
    if (rate <= 0 || windowMs <= 0)
        return 0;
    // Dividing by 2000 turns milliseconds into samples and halves them in one step: 8000 ms at 200
    // Hz give 800 samples on each side of the centre.
    const int64_t half = static_cast<int64_t>(windowMs) * rate / 2000;
    // The leading colons call the free function; without them the name would find this method.
    return ::ShownBeatsRate(CHolterDataManager::GetInstance()->GetQrsRst(), rate, m_nSegmentCentre - half,
                            static_cast<int64_t>(m_nSegmentCentre) + half);
}

// At 200 Hz the five seconds are 1000 samples, so a tile 400 pixels wide gets 2.5 samples a pixel.
// A tile without width keeps its former scale, which avoids dividing by zero. Call it again
// whenever the width or the sample rate changes.
void CSegmentSubDlg::ComputeScale()
{
    const int rate = std::max<int>(1, m_waveInfo.SampleRate);
    const int windowSamples = static_cast<int>(std::floor(rate * kWindowMsOfScale / 1000.0 + 0.5));
    if (width() > 0)
        m_fSamplesPerPixel = static_cast<float>(windowSamples) / static_cast<float>(width());
    m_painter.SetFloatSampleRate(m_fSamplesPerPixel);
}

// Moves the tile to the beat nearest to rPos, or empties it for -1. With show false only the
// position and beat type are updated: strips already loaded for another beat and the time text
// stay until a later load.
void CSegmentSubDlg::SetRPos(int rPos, bool show)
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        if (rPos == -1) {
            m_nRPos = -1;
            m_vecWaves.clear();
            m_vecReadWaves.clear();
            m_nTileRate = 0;
        } else {
            m_nRPos = CHolterDataGetSingleton::GetInstance()->GetNearestRPos(rPos);
            // Without a beat nearby the old strips must go, or the tile would still show the
            // previous beat.
            if (m_nRPos < 0) {
                m_vecWaves.clear();
                m_vecReadWaves.clear();
            }
        }
        if (const tagDecResult* beat = Beat(m_nRPos))
            m_nBeatType = beat->TemplateType;
    }
    if (!show)
        return;
    UpdateTimeText();
    LoadBeatWave();
    // The parameter hides the method of the same name, so this-> is needed.
    this->show();
    update();
}

// Empties the tile but keeps it on screen. With no strips left, Draw stops after the background
// and the frame.
void CSegmentSubDlg::ClearBeat()
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        m_nRPos = -1;
        m_vecWaves.clear();
        m_vecReadWaves.clear();
        m_nTileRate = 0;
    }
    UpdateTimeText();
    show();
    update();
}

int CSegmentSubDlg::GetRPos() const
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_nRPos;
}

bool CSegmentSubDlg::HasWaves() const
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return !m_vecWaves.empty();
}

void CSegmentSubDlg::UpdateTimeText()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_strTime = CaseClockText(m_nRPos, m_waveInfo.SampleRate);
}

void CSegmentSubDlg::LoadBeatWave()
{
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // Returns without touching the strips; SetRPos and ClearBeat have already emptied them when
    // they set -1.
    if (m_nRPos == -1)
        return;
    const int rate = std::max<int>(1, m_waveInfo.SampleRate);
    m_nWindowMs = WindowMs(width(), logicalDpiX());
    // A segment is centred, so it starts half a window early: centre 10000 with 8000 ms at 200 Hz
    // starts at 9200. Other modes pass the beat itself, together with the flag and kPreRFraction
    // in the read below.
    const int start = m_nMode == TILE_MODE_SEGMENT
                          ? static_cast<int>(m_nSegmentCentre - static_cast<int64_t>(m_nWindowMs) * rate / 2000)
                          : m_nRPos;
    // Cleared before the read, so a tile without width or a read that returns nothing leaves an
    // empty tile and not old strips.
    m_vecWaves.clear();
    m_vecReadWaves.clear();
    if (m_nWindowMs <= 0 || width() <= 0)
        return;
    m_vecReadWaves = ReadCaseStrips(m_waveInfo, m_vecLeads, start, m_nWindowMs, width(), m_fAmplitude,
                                    m_nMode != TILE_MODE_SEGMENT, kPreRFraction);
    if (m_vecReadWaves.empty())
        return;
    // Remembers the gain the strips were read with. ApplyAmplitude scales from this pair, so it
    // must change together with m_vecReadWaves.
    m_fReadAmplitude = m_fAmplitude;
    m_vecWaves = m_vecReadWaves;
}

// Changes the height of the waves without reading the recording again. The lock covers both the
// gain and the rescaled strips, so a paint cannot see one without the other.
void CSegmentSubDlg::SetWaveGain(float gain)
{
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        m_fAmplitude = gain;
        ApplyAmplitude();
    }
    update();
}

void CSegmentSubDlg::ApplyAmplitude()
{
    // Scaled from the points as read: repeated gain steps neither accumulate rounding nor zero
    // the waves when the factor shrinks.
    m_vecWaves = holter_templates::ScaledStrips(m_vecReadWaves, m_fReadAmplitude, m_fAmplitude);
}

// ---- drawing ----

void CSegmentSubDlg::paintEvent(QPaintEvent*)
{
    // The tile is composed off screen and copied in one go, so no half-drawn state shows. The
    // inner block ends the device context before the image is painted.
    QImage image(size(), QImage::Format_RGB32);
    {
        DeviceContext dc(&image);
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        Draw(dc);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

// Layers are laid down from back to front: background, frame, beat band, labels, strips,
// information line and last the crossed mark. The caller must hold m_lock, since the strips and
// the position are read here without taking it.
void CSegmentSubDlg::Draw(DeviceContext& dc)
{
    const RECT client{0, 0, width(), height()};
    dc.FillSolidRect(client, m_bSelected ? kSelectedBack : kSegmentSubBack);
    const RECT frame{2, 2, width() - 2, height() - 2};
    dc.FrameRect(frame, RGB(255, 255, 255));
    // Later steps use the first strip without checking, so an empty tile has to end here.
    if (m_vecWaves.empty())
        return;
    dc.SetBkMode(platform::ui::TRANSPARENT);
    if (m_nMode == TILE_MODE_INERT || m_nMode == TILE_MODE_BEAT)
        DrawBeatBand(dc, frame);
    DrawBeatLabels(dc, frame);

    const int top = frame.top + kLabelBand;
    const int bottom = frame.bottom - kInfoBand;
    // There may be fewer strips than leads, so the smaller count bounds both lists.
    const int leads = static_cast<int>(std::min(m_vecLeads.size(), m_vecWaves.size()));
    const LogFont leadFont = TileFont(dc, 10);
    const LogFont oldFont = dc.SelectFont(leadFont);
    if (leads > 0 && bottom > top) {
        // Whole division shares the height out evenly; 100 pixels for three leads make bands of 33
        // and leave one pixel unused at the bottom.
        const int band = (bottom - top) / leads;
        const LogPen oldPen = dc.SelectPen(LogPen{platform::ui::PS_SOLID, 1, RGB(255, 255, 255)});
        for (int i = 0; i < leads; ++i) {
            const RECT r{frame.left + 1, top + i * band, frame.right - 1, top + (i + 1) * band};
            m_painter.SetBound(r);
            m_painter.SetWaveRect(r);
            m_painter.SetWaveData(m_vecWaves[static_cast<size_t>(i)], 0);
            m_painter.DrawWave(&dc, false);
            dc.SetTextColor(kSegmentSubGreen);
            RECT name{r.left + 3, r.top, r.right, r.bottom};
            dc.DrawText(SegmentSubFromStd(CConvertString::ConvertWaveType(m_vecLeads[static_cast<size_t>(i)], m_waveInfo.LeadType)),
                        name, platform::ui::DT_LEFT | platform::ui::DT_VCENTER | platform::ui::DT_SINGLELINE);
        }
        dc.SelectPen(oldPen);
    }
    DrawInfoLine(dc, frame);
    dc.SelectFont(oldFont);

    // The mark appears only when the tile shows a status and that status is off. It comes last so
    // that it lies over the waves.
    if (m_bShowStatus && !m_bStatus) {
        RECT mark = frame;
        DrawCrossedMark(&dc, &mark);
    }
}

// Shades the tile's own beat. The first strip is searched for the point carrying that beat; if it
// is not found, the band fills the inside of the frame.
void CSegmentSubDlg::DrawBeatBand(DeviceContext& dc, const RECT& frame)
{
    const SWaveData& first = m_vecWaves.front();
    const int n = static_cast<int>(first.size());
    const int frameWidth = frame.right - frame.left;
    RECT band = frame;
    const tagDecResult* own = Beat(m_nRPos);
    if (n > 1 && own != nullptr && m_fSamplesPerPixel > 0) {
        const double step = static_cast<double>(frameWidth) / (n - 1);
        for (int i = 0; i < n; ++i) {
            const tagWaveData& p = first[static_cast<size_t>(i)];
            if (p.BeatFlag == 0 || p.BeatPos != m_nRPos)
                continue;
            int rr = own->RR;
            tagDecResult* firstBeat = nullptr;
            // The recording's first beat has no interval of its own worth showing.
            if (m_pBeats != nullptr && m_pBeats->GetAt(0, nullptr, &firstBeat) && firstBeat == own && rr > 300)
                rr = 300;
            // Without a usable interval the band is drawn as if the beat lasted 300 samples.
            if (rr <= 0)
                rr = 300;
            const double x = frame.left + i * step;
            // Converts the interval from samples to pixels, with 0.4 of it left of the beat. For
            // 200 samples, a step of 1 and 2.5 samples a pixel, the band is 80 pixels wide, 32
            // before the beat and 48 after.
            const double w = rr * step / m_fSamplesPerPixel;
            band.left = static_cast<int>(x - 0.4 * w);
            band.right = static_cast<int>(band.left + w);
            break;
        }
    }
    // Keeps the band inside the frame lines when the beat lies near an edge.
    band.left = std::max(band.left, frame.left + 1);
    band.right = std::min(band.right, frame.right - 1);
    dc.FillSolidRect(RECT{band.left, frame.top + 1, band.right, frame.bottom - 1}, kBeatBand);
}

void CSegmentSubDlg::DrawBeatLabels(DeviceContext& dc, const RECT& frame)
{
    const SWaveData& first = m_vecWaves.front();
    const int n = static_cast<int>(first.size());
    // A single point has no spacing, and the step below would divide by zero.
    if (n < 2)
        return;
    const double step = static_cast<double>(frame.right - frame.left) / (n - 1);
    const LogFont oldFont = dc.SelectFont(TileFont(dc, 8));
    int previousX = -1;
    for (int i = 0; i < n; ++i) {
        const tagWaveData& p = first[static_cast<size_t>(i)];
        if (p.BeatFlag == 0)
            continue;
        const int x = frame.left + static_cast<int>(i * step);
        const tagDecResult* beat = Beat(p.BeatPos);
        if (beat != nullptr) {
            const int rate = RateOfRR(m_waveInfo.SampleRate, beat->RR);
            // A rate is centred between two flagged beats, so the first beat in the strip gets
            // none: its predecessor is not in view.
            if (previousX >= 0 && rate > 0) {
                dc.SetTextColor(kRateText);
                RECT r{previousX, frame.top, x, frame.top + 15};
                dc.DrawText(QString::number(rate), r, platform::ui::DT_CENTER | platform::ui::DT_SINGLELINE);
            }
            if (beat->TemplateType != 0) {
                const QString name = SegmentSubFromStd(CConvertString::ConvertTemplateSimpleType(static_cast<ETemplateType>(beat->TemplateType)));
                const int textWidth = dc.GetTextExtent(name).cx;
                // The box is at least 26 pixels wide and grows with the text, so longer type names
                // are not cut.
                RECT r{x - 10, frame.top + 15, std::max(x + 16, x - 10 + textWidth), frame.top + kLabelBand};
                dc.SetTextColor(kSegmentSubGreen);
                dc.DrawText(name, r, platform::ui::DT_LEFT | platform::ui::DT_SINGLELINE);
            }
        }
        // Moves on even when the beat was not found, so the next rate spans only the gap to its
        // direct neighbour in the strip.
        previousX = x;
    }
    dc.SelectFont(oldFont);
}

// Writes time, rate and event name from left to right; the status stands apart at the right edge.
void CSegmentSubDlg::DrawInfoLine(DeviceContext& dc, const RECT& frame)
{
    RECT line{frame.left + 3, frame.bottom - kInfoBand, frame.right - 3, frame.bottom};
    const auto write = [&](const QString& text, COLORREF colour) {
        dc.SetTextColor(colour);
        RECT r = line;
        dc.DrawText(text, r, platform::ui::DT_LEFT | platform::ui::DT_VCENTER | platform::ui::DT_SINGLELINE);
        // Moves the start past the text just written plus 3 pixels, so the order of the write
        // calls sets the order on screen and a part that is switched off leaves no gap.
        line.left += dc.GetTextExtent(text).cx + 3;
    };
    write(m_strTime, kTimeText);
    if (m_bShowRate)
        write(QStringLiteral("%1bpm").arg(m_nTileRate), kTimeText);
    if (m_bShowEventName)
        write(SegmentSubFromStd(CConvertString::ConvertEventType(static_cast<EEventType>(m_nEventType))), kTimeText);
    if (m_bShowStatus) {
        dc.SetTextColor(m_bStatus ? kStatusOn : kStatusOff);
        RECT r{frame.left, frame.bottom - kInfoBand, frame.right - 3, frame.bottom};
        dc.DrawText(Text(m_bStatus ? IDS_STATUS_ON : IDS_STATUS_OFF), r,
                    platform::ui::DT_RIGHT | platform::ui::DT_VCENTER | platform::ui::DT_SINGLELINE);
    }
}

void CSegmentSubDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    if (!m_bInitialised)
        return;
    // Both depend on the width: the scale has to be renewed, and a wider tile covers more time and
    // so needs other samples.
    ComputeScale();
    LoadBeatWave();
}

// ---- mouse and commands ----

void CSegmentSubDlg::Post(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // A tile without a parent drops the message. Posting lets the tile finish its own event before
    // the host reacts.
    if (QWidget* parent = parentWidget())
        platform::ui::PostWindowMessage(parent, message, wParam, lParam);
}

void CSegmentSubDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        // Only a user with the editing right gets a menu.
        if (holter_review::CanEditCase())
            OnContextMenu(event->position().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton || m_nMode == TILE_MODE_INERT)
        return;
    // Takes the focus first, so that the tile commands on the keyboard go to the tile just
    // clicked.
    setFocus(Qt::MouseFocusReason);
    // The last value tells the host the phase: 0 for the press here, 2 for the release.
    Post(WM_HOLTER_TILE_CLICK, static_cast<uintptr_t>(m_nTileIndex), 0);
}

void CSegmentSubDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QWidget* parent = parentWidget();
    if (m_nMode != TILE_MODE_INERT && parent != nullptr) {
        // The release belongs to the tile under the cursor, which ends a drag over several tiles.
        const CSegmentSubDlg* under = this;
        const QPoint inParent = mapTo(parent, event->position().toPoint());
        // Qt sends the release to the tile that was pressed, so the one under the cursor has to be
        // looked up. childAt may return a child inside a tile, hence the climb through the
        // parents; outside any tile the pressed one stays.
        for (QWidget* w = parent->childAt(inParent); w != nullptr && w != parent; w = w->parentWidget())
            if (auto* tile = qobject_cast<CSegmentSubDlg*>(w)) {
                under = tile;
                break;
            }
        Post(WM_HOLTER_TILE_CLICK, static_cast<uintptr_t>(under->m_nTileIndex), 2);
        if (m_nMode == TILE_MODE_BEAT)
            if (QWidget* grandParent = parent->parentWidget())
                platform::ui::PostWindowMessage(grandParent, WM_HOLTER_BEATSET_SELECT, 0, under->m_nTileIndex);
    }
    // Sent for inert tiles too, so the host learns of the end of every left click that began on a
    // tile.
    if (parent != nullptr)
        platform::ui::SendWindowMessage(parent, WM_HOLTER_TILE_RELEASED, 0, 0);
}

bool CSegmentSubDlg::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (m_nMode == TILE_MODE_INERT ||
        (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease))
        return CVelmoraBaseWnd::event(event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The language takes part in the lookup, so the same key can give different commands. A result
    // of 0 means the key is not the tile's and takes the normal path.
    const unsigned command = TileKeyCommand(key->key(), key->modifiers(), CEnvSingleton::Instance()->GetLanguage());
    if (command == 0)
        return CVelmoraBaseWnd::event(event);
    // A key of the table is the tile's alone: no window shortcut takes it, and its release does
    // not travel on to the host, which would otherwise act on the same key a second time.
    if (type == QEvent::KeyPress)
        OnTileCommand(command);
    event->accept();
    return true;
}

void CSegmentSubDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_nMode == TILE_MODE_INERT)
        return;
    OnDoubleClick();
}

// Installs another way to run the review dialog and returns the former one, so it can be put back.
// An empty runner restores the modal default, so there is always something to call.
CSegmentSubDlg::ReviewRunner CSegmentSubDlg::SetReviewRunner(ReviewRunner runner)
{
    ReviewRunner previous = std::move(SegmentSubRunner());
    SegmentSubRunner() = runner ? std::move(runner) : [](CDlgModuleQRS& review) { review.DoModal(); };
    return previous;
}

void CSegmentSubDlg::OnDoubleClick()
{
    if (!HasWaves())
        return;
    QWidget* parent = parentWidget();
    // Sent and not posted, so the host has handled it before the dialog opens.
    if (parent != nullptr)
        platform::ui::SendWindowMessage(parent, WM_HOLTER_FIRST_PAGE, 0, 0);
    // The dialog lives on the stack, so a replacement runner must be done with it before it
    // returns.
    CDlgModuleQRS review(window());
    const int r = GetRPos();
    // A segment is defined by its centre, so the review starts at the beat nearest to that and not
    // at the tile's own beat.
    review.m_nStartPos =
        m_nMode == TILE_MODE_SEGMENT ? CHolterDataGetSingleton::GetInstance()->GetNearestRPos(m_nSegmentCentre) : r;
    if (m_nMode == TILE_MODE_BEAT) {
        review.m_bSubTemplate = true;
        review.m_templateType = static_cast<ETemplateType>(m_nBeatType);
    }
    if (m_nMode == TILE_MODE_EVENT)
        review.m_eventType = static_cast<EEventType>(m_nEventType);
    SegmentSubRunner()(review);
    // The beats may have changed during the review, so the host is told once the runner returns.
    if (parent != nullptr)
        platform::ui::SendWindowMessage(parent, WM_HOLTER_BEATS_EDITED, 0, 0);
}

// Builds the menu from its arguments and the configured names alone, without reading the tile. A
// mode not handled here yields an empty list, and OnContextMenu then shows nothing.
std::vector<MenuItem> CSegmentSubDlg::ContextMenuItems(int mode, int eventType, bool segmentFlag)
{
    std::vector<MenuItem> items;
    if (mode == TILE_MODE_EVENT) {
        for (unsigned id : {39099u, 39098u, 39097u, 39096u, 39095u, 39094u})
            items.push_back(MenuCommand(id, Text(id)));
        items.push_back(MenuCommand(ID_TILE_SAVE_AS_SEGMENTS, Text(ID_TILE_SAVE_AS_SEGMENTS)));
        // These two event types keep just the second entry, 39098, and the save command. The picks
        // go by position, so reordering the entries above changes what is left.
        if (eventType == 50 || eventType == 51)
            items = {items[1], items.back()};
    } else if (mode == TILE_MODE_SEGMENT) {
        // Relies on the ids from the first to the last of these commands being consecutive, each
        // with a text of the same number.
        for (unsigned id = ID_TILE_CLEAR_SELECTION; id <= ID_TILE_DELETE_2; ++id)
            items.push_back(MenuCommand(id, Text(id)));
        items.push_back(Separator());
        std::vector<MenuItem> categories;
        for (const EventCategory& category : EventCategories()) {
            std::vector<MenuItem> types;
            for (size_t i = 0; i < category.types.size(); ++i)
                types.push_back(MenuCommand(category.firstCommand + static_cast<unsigned>(i),
                                     SegmentSubFromStd(CConvertString::ConvertEventType(static_cast<EEventType>(category.types[i])))));
            categories.push_back(Popup(Text(category.title), std::move(types)));
        }
        CEnvSingleton::NameMap custom;
        CEnvSingleton::Instance()->GetCustomEvent(custom);
        if (!custom.empty()) {
            categories.push_back(Separator());
            std::vector<MenuItem> user;
            for (const auto& [key, name] : custom)
                user.push_back(MenuCommand(holter_review::ID_INSERT_USER_EVENT_FIRST + static_cast<unsigned>(key), SegmentSubFromStd(name)));
            categories.push_back(Popup(Text(IDS_SEGMENTSUB_USER_GROUP) + Text(IDS_USER_EVENTS), std::move(user)));
        }
        items.push_back(Popup(Text(ID_TILE_EVENT_TYPE_MENU), std::move(categories)));
        items.push_back(Separator());
        items.push_back(MenuCommand(ID_TILE_FLAG_OFF, Text(ID_TILE_FLAG_OFF)));
        items.push_back(MenuCommand(ID_TILE_FLAG_ON, Text(ID_TILE_FLAG_ON)));
        // The last two entries work as a pair with one checked. They are found by counting from
        // the end, so nothing may be added between the two pushes above and these lines.
        items[items.size() - 1].checked = segmentFlag;
        items[items.size() - 2].checked = !segmentFlag;
    } else if (mode == TILE_MODE_BEAT) {
        for (int type = 0; type < holter_review::kBuiltInBeatTypes; ++type)
            items.push_back(MenuCommand(holter_review::ID_RELABEL_FIRST + static_cast<unsigned>(type),
                                 SegmentSubFromStd(CConvertString::ConvertTemplateName(static_cast<ETemplateType>(type)))));
        CEnvSingleton::NameMap custom;
        CEnvSingleton::Instance()->GetCustomTemplate(custom);
        if (!custom.empty()) {
            std::vector<MenuItem> user;
            // The key is added to the first user command, and RelabelTypeFromCommand later takes
            // it off again to find the type.
            for (const auto& [key, name] : custom)
                user.push_back(MenuCommand(holter_review::ID_RELABEL_USER_FIRST + static_cast<unsigned>(key), SegmentSubFromStd(name)));
            items.push_back(Popup(Text(IDS_SEGMENTSUB_USER_GROUP) + Text(IDS_SEGMENTSUB_USER_TEMPLATES), std::move(user)));
        }
    }
    return items;
}

void CSegmentSubDlg::OnContextMenu(QPoint clientPoint)
{
    // Several commands act on the host's selection and name no tile, so the menu opens only on a
    // selected tile that holds a beat.
    if (!m_bSelected || GetRPos() == -1)
        return;
    bool flag = false;
    if (m_nMode == TILE_MODE_SEGMENT)
        if (const auto* host = dynamic_cast<const ISegmentStripHost*>(parentWidget()))
            flag = host->SegmentPanelFlag();
    std::vector<MenuItem> items = ContextMenuItems(m_nMode, m_nEventType, flag);
    if (items.empty())
        return;
    platform::ui::KitMenu menu;
    menu.SetItems(std::move(items));
    // The chosen command comes back as the result, so it can take the same path as a key; closing
    // the menu without a choice gives nothing to run.
    const int chosen = menu.TrackPopupMenu(mapToGlobal(clientPoint), nullptr, platform::ui::TPM_RETURNCMD_FLAG);
    if (chosen > 0)
        OnTileCommand(static_cast<unsigned>(chosen));
}

// Fixed commands are tested first, then the event and beat type ranges, then the ids passed on
// unchanged. The three event pairs send the tile's index, with 1 for the higher id and 0 for the
// lower: 39099 sends 1 and 39098 sends 0. An id that matches nothing is ignored.
void CSegmentSubDlg::OnTileCommand(unsigned id)
{
    const auto index = static_cast<uintptr_t>(m_nTileIndex);
    QWidget* parent = parentWidget();
    if (id == 39098 || id == 39099)
        Post(WM_HOLTER_TILE_EVENT_STATE, index, id == 39099 ? 1 : 0);
    else if (id == 39094 || id == 39095)
        Post(WM_HOLTER_TILE_EVENT_RANGE, index, id == 39095 ? 1 : 0);
    else if (id == 39096 || id == 39097)
        Post(WM_HOLTER_TILE_EVENT_SAVE, index, id == 39097 ? 1 : 0);
    else if (id == ID_TILE_CLEAR_SELECTION || id == ID_TILE_CLEAR_SELECTION_KEY)
        Post(WM_HOLTER_TILE_CLEAR_SELECTION, 0, 0);
    else if (id == ID_TILE_DELETE || id == ID_TILE_DELETE_KEY)
        Post(WM_HOLTER_TILE_DELETE, 0, 0);
    else if (id == ID_TILE_DELETE_1 || id == ID_TILE_DELETE_2)
        Post(WM_HOLTER_TILE_DELETE, 0, id == ID_TILE_DELETE_1 ? 1 : 2);
    else if (id == ID_TILE_FLAG_OFF || id == ID_TILE_FLAG_ON)
        Post(WM_HOLTER_TILE_SEGMENT_FLAG, 0, id == ID_TILE_FLAG_OFF ? 1 : 0);
    else if (const int event = holter_review::InsertEventTypeFromCommand(id); event >= 0) {
        // A negative type would have moved on to the next test, so a real event type arrives here.
        // It is sent directly, while a new beat type below is posted.
        if (parent != nullptr)
            platform::ui::SendWindowMessage(parent, WM_HOLTER_TILE_SEGMENT_TYPE, 0, event);
    } else if (const int type = holter_review::RelabelTypeFromCommand(id); type >= 0)
        Post(WM_HOLTER_TILE_RELABEL, static_cast<uintptr_t>(type), 0);
    else if ((id >= 39053 && id <= 39064) || id == 39068 || id == 39069 || id == ID_TILE_KEY_PAGE_UP ||
             id == ID_TILE_KEY_PAGE_DOWN || id == 30008) {
        // The id itself is the message's first value, so the host decides what these commands do.
        if (parent != nullptr)
            platform::ui::PostWindowMessage(parent, WM_HOLTER_TILE_COMMAND, id, 0);
    } else if (id == ID_TILE_SAVE_AS_SEGMENTS && m_nMode == TILE_MODE_EVENT) {
        // Saving goes through the host's interface and not through a message; a parent that lacks
        // it ignores the command.
        if (auto* host = dynamic_cast<IEventStripHost*>(parent))
            host->SaveSelectedEventsAsSegments();
    }
}
