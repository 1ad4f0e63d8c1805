// The analysis time range strip.
#include <HolterAnalysisDialogs/DlgSetAnalyseTimeRange.h>

#include <HolterAnalysisDialogs/DialogText.h>

#include <HolterAnalysisDialogs/AnalysisTimeRange.h>
#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>

#include <QFont>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <filesystem>

using holter_view::Text;

namespace {

// Draws a day-long time track with the recorded part, the chosen analysis range and a cursor, and
// lets the user set the range. A click on the track, or SetCursorFromSample, places the cursor;
// the begin and end buttons then copy the cursor's minute into the range and the analysis
// settings. Positions are held in minutes here and in samples in the settings, so each exchange
// converts through the sample rate. Layout supplies the track and the pixels per minute that
// painting, clicks and the cursor need.
constexpr int kTrackGap = 20;
constexpr int kTicks = 24;
constexpr int64_t kTimeRangeMsPerHour = 3600000;

}  // namespace

CDlgSetAnalyseTimeRange::CDlgSetAnalyseTimeRange(QWidget* parent) : CVelmoraBaseWnd(IDD_TIME_RANGE, parent) 
{
    holter_view::SizeToTemplate(this, IDD_TIME_RANGE);
}

CDlgSetAnalyseTimeRange::~CDlgSetAnalyseTimeRange() = default;

int CDlgSetAnalyseTimeRange::SampleRate() const { return CPatientManager::GetPatientInInstance()->GetSampleRate(); }

void CDlgSetAnalyseTimeRange::OnInitDialog()
{
    auto* begin = platform::ui::FindChildById<CVelmoraBTN>(this, IDC_RANGE_BEGIN);
    auto* end = platform::ui::FindChildById<CVelmoraBTN>(this, IDC_RANGE_END);
    holter_view::SkinButton(begin, Text(IDC_RANGE_BEGIN));
    holter_view::SkinButton(end, Text(IDC_RANGE_END));
    if (begin != nullptr)
        connect(begin, &QAbstractButton::clicked, this, [this] { OnBeginButton(); });
    if (end != nullptr)
        connect(end, &QAbstractButton::clicked, this, [this] { OnEndButton(); });

    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    SWaveInfo wave;
    patient->GetWaveInfo(wave);
    std::error_code error;
    const auto bytes = std::filesystem::file_size(patient->GetDataFilePath(), error);
    // file_size returns a huge value on failure, so an error counts as zero bytes rather than a
    // very long recording.
    m_nLengthMinutes = RecordingLengthMinutes(error ? 0 : bytes, wave.LeadType, SampleRate());
    m_nEndMinute = m_nLengthMinutes;
    CVelmoraDateTime start;
    patient->GetBeginTime(start);
    m_beginTime = start.GetDateTime();

    SCfgAna ana;
    CEnvSingleton::Instance()->GetCfgAna(ana);
    // A sample of -1 means that the limit is not set. The end then stays at the recording length
    // assigned above.
    if (ana.BeginSample != -1)
        m_nBeginMinute = RangeMinuteFromSample(ana.BeginSample, SampleRate());
    if (ana.EndSample != -1)
        m_nEndMinute = RangeMinuteFromSample(ana.EndSample, SampleRate());
    // A stored pair of zeros stands for the whole recording instead of an empty range at the
    // start.
    if (ana.BeginSample == 0 && ana.EndSample == 0) {
        m_nBeginMinute = 0;
        m_nEndMinute = m_nLengthMinutes;
    }
    // Layout returns at once until this flag is set, so it has to come first.
    m_bInited = true;
    Layout();
}

void CDlgSetAnalyseTimeRange::Layout()
{
    if (!m_bInited)
        return;
    const QRect client = rect();
    auto* begin = platform::ui::FindChildById<CVelmoraBTN>(this, IDC_RANGE_BEGIN);
    auto* end = platform::ui::FindChildById<CVelmoraBTN>(this, IDC_RANGE_END);
    if (begin == nullptr || end == nullptr)
        return;
    const int bottom = client.bottom() + 1 - 2;  // exclusive bottom, 2 pixels above it
    begin->move(client.left(), bottom - begin->height());
    end->move(client.right() + 1 - end->width(), bottom - end->height());
    // The track fills the space between the two buttons with a gap on each side. QRect corners are
    // inclusive, hence the - 1 on the right and bottom, which makes the track 20 pixels high.
    const int left = begin->geometry().right() + 1 + kTrackGap;
    const int right = end->geometry().left() - kTrackGap;
    const int clientBottom = client.bottom() + 1;
    m_rcTrack = QRect(QPoint(left, clientBottom - 40), QPoint(right - 1, clientBottom - 20 - 1));
    m_fPxPerMinute = static_cast<float>((right - left) / static_cast<double>(kRangeMinutesPerDay));
    m_rcRecorded = m_rcTrack;
    // Only a recording shorter than the full track is cut back. With the track starting at 80 and
    // 0.5 pixels per minute, 600 minutes end at pixel 379, 300 pixels in all. A longer recording
    // fills the track.
    if (m_nLengthMinutes < kRangeMinutesPerDay)
        m_rcRecorded.setRight(static_cast<int>(static_cast<float>(m_nLengthMinutes) * m_fPxPerMinute + left) - 1);
    update();
}

void CDlgSetAnalyseTimeRange::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    Layout();
}

