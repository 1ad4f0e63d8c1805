// The single-event strips: the shown list, the strip geometry, reading and drawing the strips,
// paging, picking and selecting, the context menu, the lead choice and saving segments. The
// review decisions live in SingleWaveReview.cpp.
#include <HolterPageParts/DlgSingleWave.h>

#include <HolterPageParts/DlgSingleWaveMain.h>
#include <HolterPageParts/DrawCrossedMark.h>
#include <HolterWidgets/MemoryBitmapDC.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <HolterPageParts/CaseRecording.h>
#include <HolterPageParts/ChartDrawing.h>
#include <HolterPageParts/ReviewEditing.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterRecording/HolterEcgRecordReader.h>
#include <HolterRecording/HolterRecordingBase.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

using namespace holter_review;
using platform::ui::DeviceContext;

namespace {

using holter_ui::Text;

constexpr COLORREF kBorderGrey = RGB(113, 115, 114);
constexpr COLORREF kBorderHighlight = RGB(255, 140, 0);
constexpr COLORREF kSpanShade = RGB(240, 240, 240);
constexpr COLORREF kAcceptedText = RGB(43, 168, 255);
constexpr COLORREF kRefusedText = RGB(200, 0, 0);
// The strips are laid out at 12.5 mm/s whatever the display speed is.
constexpr double kStripSpeed = 12.5;
// The gain the strips are read with, and the share of the reader's centred form (not used).
constexpr float kStripGain = 0.5f;
constexpr float kPreShare = 0.3f;
// Text ids of the accept labels and of the segment message.
constexpr unsigned kAcceptedLabel = 18515;
constexpr unsigned kRefusedLabel = 18516;
constexpr unsigned kSegmentSaved = 8026;
constexpr unsigned kSegmentCaption = 18529;

bool InRect(const RECT& r, QPoint p)
{
    return p.x() >= r.left && p.x() < r.right && p.y() >= r.top && p.y() < r.bottom;
}

QString LeadName(int lead, int layout)
{
    return QString::fromStdString(CConvertString::ConvertWaveType(static_cast<EWaveType>(lead), layout));
}

using holter_review::AddMenuCommand;

}  // namespace

namespace holter_review {

SStripScale StripScaleOf(int clientWidth, float pixelsPerMm, int sampleRate)
{
    SStripScale scale;
    scale.width = clientWidth - 2 * (clientWidth / 3) - 8;
    if (scale.width <= 0 || pixelsPerMm <= 0.0f) {
        // Too narrow for a strip: nothing to read or draw (and no division by zero).
        scale = SStripScale{0, 0, 0, 0.0f};
        return scale;
    }
    const double mm = static_cast<double>(scale.width) / static_cast<double>(pixelsPerMm);
    scale.lengthMs = static_cast<int>(mm / kStripSpeed * 1000.0);
    scale.samples = static_cast<int>(static_cast<double>(sampleRate) * mm / kStripSpeed + 0.5);
    scale.samplesPerPixel = static_cast<float>(scale.samples) / static_cast<float>(scale.width);
    return scale;
}

}  // namespace holter_review

