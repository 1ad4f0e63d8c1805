// The beat view of the T-wave alternans page.
#include <HolterTemplates/NewQrsTwa.h>
#include <HolterTemplates/TwaGeometry.h>

#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterRecording/HolterEcgRecordReader.h>
#include <HolterRecording/HolterRecordingBase.h>
#include <HolterReport/PrintManager.h>

#include <platform/ui/DeviceContext.h>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

using namespace holter_twa_view;

namespace {

constexpr int kScrollHeight = 16;
constexpr int kMarkerTop = 25;

}  // namespace

CNewQrsTwa::CNewQrsTwa(QWidget* parent) : CVelmoraBaseWnd(IDD_TWA_BEATS, parent)
{
    SetBKColor(RGB(245, 246, 250));
    m_scroll = new QScrollBar(Qt::Horizontal, this);
    m_scroll->setRange(0, 0);
    // A QScrollBar also emits valueChanged when code sets the value, so the methods here block its
    // signals whenever they move the bar themselves.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int pos) { ScrollTo(pos); });
}

CNewQrsTwa::~CNewQrsTwa() = default;

void CNewQrsTwa::OnInitDialog()
{
    // Dots per inch become pixels per millimetre: 96 dpi gives 96 * 10 / 254, about 3.78.
    if (logicalDpiX() > 0) m_pxPerMm = logicalDpiX() * 10.0 / 254.0;
    SWaveInfo info;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(info);
    // The fallback keeps the rate above zero, because PxPerSample divides by it.
    m_nRate = info.SampleRate > 0 ? info.SampleRate : 256;
    m_nLeads = info.LeadType;
    const QSignalBlocker block(m_scroll);
    m_scroll->setValue(0);
}

// Keeps the two pointers, not copies, so both objects must outlive their use here; null is
// accepted for either. No samples are read yet, that is left to LoadWindowWave.
void CNewQrsTwa::Bind(out_twa_res* result, tagTwaParam* param)
{
    m_pResult = result;
    m_pParam = param;
    m_nViewStart = param != nullptr ? std::max(0, param->WindowStart) : 0;
}

// Paper speed times pixels per millimetre is pixels per second, and the rate brings that down to
// one sample: 25 mm/s at 3.78 px/mm and 256 Hz gives about 0.37. An unbound view or a speed of
// zero or less counts as 25 mm/s.
double CNewQrsTwa::PxPerSample() const
{
    const float speed = m_pParam != nullptr && m_pParam->Speed > 0 ? m_pParam->Speed : 25.0f;
    return speed * m_pxPerMm / m_nRate;
}

int CNewQrsTwa::StripWidth() const
{
    return width();
}

int CNewQrsTwa::ScrollPos() const
{
    return m_scroll != nullptr ? m_scroll->value() : 0;
}
int CNewQrsTwa::ScrollMax() const
{
    return m_scroll != nullptr ? m_scroll->maximum() : 0;
}

// Fills m_wave with kWindowSeconds of samples from WindowStart and finds the first beat of the
// window. If the recording cannot be read the samples stay zeroed, but the beat is still looked
// up.
void CNewQrsTwa::LoadWindowWave()
{
    const size_t count = static_cast<size_t>(m_nRate) * kWindowSeconds;
    if (m_wave.size() != count)
        m_wave.assign(count, tagWaveData{});
    else
        std::fill(m_wave.begin(), m_wave.end(), tagWaveData{});
    // Reset ahead of the early return, so an unbound view keeps no beat of the previous window.
    m_nFirstR = -1;
    m_nFirstIndex = 0;
    if (m_pParam == nullptr || m_pParam->WindowStart < 0) return;
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    const std::string path = CPatientManager::GetPatientInInstance()->GetDataFilePath();
    std::error_code error;
    if (!path.empty() && std::filesystem::is_regular_file(path, error)) {
        CHolterRecordingBase file(path, true);
        if (file.IsOpen()) {
            SWaveInfo info;
            CPatientManager::GetPatientInInstance()->GetWaveInfo(info);
            CHolterEcgRecordReader& reader = CHolterEcgRecordReader::Instance();
            // The shared reader is handed the address of a local object, so the pointer has to be
            // taken back before this block ends.
            reader.SetFileInterface(&file);
            reader.SetQRSResultPtr(beats);
            reader.SetWaveInfo(info);
            std::vector<tagWaveData*> strips{m_wave.data()};
            std::vector<int16_t> maxima, minima;
            reader.ReadPrintWaveData(strips, maxima, minima, {static_cast<EWaveType>(m_pParam->Lead)},
                                     m_pParam->WindowStart, static_cast<int>(count), false);
            reader.SetFileInterface(nullptr);  // the file closes here
        }
    }
    if (beats != nullptr) {
        m_nFirstIndex = FirstWindowBeat(*beats, m_pParam->WindowStart);
        int key = 0;
        if (m_nFirstIndex < beats->GetSize() && beats->GetAt(m_nFirstIndex, &key, nullptr)) m_nFirstR = key;
    }
}