void CDlgSetAnalyseTimeRange::SetCursorFromSample(int sample)
{
    m_nCursorMinute = CursorMinuteFromSample(sample, SampleRate());
    // Uses the scale and track from Layout, so the position is meaningful only after the strip has
    // been laid out.
    m_nCursorX = static_cast<int>(static_cast<float>(m_nCursorMinute) * m_fPxPerMinute + m_rcTrack.left());
    update();
}

void CDlgSetAnalyseTimeRange::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The scale must be above zero because the click is divided by it. With the track at 80 and
    // 0.5 pixels per minute, a click at 230 is minute 300.
    if (event->button() == Qt::LeftButton && m_rcTrack.contains(at) && m_fPxPerMinute > 0.0f) {
        m_nCursorMinute = static_cast<int>(static_cast<float>(at.x() - m_rcTrack.left()) / m_fPxPerMinute);
        if (QWidget* parent = parentWidget())
            platform::ui::SendWindowMessage(parent, WM_HOLTER_QRS_JUMP_TIME,
                                            static_cast<uintptr_t>(SampleOfMinute(m_nCursorMinute, SampleRate())), 0);
        // Set after the message, so the mark ends on the clicked pixel even if the parent answers
        // by calling SetCursorFromSample.
        m_nCursorX = at.x();
        update();
    }
    CVelmoraBaseWnd::mousePressEvent(event);
}

void CDlgSetAnalyseTimeRange::OnBeginButton()
{
    // A negative minute means that no cursor has been placed, and the range stays as it is.
    if (m_nCursorMinute < 0)
        return;
    m_nBeginMinute = m_nCursorMinute;
    SCfgAna ana;
    // The whole settings record is read, one field changed and the record written back, so the
    // other analysis settings are kept.
    CEnvSingleton::Instance()->GetCfgAna(ana);
    ana.BeginSample = SampleOfMinute(m_nBeginMinute, SampleRate());
    CEnvSingleton::Instance()->SetCfgAna(ana);
    update();
}

void CDlgSetAnalyseTimeRange::OnEndButton()
{
    if (m_nCursorMinute < 0)
        return;
    m_nEndMinute = m_nCursorMinute;
    SCfgAna ana;
    CEnvSingleton::Instance()->GetCfgAna(ana);
    ana.EndSample = SampleOfMinute(m_nEndMinute, SampleRate());
    CEnvSingleton::Instance()->SetCfgAna(ana);
    update();
}

void CDlgSetAnalyseTimeRange::paintEvent(QPaintEvent*)
{
    if (!m_bInited || m_rcTrack.isEmpty())
        return;
    QPainter painter(this);
    const QRect band(m_rcTrack.left() - kTrackGap, 0, m_rcTrack.width() + 2 * kTrackGap, height());
    painter.fillRect(band, QColor(238, 246, 252));
    painter.fillRect(m_rcRecorded, Qt::black);
    if (m_rcRecorded.right() < m_rcTrack.right())
        painter.fillRect(QRect(QPoint(m_rcRecorded.right() + 1, m_rcTrack.top()), m_rcTrack.bottomRight()),
                         QColor(160, 160, 160));
    const int left = m_rcTrack.left();
    const int x0 = left + static_cast<int>(static_cast<float>(m_nBeginMinute) * m_fPxPerMinute);
    const int x1 = left + static_cast<int>(static_cast<float>(m_nEndMinute) * m_fPxPerMinute);
    // The buttons store their minutes without comparing them, so begin may lie after end; min and
    // max give the rectangle a positive width either way.
    painter.fillRect(QRect(QPoint(std::min(x0, x1), m_rcTrack.top()), QPoint(std::max(x0, x1), m_rcTrack.bottom())),
                     QColor(0, 255, 0));
    const auto mark = [&](int x, const QColor& colour) {
        painter.setPen(QPen(colour, 2));
        painter.drawLine(x, m_rcTrack.top() - 2, x, m_rcTrack.bottom() + 2);
    };
    mark(x0, QColor(255, 0, 0));
    mark(x1, QColor(255, 0, 0));
    // -1 means there is no cursor to draw. The marks come after the fills so that they stay
    // visible on top.
    if (m_nCursorX != -1)
        mark(m_nCursorX, QColor(255, 0, 255));

    painter.setPen(QPen(QColor(0, 40, 99), 1));
    QFont font(Text(12624).isEmpty() ? QStringLiteral("Monospace") : Text(12624));
    font.setPointSize(8);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    const int axis = m_rcTrack.bottom() + 1;
    painter.drawLine(m_rcTrack.left(), axis, m_rcTrack.right(), axis);
    float distance = 0.0f;
    // Draws 25 lines for 24 intervals. The distance is summed as a float and cut only for drawing:
    // at 55.8 pixels per tick the third line falls at 111, while cutting each step would give 110.
    for (int k = 0; k <= kTicks; ++k) {
        const int x = left + static_cast<int>(distance);
        painter.drawLine(x, axis, x, axis + 3);
        // Labels advance by a fixed hour from the recording's start and wrap at midnight: a 09:30
        // start shows 00:30 at k = 15. The spacing follows m_nMinutesPerTick, so the two agree
        // only while that is 60.
        const std::string label =
            CVelmoraDateTime::TimeToString(CVelmoraDateTime::AddMilliSecond(m_beginTime, k * kTimeRangeMsPerHour), "%H:%M");
        painter.drawText(QRect(x - 20, axis + 3, 40, 17), Qt::AlignCenter, QString::fromStdString(label));
        distance += static_cast<float>(m_nMinutesPerTick) * m_fPxPerMinute;
    }
}