CDlgSingleWave::CDlgSingleWave(QWidget* parent) : CVelmoraBaseWnd(IDD_SINGLE_WAVE, parent)
{
    SetBKColor(charts::ThemePageColour());
    m_vScroll = findChild<QScrollBar*>(QStringLiteral("scroll_vert"));
    if (m_vScroll == nullptr)
        m_vScroll = new QScrollBar(Qt::Vertical, this);
    m_vScroll->setRange(0, 0);
    connect(m_vScroll, &QScrollBar::actionTriggered, this, [this](int action) {
        int target = m_nPage;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
        case QAbstractSlider::SliderPageStepSub: target = m_nPage - 1; break;
        case QAbstractSlider::SliderSingleStepAdd:
        case QAbstractSlider::SliderPageStepAdd: target = m_nPage + 1; break;
        case QAbstractSlider::SliderMove: target = m_vScroll->sliderPosition(); break;
        case QAbstractSlider::SliderToMinimum: target = 0; break;
        case QAbstractSlider::SliderToMaximum: target = m_vScroll->maximum(); break;
        default: break;
        }
        OnVScrollTo(target);
        // The handler has set the position; keep the bar from applying the action again.
        m_vScroll->setSliderPosition(m_nPage);
    });

    // The wave description: defaults, the open case, the first analysis lead and gain 0.5.
    m_waveInfo = SWaveInfo{};
    CPatientManager::GetPatientInInstance()->GetWaveInfo(m_waveInfo);
    SCfgAna analysis;
    CEnvSingleton::Instance()->GetCfgAna(analysis);
    m_shownLead = analysis.Channel1;
    m_waveInfo.GainFactor = kStripGain;

    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
}

CDlgSingleWave::~CDlgSingleWave() = default;

RECT CDlgSingleWave::ClientRect() const
{
    const int w = std::max(0, width() - m_vScroll->sizeHint().width());
    return RECT{0, 0, w, height()};
}

int CDlgSingleWave::PageCount() const
{
    return (EventCount() + kStripsPerPage - 1) / kStripsPerPage;
}

int CDlgSingleWave::GetVertMax() const { return m_vScroll->maximum(); }
int CDlgSingleWave::GetVertPos() const { return m_vScroll->value(); }

void CDlgSingleWave::SetScroll(int maximum, int position)
{
    const QSignalBlocker block(m_vScroll);
    m_vScroll->setRange(0, std::max(0, maximum));
    m_vScroll->setPageStep(1);
    m_vScroll->setValue(position);
}

EWaveType CDlgSingleWave::LeadOf(int entry) const
{
    if (IsSTType(m_shownType) && EntryExists(entry))
        return static_cast<EWaveType>(m_shown[static_cast<size_t>(entry)].Lead);
    return m_shownLead;
}

std::vector<SReviewEvent> CDlgSingleWave::EngineEvents(EEventType type)
{
    std::vector<SEvent*> stored;
    CHolterDataGetSingleton::GetInstance()->GetEvent(stored, type);
    std::vector<SReviewEvent> out;
    out.reserve(stored.size());
    for (const SEvent* e : stored) {
        if (e == nullptr)
            continue;
        SReviewEvent r;
        r.Type = e->Type;
        r.Begin = e->Begin;
        r.End = e->End;
        r.HeartRate = e->HeartRate;
        if (const auto* st = dynamic_cast<const SSTEvent*>(e)) {
            r.Lead = st->Channel;
            r.STLevel = st->STLevel;
        }
        if (const auto* hr = dynamic_cast<const SHREvent*>(e))
            r.Marked = hr->Marked;
        out.push_back(r);
    }
    if (IsHRType(type)) {
        // Review order: the designated event first, the others in the engine's order.
        const auto marked = std::find_if(out.begin(), out.end(), [](const SReviewEvent& e) { return e.Marked != 0; });
        if (marked != out.end())
            std::rotate(out.begin(), marked, marked + 1);
    }
    return out;
}

std::vector<SReviewEvent> CDlgSingleWave::SelectedOrCurrent() const
{
    std::vector<SReviewEvent> out;
    if (!m_selection.empty()) {
        for (int entry : m_selection)
            if (EntryExists(entry))
                out.push_back(m_shown[static_cast<size_t>(entry)]);
    } else if (EntryExists(CurrentEntry())) {
        out.push_back(m_shown[static_cast<size_t>(CurrentEntry())]);
    }
    return out;
}

bool CDlgSingleWave::InEngine(const std::vector<SReviewEvent>& engine, const SReviewEvent& event)
{
    return std::any_of(engine.begin(), engine.end(), [&](const SReviewEvent& e) { return e.SameEvent(event); });
}

// ---- set-up ----