// Sizes the bar for the current width and opens the view a little before the first beat used by
// the analysis. It builds on m_nFirstIndex, so LoadWindowWave must have run for this window.
void CNewQrsTwa::SetScrollToFirstBeat()
{
    m_nPage = ScrollPage(StripWidth(), m_pxPerMm);
    const int max = holter_twa_view::ScrollMax(StripWidth(), m_pxPerMm);
    const QSignalBlocker block(m_scroll);
    // The range comes before the value, since the bar clamps a value to the range it has at that
    // moment.
    m_scroll->setRange(0, max);
    m_scroll->setPageStep(std::max(1, m_nPage));
    if (m_pParam == nullptr || m_pParam->WindowStart < 0) return;
    const int windowStart = m_pParam->WindowStart;
    // The window start remains the target when there is no valid result or the beat cannot be
    // found.
    int target = windowStart;
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    if (m_pResult != nullptr && m_pResult->Status == 0 && beats != nullptr) {
        const int k = FirstUsedBeat(m_pResult->BeatFlag, holter_twa::kMaxBeats);
        int key = 0;
        if (beats->GetAt(MapIndexOfEntry(m_nFirstIndex, k), &key, nullptr)) target = key;
    }
    m_nViewStart = std::max(windowStart, target - kViewLeadSamples);
    m_pParam->ViewStart = m_nViewStart;
    const double pps = PxPerSample();
    // Samples become pixels, then millimetres, then bar units. At 25 mm/s and 256 Hz an offset of
    // 512 samples is 50 mm, which is then divided by kScrollUnitMm.
    const int pos = static_cast<int>((pps * (m_nViewStart - windowStart) / m_pxPerMm) / kScrollUnitMm);
    m_scroll->setValue(std::clamp(pos, 0, max));
}

// Serves the bar's signal as well as direct calls. The value is set with signals blocked, so the
// method does not call itself again.
void CNewQrsTwa::ScrollTo(int pos)
{
    if (m_pParam == nullptr) return;
    {
        const QSignalBlocker block(m_scroll);
        m_scroll->setValue(std::clamp(pos, 0, m_scroll->maximum()));
    }
    m_nViewStart = ViewStartAt(std::max(0, m_pParam->WindowStart), m_nRate, StripWidth(), PxPerSample(),
                               m_scroll->value(), m_scroll->maximum());
    m_pParam->ViewStart = m_nViewStart;
    // The marker is stored in widget pixels and would sit on the wrong beat once the view has
    // moved.
    ClearSelection();
    update();
}

void CNewQrsTwa::ClearSelection()
{
    m_marker = EMarker::None;
    m_markerRect = QRect();
    m_nSelected = -1;
    m_nSelectedR = -1;
}

// Moves the view, then selects the beat as if it had been clicked at mid height. Its x is rounded
// up so that SelectBeatAt, which truncates when dividing back, does not land on a sample before
// the beat.
void CNewQrsTwa::ShowAndSelect(int viewStart, int r)
{
    if (m_pParam == nullptr) return;
    const int windowStart = std::max(0, m_pParam->WindowStart);
    m_nViewStart = std::max(windowStart, viewStart);
    m_pParam->ViewStart = m_nViewStart;
    // The bar follows the view without moving it again.
    const int64_t span =
        static_cast<int64_t>(m_nRate) * kWindowSeconds - static_cast<int64_t>(width() / PxPerSample()) - 1;
    // The span is how many samples the view can travel, and the bar takes the same share of its
    // range: offset 250 of span 1000 with maximum 40 gives 40 * 250 / 1000 = 10. Without any
    // travel the bar is left alone.
    if (span > 0) {
        const QSignalBlocker block(m_scroll);
        m_scroll->setValue(static_cast<int>(
            std::clamp<int64_t>((m_nViewStart - windowStart) * m_scroll->maximum() / span, 0, m_scroll->maximum())));
    }
    ClearSelection();
    // The view is centred on the beat unless the window's edge holds it back.
    SelectBeatAt(QPoint(static_cast<int>(std::ceil((r - m_nViewStart) * PxPerSample())), height() / 2));
}