void CDlgSingleWave::OnInitDialog()
{
    InitAcceptFlags();
    InitRefusedSets();
    SetScroll(PageCount() - 1, 0);
    m_initialised = true;
    CalcStripScale();
    LayoutStrips();
    ReadStripWaves();
    ComputeEventSpans();
}

void CDlgSingleWave::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    const RECT client = ClientRect();
    m_vScroll->setGeometry(client.right, 0, width() - client.right, height());
    if (!m_initialised)
        return;
    CalcStripScale();
    LayoutStrips();
    ReadStripWaves();
    ComputeEventSpans();
    update();
}

void CDlgSingleWave::CalcStripScale()
{
    velmora_def::CSizeF perMm;
    CHolterGlobalParamSingleton::GetInstance()->GetSizePerMM(perMm);
    const RECT client = ClientRect();
    m_scale = StripScaleOf(client.right - client.left, static_cast<float>(perMm.cx), m_waveInfo.SampleRate);
    if (m_scale.samplesPerPixel > 0.0f)
        m_painter.SetFloatSampleRate(m_scale.samplesPerPixel);
}

void CDlgSingleWave::LayoutStrips()
{
    const RECT c = ClientRect();
    const int h = (c.bottom - (c.top + kStripHeader)) / kStripRows;
    const int w = (c.right - c.left) / kStripColumns;
    for (int k = 0; k < kStripsPerPage; ++k) {
        const int l = c.left + (k % kStripColumns) * w;
        const int t = c.top + kStripHeader + (k / kStripColumns) * h;
        m_stripRects[static_cast<size_t>(k)] = RECT{l + 2, t + 2, l + w - 3, t + h - 3};
    }
}

// ---- the shown list ----

void CDlgSingleWave::SetEventType(EEventType type, uintptr_t notify, bool redraw)
{
    CAutoLock lock(m_lock);
    m_shownType = type;
    m_shown = EngineEvents(type);
    m_selection.clear();
    SetScroll(PageCount() - 1, m_nPage);
    if (!redraw)
        return;
    ReadStripWaves();
    ComputeEventSpans();
    update();
    PostCurrentEvent(notify);
}

bool CDlgSingleWave::GetCurrentEventPos(int& position)
{
    CAutoLock lock(m_lock);
    if (!EntryExists(CurrentEntry()))
        return false;
    position = m_shown[static_cast<size_t>(CurrentEntry())].Begin;
    return true;
}

void CDlgSingleWave::PostCurrentEvent(uintptr_t notify)
{
    if (!EntryExists(CurrentEntry()) || parentWidget() == nullptr)
        return;
    platform::ui::PostWindowMessage(parentWidget(), WM_HOLTER_CUR_EVENT, notify,
                                    m_shown[static_cast<size_t>(CurrentEntry())].Begin);
}

void CDlgSingleWave::ReadStripWaves()
{
    m_waves.clear();
    if (m_scale.width <= 0 || m_shown.empty())
        return;
    const std::unique_ptr<CHolterRecordingBase> file = OpenCaseRecording();
    if (file == nullptr)
        return;
    CHolterEcgRecordReader& reader = CHolterEcgRecordReader::Instance();
    SWaveInfo caseWave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(caseWave);
    reader.SetFileInterface(file.get());
    reader.SetQRSResultPtr(CHolterDataManager::GetInstance()->GetQrsRst());
    reader.SetWaveInfo(caseWave);
    const int rate = m_waveInfo.SampleRate;
    const int last = std::min(m_nFirstIndex + kStripsPerPage, EventCount());
    std::vector<int> starts;
    for (int entry = m_nFirstIndex; entry < last; ++entry)
        starts.push_back(m_shown[static_cast<size_t>(entry)].Begin - rate);
    if (!IsSTType(m_shownType)) {
        reader.ReadMultiWaveData(m_waves, m_shownLead, starts, m_scale.lengthMs, m_scale.width, m_waveInfo.GainFactor,
                                 false, kPreShare);
    } else {
        // Each ST strip shows its own event's lead.
        for (int entry = m_nFirstIndex; entry < last; ++entry) {
            std::vector<SWaveData> one;
            reader.ReadMultiWaveData(one, LeadOf(entry), {starts[static_cast<size_t>(entry - m_nFirstIndex)]},
                                     m_scale.lengthMs, m_scale.width, m_waveInfo.GainFactor, false, kPreShare);
            if (!one.empty())
                m_waves.push_back(std::move(one.front()));
        }
    }
    reader.SetFileInterface(nullptr);
}

void CDlgSingleWave::ComputeEventSpans()
{
    m_spans.clear();
    const float spp = m_scale.samplesPerPixel;
    if (spp <= 0.0f || m_shown.empty())
        return;
    const RECT c = ClientRect();
    const int w = (c.right - c.left) / kStripColumns;
    const int rate = m_waveInfo.SampleRate;
    const std::vector<SReviewEvent> engine = EngineEvents(m_shownType);
    CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance();
    for (int k = 0; k < kStripsPerPage && EntryExists(m_nFirstIndex + k); ++k) {
        const SReviewEvent& e = m_shown[static_cast<size_t>(m_nFirstIndex + k)];
        if (!InEngine(engine, e))
            break;
        const int column = k % kStripColumns;
        const int cellLeft = c.left + column * w + 4;
        const int cellRight = c.left + column * w + w - 4;
        // A strip starts one second before the event's begin.
        const int x0 = static_cast<int>(static_cast<float>(cellLeft) + static_cast<float>(rate) / spp);
        if (e.End == e.Begin) {
            // One beat: the RR interval that ends at it.
            const tagDecResult* beat = data->GetDecResult(e.Begin);
            if (beat == nullptr)
                break;
            const int left = static_cast<int>(static_cast<float>(cellLeft) + static_cast<float>(rate - beat->RR) / spp);
            m_spans.emplace_back(std::max(cellLeft, left), x0);
        } else {
            const int right = static_cast<int>(static_cast<float>(x0) + static_cast<float>(e.End - e.Begin) / spp);
            m_spans.emplace_back(x0, std::min(right, cellRight - 3 * (column + 1)));
        }
    }
}

// ---- painting ----

QString CDlgSingleWave::PageText() const
{
    std::vector<EEventType> types;
    CHolterDataGetSingleton::GetInstance()->GetAllEventType(types);
    if (types.empty())
        return QStringLiteral("0/0");
    return QStringLiteral("%1/%2").arg(m_nFirstIndex / kStripsPerPage + 1).arg(PageCount());
}

void CDlgSingleWave::paintEvent(QPaintEvent* event)
{
    CVelmoraBaseWnd::paintEvent(event);
    const RECT c = ClientRect();
    if (c.right <= 0 || c.bottom <= 0)
        return;
    DeviceContext screen(static_cast<QPaintDevice*>(this));
    CMemoryBitmapDC memory(&screen, c);
    DeviceContext* dc = memory.GetDC();
    if (dc == nullptr)
        return;
    dc->FillSolidRect(c, GetBKColor());
    dc->SetBkMode(platform::ui::TRANSPARENT);
    dc->SetTextColor(charts::kBlack);

    // Header band: the type's name on the left, the page text on the right.
    const platform::ui::LogFont old = dc->SelectFont(charts::PointFont(*dc, 10, platform::ui::FW_SEMIBOLD));
    const int middle = (c.left + c.right) / 2;
    RECT left{c.left, c.top, middle, c.top + kStripHeader};
    dc->DrawText(QString::fromStdString(CConvertString::ConvertEventType(m_shownType)), left,
                 platform::ui::DT_VCENTER | platform::ui::DT_SINGLELINE);
    RECT right{middle, c.top, c.right, c.top + kStripHeader};
    dc->DrawText(PageText(), right, platform::ui::DT_RIGHT | platform::ui::DT_VCENTER | platform::ui::DT_SINGLELINE);
    dc->SelectFont(old);

    const int h = (c.bottom - (c.top + kStripHeader)) / kStripRows;
    const int w = (c.right - c.left) / kStripColumns;
    for (int k = 0; k < kStripsPerPage; ++k) {
        const int l = c.left + (k % kStripColumns) * w;
        const int t = c.top + kStripHeader + (k / kStripColumns) * h;
        DrawStrip(dc, k, RECT{l, t, l + w, t + h});
    }
    Q_EMIT Painted();
}