// Looks for the marked sample nearest to the point and selects its beat if the result covers it.
// The previous selection is dropped first, so a failed attempt leaves nothing selected.
void CNewQrsTwa::SelectBeatAt(QPoint p)
{
    if (m_wave.empty() || m_pParam == nullptr || m_pParam->WindowStart < 0) return;
    ClearSelection();
    const double pps = PxPerSample();
    const int windowStart = m_pParam->WindowStart;
    const int count = static_cast<int>(m_wave.size());
    // Turns the x into an index of m_wave. At 0.5 px per sample, x = 100 is 200 samples into the
    // view; a view 50 samples after the window start makes it 250.
    const int s = std::clamp(static_cast<int>(p.x() / pps) + m_nViewStart - windowStart, 0, count - 1);
    // At 256 Hz this is 51 samples, about 0.2 s, whatever the display speed.
    const int reach = m_nRate * 5 / 25;  // 5 mm at 25 mm/s
    const int hit =
        NearestMarkedSample(s, count, reach, [this](int i) { return m_wave[static_cast<size_t>(i)].BeatFlag != 0; });
    // With no beat in reach a plain line marks the clicked place and m_nSelected stays -1.
    if (hit < 0) {
        m_marker = EMarker::Line;
        m_markerPoint = p;
        m_markerRect = QRect(p.x(), kMarkerTop, 1, std::max(0, height() - kScrollHeight - kMarkerTop));
        update();
        return;
    }
    // The marker moves from the click to the beat itself.
    const int x = p.x() + static_cast<int>((hit - s) * pps);
    m_marker = EMarker::Box;
    m_markerPoint = QPoint(x, p.y());
    // Per-beat index of the beat: its place among the beats at or after the window start.
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    // Without a stored position the R is derived from the index: window start 1000 and hit 250
    // give 1250.
    const int r =
        m_wave[static_cast<size_t>(hit)].BeatPos != 0 ? m_wave[static_cast<size_t>(hit)].BeatPos : windowStart + hit;
    bool selectable = false;
    int index = -1;
    tagDecResult* beat = nullptr;
    if (beats != nullptr && m_pResult != nullptr && m_pResult->Status == 0 && beats->FindKey(r, &beat) &&
        beat != nullptr && beat->TemplateType == TEMPLATE_N) {
        const int mapIndex = beats->IndexOfKey(r);
        index = EntryOfMapIndex(m_nFirstIndex, mapIndex);
        tagDecResult* before = nullptr;
        // The beat before must be normal too; a missing or unreadable predecessor counts as
        // normal.
        const bool beforeNormal = mapIndex <= 0 || !beats->GetAt(mapIndex - 1, nullptr, &before) || before == nullptr ||
                                  before->TemplateType == TEMPLATE_N;
        // FirstPair is included in the valid range, LastBeat is not.
        selectable = index >= 0 && index >= m_pResult->FirstPair && index < m_pResult->LastBeat && beforeNormal;
    }
    if (selectable) {
        // Half the box width is 2.5 mm at the display speed. Speed and rate cancel out against the
        // scale, so at 3.78 px/mm it comes to 9 px.
        const int w = static_cast<int>(m_nRate * 2.5 / m_pParam->Speed * pps);
        m_markerRect = QRect(QPoint(x - w, kMarkerTop), QPoint(x + w, height() - kScrollHeight - 1));
        m_nSelected = index;
        m_nSelectedR = r;
    } else {
        // A beat that was hit but cannot be selected shows no marker, unlike a click with no beat
        // near it.
        m_marker = EMarker::None;
    }
    update();
}

void CNewQrsTwa::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    if (m_scroll != nullptr) m_scroll->setGeometry(0, height() - kScrollHeight, width(), kScrollHeight);
}

void CNewQrsTwa::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) SelectBeatAt(event->position().toPoint());
    CVelmoraBaseWnd::mousePressEvent(event);
}

void CNewQrsTwa::PaintTo(QImage& image)
{
    image.fill(Qt::white);
    if (m_pResult == nullptr || m_pParam == nullptr) return;
    // One pixel short in each direction, because drawRect with a thin pen paints its right and
    // bottom edges one pixel beyond the rectangle.
    const QRect strip(0, 0, width() - 1, height() - kScrollHeight - 1);
    {
        // The report library's TWA frame draws the marked strip of the view's samples.
        platform::ui::DeviceContext dc(&image);
        CPrintManager::GetInstance()->DrawTWAFrame(&dc, RECT{0, 0, strip.right() + 1, strip.bottom() + 1}, m_pResult,
                                                   m_pParam);
    }
    // Opened after the block above has ended the device context, as Qt allows one active painter
    // per image. Border and marker go on last so that they lie over the strip.
    QPainter painter(&image);
    painter.setPen(QColor(0, 40, 99));
    painter.drawRect(strip);
    if (m_marker == EMarker::Box) {
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(m_markerRect);
    } else if (m_marker == EMarker::Line) {
        painter.setPen(Qt::black);
        painter.drawLine(m_markerPoint.x(), m_markerRect.top(), m_markerPoint.x(), m_markerRect.bottom());
    }
}

// Unlike paintEvent this also draws the scroll bar, a child widget that paints itself on screen
// but would be absent from a picture.
QImage CNewQrsTwa::Render()
{
    // At least one pixel each way, since an image of zero size is null and cannot be painted on.
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    PaintTo(image);
    QPainter painter(&image);
    if (m_scroll != nullptr) m_scroll->render(&painter, m_scroll->pos());
    return image;
}

void CNewQrsTwa::paintEvent(QPaintEvent*)
{
    QImage image(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
    PaintTo(image);
    QPainter(this).drawImage(0, 0, image);
}