void CDlgSingleWave::DrawStrip(DeviceContext* dc, int k, const RECT& cell)
{
    const RECT strip{cell.left + 2, cell.top + 2, cell.right - 3, cell.bottom - 3};
    m_stripRects[static_cast<size_t>(k)] = strip;
    const int entry = m_nFirstIndex + k;

    bool highlighted = false;
    if (!m_selection.empty()) {
        highlighted = m_selection.count(entry) != 0;
    } else if (k == m_nCurIndex) {
        std::vector<EEventType> types;
        CHolterDataGetSingleton::GetInstance()->GetAllEventType(types);
        highlighted = !types.empty();
    }
    const platform::ui::LogPen oldPen =
        dc->SelectPen(platform::ui::LogPen{platform::ui::PS_SOLID, 2, highlighted ? kBorderHighlight : kBorderGrey});
    const POINT border[5] = {{strip.left, strip.top},
                             {strip.right, strip.top},
                             {strip.right, strip.bottom},
                             {strip.left, strip.bottom},
                             {strip.left, strip.top}};
    dc->Polyline(border, 5);
    dc->SelectPen(oldPen);

    const RECT inner{cell.left + 4, cell.top + 4, cell.right - 4, cell.bottom - 4};
    dc->FillSolidRect(inner, charts::kWhite);
    if (!EntryExists(entry))
        return;
    if (k < static_cast<int>(m_spans.size())) {
        const auto [spanLeft, spanRight] = m_spans[static_cast<size_t>(k)];
        dc->FillSolidRect(RECT{spanLeft, inner.top, spanRight, inner.bottom}, kSpanShade);
    }
    if (k < static_cast<int>(m_waves.size())) {
        const RECT area{cell.left + 4, cell.top + 3, cell.right - 4, cell.bottom - 5};
        m_painter.SetWaveData(m_waves[static_cast<size_t>(k)], 0);
        m_painter.SetBound(area);
        m_painter.SetWaveRect(area);
        const platform::ui::LogPen wavePen = dc->SelectPen(platform::ui::LogPen{platform::ui::PS_SOLID, 1, charts::kBlack});
        m_painter.DrawWave(dc, false);
        dc->SelectPen(wavePen);
        DrawStripTexts(dc, entry, inner);
    }
    const std::vector<bool>* flags = AcceptFlags(m_shownType);
    if (flags != nullptr && entry < static_cast<int>(flags->size()) && !(*flags)[static_cast<size_t>(entry)]) {
        RECT mark = inner;
        DrawCrossedMark(dc, &mark);
    }
}

void CDlgSingleWave::DrawStripTexts(DeviceContext* dc, int entry, const RECT& inner)
{
    const SReviewEvent& e = m_shown[static_cast<size_t>(entry)];
    const int l = inner.left;
    const int t = inner.top;
    const int r = inner.right;
    const int b = inner.bottom;
    dc->SetBkMode(platform::ui::TRANSPARENT);
    dc->SetTextColor(charts::kBlack);

    CVelmoraDateTime begin;
    CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
    std::string clock;
    CGlobe::Point2Time(clock, begin, e.Begin, CPatientManager::GetPatientInInstance()->GetSampleRate(), "%H:%M:%S");
    RECT timeBox{l, t, (l + r) / 2, t + 20};
    dc->DrawText(QString::fromStdString(clock), timeBox, platform::ui::DT_LEFT | platform::ui::DT_SINGLELINE);

    const int m = t + (b - t) / 2;
    RECT leadBox{l, m - 10, (l + r) / 2, m + 10};
    dc->DrawText(LeadName(LeadOf(entry), m_waveInfo.LeadType == 12 ? 12 : 3), leadBox,
                 platform::ui::DT_VCENTER | platform::ui::DT_SINGLELINE);

    RECT bottom{l, b - 20, r, b};
    dc->DrawText(QStringLiteral("%1 bpm").arg(e.HeartRate), bottom, platform::ui::DT_BOTTOM | platform::ui::DT_SINGLELINE);

    const std::vector<bool>* flags = AcceptFlags(m_shownType);
    if (flags != nullptr && entry < static_cast<int>(flags->size())) {
        const bool accepted = (*flags)[static_cast<size_t>(entry)];
        const COLORREF oldColour = dc->SetTextColor(accepted ? kAcceptedText : kRefusedText);
        RECT label{l, b - 20, r, b};
        dc->DrawText(Text(accepted ? kAcceptedLabel : kRefusedLabel), label,
                     platform::ui::DT_RIGHT | platform::ui::DT_BOTTOM | platform::ui::DT_SINGLELINE);
        dc->SetTextColor(oldColour);
    }
    if (IsSTType(m_shownType)) {
        RECT level{l + 10, t, r - 10, b};
        dc->DrawText(QStringLiteral("ST:%1").arg(static_cast<double>(static_cast<float>(e.STLevel) / 10.0f), 0, 'f', 1),
                     level, platform::ui::DT_RIGHT | platform::ui::DT_SINGLELINE);
    }
}

// ---- paging ----

void CDlgSingleWave::MovePage(int target, bool repaintNow)
{
    const int s = m_nPage;
    const int s2 = std::clamp(target, 0, std::max(0, PageCount() - 1));
    m_selection.clear();
    if (s2 == s)
        return;
    m_nFirstIndex += (s2 - s) * kStripsPerPage;
    m_nPage = s2;
    ReadStripWaves();
    ComputeEventSpans();
    SetScroll(PageCount() - 1, s2);
    if (m_nFirstIndex + m_nCurIndex > EventCount() - 1)
        m_nCurIndex = EventCount() - m_nFirstIndex - 1;
    if (repaintNow)
        repaint();
    else
        update();
    PostCurrentEvent(0);
}

void CDlgSingleWave::PageUp() { MovePage(m_nPage - 1, false); }
void CDlgSingleWave::PageDown() { MovePage(m_nPage + 1, false); }
void CDlgSingleWave::OnVScrollTo(int position) { MovePage(position, false); }

void CDlgSingleWave::OnMouseWheel(int delta, QPoint point)
{
    const RECT c = ClientRect();
    if (!InRect(c, point))
        return;
    MovePage(delta > 0 ? m_nPage - 1 : m_nPage + 1, true);
}

void CDlgSingleWave::wheelEvent(QWheelEvent* event)
{
    OnMouseWheel(event->angleDelta().y(), event->position().toPoint());
    event->accept();
}

void CDlgSingleWave::keyPressEvent(QKeyEvent* event)
{
    if (m_clickMode == kClickNormal && (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)) {
        MovePage(event->key() == Qt::Key_PageUp ? m_nPage - 1 : m_nPage + 1, true);
        return;
    }
    CVelmoraBaseWnd::keyPressEvent(event);
}

// ---- mouse ----

void CDlgSingleWave::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(point, event->modifiers());
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(point);
}

void CDlgSingleWave::mouseMoveEvent(QMouseEvent* event)
{
    OnMouseMove(event->position().toPoint());
}

void CDlgSingleWave::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(event->position().toPoint());
}

void CDlgSingleWave::OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers)
{
    setFocus();
    int k = -1;
    for (int i = 0; i < kStripsPerPage && k < 0; ++i)
        if (InRect(m_stripRects[static_cast<size_t>(i)], point))
            k = i;
    if (k < 0)
        return;
    if (!EntryExists(m_nFirstIndex + k))
        k = m_nCurIndex;
    const int entry = m_nFirstIndex + k;
    if (m_clickMode == kClickNormal && !IsHRType(m_shownType) &&
        CHolterDataGetSingleton::GetInstance()->GetEventCount(m_shownType) > 1) {
        if (modifiers & Qt::ControlModifier) {
            if (m_selection.empty())
                m_selection.insert(CurrentEntry());
            if (!m_selection.erase(entry))
                m_selection.insert(entry);
        } else if (modifiers & Qt::ShiftModifier) {
            m_selection.clear();
            const int to = std::min(entry, EventCount() - 1);
            const int from = CurrentEntry();
            for (int i = std::min(from, to); i <= std::max(from, to); ++i)
                m_selection.insert(i);
        } else {
            m_selection.clear();
        }
    }
    m_nCurIndex = k;
    update();
    if (m_clickMode != kClickNormal && !IsHRType(m_shownType))
        AcceptRefuse(kScopeCurrent, m_clickMode == kClickAccept);
    PostCurrentEvent(0);
}

void CDlgSingleWave::OnMouseMove(QPoint point)
{
    if (m_clickMode == kClickNormal) {
        m_clickCursor = Qt::ArrowCursor;
    } else {
        setFocus();
        const RECT first = m_stripRects.front();
        const RECT last = m_stripRects.back();
        const RECT area{first.left, first.top, last.right, last.bottom - 10};
        if (InRect(area, point))
            m_clickCursor = m_clickMode == kClickAccept ? Qt::PointingHandCursor : Qt::ForbiddenCursor;
        else
            m_clickCursor = Qt::ArrowCursor;
    }
    setCursor(m_clickCursor);
}

void CDlgSingleWave::OnLButtonDblClk(QPoint point)
{
    if (m_clickMode != kClickNormal) {
        if (auto* panel = dynamic_cast<CDlgSingleWaveMain*>(parentWidget()))
            panel->OnNormalMode();
        else
            m_clickMode = kClickNormal;
    }
    if (!InRect(m_stripRects[static_cast<size_t>(std::clamp(m_nCurIndex, 0, kStripsPerPage - 1))], point))
        return;
    if (EntryExists(CurrentEntry()) && m_editRunner) {
        const EEventType type = m_shownType;
        m_editRunner(type, CurrentEntry(), GetRefusedEvents(type));
        // Decisions the dialog did not take over are dropped for the type.
        RefreshRefusedSet(type);
        RefreshAcceptFlags(type);
        if (parentWidget() != nullptr)
            platform::ui::PostWindowMessage(parentWidget(), WM_HOLTER_EVENTS_EDITED, static_cast<uintptr_t>(type), 0);
    }
    if (parentWidget() != nullptr)
        platform::ui::SendWindowMessage(parentWidget(), WM_HOLTER_SHOW_SPEED_GAIN, 0, 0);
}

// ---- context menu and commands ----

std::unique_ptr<QMenu> CDlgSingleWave::BuildContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    if (IsHRType(m_shownType)) {
        AddMenuCommand(*menu, Text(ID_STRIP_ACCEPT), ID_STRIP_ACCEPT);
        menu->addSeparator();
    } else {
        AddMenuCommand(*menu, Text(ID_STRIP_DELETE), ID_STRIP_DELETE);
        AddMenuCommand(*menu, Text(ID_STRIP_DELETE_TYPE), ID_STRIP_DELETE_TYPE);
        menu->addSeparator();
        AddMenuCommand(*menu, Text(ID_STRIP_SEGMENT), ID_STRIP_SEGMENT);
        menu->addSeparator();
    }
    if (!IsSTType(m_shownType)) {
        // ST strips show each event's own lead: no lead choice.
        QMenu* leads = menu->addMenu(Text(ID_STRIP_LEAD_MENU));
        const int layout = m_waveInfo.LeadType;
        if (layout == 12) {
            for (unsigned k = 0; k <= ID_STRIP_LEAD_LAST - ID_STRIP_LEAD_FIRST; ++k)
                AddMenuCommand(*leads, Text(ID_STRIP_LEAD_FIRST + k), ID_STRIP_LEAD_FIRST + k);
        } else {
            for (unsigned k = 0; k < 3; ++k)
                AddMenuCommand(*leads, LeadName(static_cast<int>(k), layout), ID_STRIP_LEAD_FIRST + k);
        }
    }
    return menu;
}

unsigned CDlgSingleWave::RunMenu(QMenu& menu, QPoint clientPoint)
{
    const QPoint screen = mapToGlobal(clientPoint);
    if (m_menuRunner)
        return m_menuRunner(menu, screen);
    const QAction* chosen = menu.exec(screen);
    return chosen != nullptr ? chosen->data().toUInt() : 0;
}

void CDlgSingleWave::OnRButtonDown(QPoint point)
{
    if (!CanEditCase())
        return;
    bool inside = EntryExists(CurrentEntry()) &&
                  InRect(m_stripRects[static_cast<size_t>(std::clamp(m_nCurIndex, 0, kStripsPerPage - 1))], point);
    for (int entry : m_selection) {
        const int k = entry - m_nFirstIndex;
        if (k >= 0 && k < kStripsPerPage && InRect(m_stripRects[static_cast<size_t>(k)], point))
            inside = true;
    }
    if (!inside)
        return;
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    const unsigned id = RunMenu(*menu, point);
    if (id != 0)
        OnCommand(id);
}

void CDlgSingleWave::OnCommand(unsigned id)
{
    if (id == ID_STRIP_DELETE || id == ID_STRIP_DELETE_TYPE)
        OnDeleteCommand(id);
    else if (id == ID_STRIP_SEGMENT)
        SaveAsSegment();
    else if (id >= ID_STRIP_LEAD_FIRST && id <= ID_STRIP_LEAD_LAST)
        OnLeadCommand(id);
    else if (id == ID_STRIP_ACCEPT)
        OnAcceptCurrent();
}

void CDlgSingleWave::OnLeadCommand(unsigned id)
{
    const auto lead = static_cast<EWaveType>(id - ID_STRIP_LEAD_FIRST);
    if (lead == m_shownLead)
        return;
    m_shownLead = lead;
    ReadStripWaves();
    update();
}

bool CDlgSingleWave::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t, intptr_t& result)
{
    if (message == WM_HOLTER_CLEAR_EVENT_TYPE) {
        ClearTypeState(static_cast<EEventType>(wParam));
        result = 0;
        return true;
    }
    return false;
}

void CDlgSingleWave::SaveAsSegment()
{
    if (!CanEditCase())
        return;
    CAutoLock lock(m_lock);
    const std::vector<SReviewEvent> targets = SelectedOrCurrent();
    if (targets.empty())
        return;
    CHolterDataGetSingleton* engine = CHolterDataGetSingleton::GetInstance();
    const std::vector<SReviewEvent> stored = EngineEvents(m_shownType);
    for (const SReviewEvent& e : targets) {
        if (!InEngine(stored, e))
            continue;
        // The segment's lead word: the channel of an ST event, else the heart rate.
        SEvent copy;
        copy.Type = e.Type;
        copy.Begin = e.Begin;
        copy.End = e.End;
        copy.HeartRate = IsSTType(e.Type) ? e.Lead : e.HeartRate;
        SSegment segment;
        engine->EventSaveAsSegment(&copy, segment);
        engine->AddSegment(segment);
    }
    m_selection.clear();
    update();
    CVelmoraMessageBox box(Text(kSegmentSaved), Text(kSegmentCaption), VELMORA_MB_OK, 1);
    box.DoModal();
}
