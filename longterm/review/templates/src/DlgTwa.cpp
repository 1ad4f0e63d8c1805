// The T-wave alternans page.
#include <HolterTemplates/DlgTwa.h>

#include <HolterTemplates/StViewButtons.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterPageParts/ReviewCharts.h>
#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/HolterReportInterface.h>
#include <HolterReport/PrintFrame.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

using namespace holter_twa_view;
using holter_review::WM_HOLTER_HRTREND_SELECT;
using holter_ui::Text;
using platform::ui::FindChildById;

namespace {

// Indexed by the row of the speed combo box, so the order must match the entries added in
// OnInitDialog; kGains follows the same rule for the gain.
constexpr float kSpeeds[] = {12.5f, 25.0f, 50.0f};
constexpr float kGains[] = {5.0f, 10.0f, 20.0f};
// The trend's horizontal axis covers this many beats. Drawing and mouse selection both derive
// their pixels per beat from it.
constexpr int kTrendBeats = 120;
constexpr unsigned kMsgPrintPage = 2025;
constexpr unsigned kMsgPrintPrepare = 2026;
constexpr unsigned kMsgPrintPrepareDc = 2027;
const QColor kTwaAxisColour(0, 40, 99);

QString Face()
{
    // The text table may name a font for the language in use. When that entry is empty the common
    // review font is taken.
    return Text(12624).isEmpty() ? holterwidgets::ReviewFace() : Text(12624);
}

QFont PanelFont(int points, int weight)
{
    QFont font(Face());
    font.setPointSize(points);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

QString AxisLabel(float value)
{
    // Repeated adding of a float step can miss zero by a tiny amount, which would print as
    // something like 1e-08; such values are shown as 0.
    return std::fabs(value) < 0.000001f ? QStringLiteral("0") : QString::asprintf("%g", static_cast<double>(value));
}

}  // namespace

CDlgTwa::CDlgTwa(QWidget* parent) : CVelmoraBaseWnd(IDD_TWA_PAGE, parent)
{
    SetBKColor(RGB(245, 246, 250));
    m_nAdGain = CPatientManager::GetPatientInInstance()->GetADGain();
    SWaveInfo info;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(info);
    // The rate is a divisor when the curves are scaled, so a missing rate is replaced by 256.
    m_nRate = info.SampleRate > 0 ? info.SampleRate : 256;
    m_nLeads = info.LeadType;
    // The record is obtained from the data manager and is not deleted by this page.
    m_pResult = CHolterDataManager::GetInstance()->GetTwaOutRst();
    setFocusPolicy(Qt::StrongFocus);
}

CDlgTwa::~CDlgTwa()
{
    DestroyWindow();
}

void CDlgTwa::DestroyWindow()
{
    if (m_pTrend != nullptr) delete m_pTrend.data();
}

bool CDlgTwa::Valid() const
{
    // Only status 0 counts as a usable result. Painting, selection and the include and exclude
    // buttons all depend on this test.
    return m_pResult != nullptr && m_pResult->Status == 0;
}

void CDlgTwa::OnInitDialog()
{
    // Pixels per millimetre, about 3.78 at 96 dpi. Without a valid resolution the member keeps its
    // earlier value.
    if (logicalDpiX() > 0) m_pxPerMm = logicalDpiX() / 25.4;
    // From here on resizeEvent lays out the page. Layout checks for missing children, so a resize
    // during the rest of this method is harmless.
    m_bInit = true;
    if (auto* begin = FindChildById<QLineEdit>(this, IDC_TWA_BEGIN)) {
        CVelmoraDateTime time;
        CPatientManager::GetPatientInInstance()->GetBeginTime(time);
        begin->setText(QString::fromStdString(time.Format("%H:%M:%S", nullptr)));
        begin->setReadOnly(true);
    }
    if (auto* speed = FindChildById<QComboBox>(this, IDC_TWA_SPEED)) {
        speed->addItems({Text(9519), Text(9539), Text(9521)});
        speed->setCurrentIndex(1);
        // activated fires when the user picks an entry and not on setCurrentIndex, so code can
        // preset the box without running the handler.
        connect(speed, &QComboBox::activated, this, &CDlgTwa::OnSpeed);
    }
    if (auto* gain = FindChildById<QComboBox>(this, IDC_TWA_GAIN)) {
        gain->addItems({Text(9522), Text(9523), Text(9524)});
        gain->setCurrentIndex(1);
        connect(gain, &QComboBox::activated, this, &CDlgTwa::OnGain);
    }
    if (auto* lead = FindChildById<QComboBox>(this, IDC_TWA_LEAD)) {
        for (int i = 0; i < m_nLeads; ++i)
            lead->addItem(QString::fromStdString(CConvertString::ConvertWaveType(static_cast<EWaveType>(i), m_nLeads)));
        lead->setCurrentIndex(0);
        connect(lead, &QComboBox::activated, this, &CDlgTwa::OnLead);
    }
    if (auto* full = FindChildById<QRadioButton>(this, IDC_TWA_FULL)) {
        full->setText(Text(IDC_TWA_FULL));
        full->setChecked(true);
        // clicked likewise reports only user clicks, so the setChecked call inside OnBrief does
        // not start the handler again.
        connect(full, &QRadioButton::clicked, this, [this] { OnBrief(false); });
    }
    if (auto* brief = FindChildById<QRadioButton>(this, IDC_TWA_BRIEF)) {
        brief->setText(Text(IDC_TWA_BRIEF));
        connect(brief, &QRadioButton::clicked, this, [this] { OnBrief(true); });
    }
    if (auto* all = FindChildById<QCheckBox>(this, IDC_TWA_ALL_NORMAL)) {
        all->setText(Text(IDC_TWA_ALL_NORMAL));
        all->setChecked(true);
        connect(all, &QCheckBox::clicked, this, &CDlgTwa::OnAllNormal);
    }
    m_param = tagTwaParam{};
    m_zoom.Restore(m_param.Speed, m_param.Gain);
    // Must come before the beat strip is bound below, since this call fetches the result pointer
    // that the strip is given.
    RecomputeTwa(0);
    m_pTrend = new CDlgHRTrendWave(IDD_HR_TREND, nullptr);
    m_pTrend->setParent(this);
    m_pTrend->IsHasMenu(false);
    m_pTrend->SetYRange(0, 240, 60);
    m_pTrend->SetBackGroundColor(RGB(245, 246, 250));
    m_pTrend->Create(IDD_HR_TREND, this);
    m_pTrend->show();
    m_pBeats = new CNewQrsTwa(this);
    m_pBeats->OnInitDialog();
    // The strip receives the address of m_param, so the parameters have to stay in this object.
    // Binding comes before the waves are loaded.
    m_pBeats->Bind(m_pResult, &m_param);
    m_pBeats->LoadWindowWave();
    m_pBeats->show();
    const int buttons[] = {IDC_TWA_INCLUDE, IDC_TWA_EXCLUDE, IDC_TWA_PRINT};
    // The id is captured by value, so one lambda serves all three buttons and each still knows
    // which one it belongs to.
    for (const int id : buttons)
        if (auto* button = FindChildById<CVelmoraBTN>(this, id)) {
            st_views::SkinStandardButton(button, static_cast<unsigned>(id));
            connect(button, &QAbstractButton::clicked, this, [this, id] {
                if (id == IDC_TWA_INCLUDE)
                    OnInclude();
                else if (id == IDC_TWA_EXCLUDE)
                    OnExclude();
                else
                    OpenPrintPreview();
            });
            // A user without the editing right does not include or exclude beats.
            if (id != IDC_TWA_PRINT && CPatientManager::GetPatientInInstance()->GetClientType() == 0) button->hide();
        }
    Layout();
    // Done after Layout, when the strip has its final width.
    m_pBeats->SetScrollToFirstBeat();
}

void CDlgTwa::RecomputeTwa(int windowStart)
{
    // The runner is reset first, then gets the lead and the manual beat choices for that lead, and
    // last the window position. The result pointer is fetched again afterwards, so callers must
    // hand it on to the strip with Bind.
    m_runner.InitParam();
    m_runner.SetSelLeadType(static_cast<EWaveType>(m_param.Lead));
    // Choices are kept per lead: beats forced in or out on one lead do not affect another.
    // Indexing creates an empty set for a lead without choices.
    m_runner.SetBeatChoices(m_choices[m_param.Lead]);
    m_runner.SetRPos(windowStart);
    m_pResult = CHolterDataManager::GetInstance()->GetTwaOutRst();
}

const std::map<int, bool>& CDlgTwa::Choices() const
{
    // A const method cannot add an entry to the map, so a lead without choices gets a reference to
    // one shared empty map.
    static const std::map<int, bool> none;
    const auto it = m_choices.find(m_param.Lead);
    return it != m_choices.end() ? it->second : none;
}

void CDlgTwa::RebindBeats()
{
    if (m_pBeats == nullptr) return;
    // The light refresh, for changes that leave the window of beats as it was: waves, selection
    // and scroll position are not reset. AfterNewWindow is the full one.
    m_pBeats->Bind(m_pResult, &m_param);
    m_pBeats->update();
}

void CDlgTwa::AfterNewWindow()
{
    m_zoom.Restore(m_param.Speed, m_param.Gain);
    // An empty rectangle makes PaintAverages centre the averaged curves again, which undoes
    // earlier dragging.
    m_waveRect = QRect();
    update();
    if (m_pBeats == nullptr) return;
    m_pBeats->Bind(m_pResult, &m_param);
    // Load, clear, then scroll: the old selection referred to beats of the previous window and
    // must not survive into the new one.
    m_pBeats->LoadWindowWave();
    m_pBeats->ClearSelection();
    m_pBeats->SetScrollToFirstBeat();
    m_pBeats->update();
}

void CDlgTwa::OnSelectMinute(int minute)
{
    m_bCursor = false;
    if (minute < 0) {
        // A negative minute means that nothing is selected. The nonzero status makes Valid()
        // false, so the panels show the no-result message instead of old values.
        if (m_pResult != nullptr) m_pResult->Status = 5;
        m_param.WindowStart = -1;
        m_param.ViewStart = -1;
        if (m_pBeats != nullptr) {
            m_pBeats->Bind(m_pResult, &m_param);
            m_pBeats->LoadWindowWave();
            m_pBeats->ClearSelection();
            m_pBeats->update();
        }
        update();
        return;
    }
    // Converts the minute to a sample position with the sampling rate.
    const int start = WindowStartOfMinute(minute, m_nRate);
    RecomputeTwa(start);
    // Stored before AfterNewWindow, because the strip reads these parameters through its pointer
    // when it loads the waves.
    m_param.WindowStart = start;
    m_param.ViewStart = start;
    AfterNewWindow();
}

void CDlgTwa::OnSpeed(int index)
{
    m_param.Speed = kSpeeds[std::clamp(index, 0, 2)];
    // The zoom's base follows the chosen speed, so zooming starts from the new value. Any zoomed
    // speed is dropped, the gain is left alone, and both zoom directions become available again.
    m_zoom.BaseSpeed = m_zoom.Speed = m_param.Speed;
    m_zoom.InEnabled = m_zoom.OutEnabled = true;
    RebindBeats();
    update();
}

void CDlgTwa::OnGain(int index)
{
    m_param.Gain = kGains[std::clamp(index, 0, 2)];
    // As in OnSpeed, but for the gain: base and current gain are set together and the speed stays
    // as it is.
    m_zoom.BaseGain = m_zoom.Gain = m_param.Gain;
    m_zoom.InEnabled = m_zoom.OutEnabled = true;
    RebindBeats();
    update();
}

void CDlgTwa::OnLead(int index)
{
    // The inner max keeps the upper limit at 0 or more, since std::clamp requires that it is not
    // below the lower one.
    m_param.Lead = std::clamp(index, 0, std::max(0, m_nLeads - 1));
    if (auto* lead = FindChildById<QComboBox>(this, IDC_TWA_LEAD);
        lead != nullptr && lead->currentIndex() != m_param.Lead)
        lead->setCurrentIndex(m_param.Lead);
    // A start of -1 stands for no window; the analysis is then run from position 0.
    const int start = std::max(0, m_param.WindowStart);
    RecomputeTwa(start);
    AfterNewWindow();
}

void CDlgTwa::OnBrief(bool brief)
{
    // Brief limits the results panel to two lines and the averages panel to one pair of curves.
    // Both read the flag while painting, so a repaint is enough.
    m_param.Brief = brief;
    if (auto* button = FindChildById<QRadioButton>(this, brief ? IDC_TWA_BRIEF : IDC_TWA_FULL))
        button->setChecked(true);
    update();
}

void CDlgTwa::OnAllNormal(bool on)
{
    m_param.AllNormalBeats = on;
    if (auto* all = FindChildById<QCheckBox>(this, IDC_TWA_ALL_NORMAL)) all->setChecked(on);
    RebindBeats();
}

void CDlgTwa::OnInclude()
{
    if (!Valid() || m_pBeats == nullptr || m_pBeats->SelectedIndex() < 0 || m_pBeats->SelectedR() < 0) return;
    // The choice is stored under the beat's position and not its index, so it still finds the same
    // beat after the analysis has run again.
    m_choices[m_param.Lead][m_pBeats->SelectedR()] = true;
    RecomputeTwa(std::max(0, m_param.WindowStart));
    AfterNewWindow();
}

void CDlgTwa::OnExclude()
{
    if (!Valid() || m_pBeats == nullptr || m_pBeats->SelectedIndex() < 0 || m_pBeats->SelectedR() < 0) return;
    const int j = m_pBeats->SelectedIndex();
    // Only a beat that the analysis actually uses can be excluded. The range check stands before
    // the array access because the flags cover kMaxBeats entries.
    if (j >= holter_twa::kMaxBeats || m_pResult->BeatFlag == nullptr || m_pResult->BeatFlag[j] == 0) return;
    m_choices[m_param.Lead][m_pBeats->SelectedR()] = false;
    RecomputeTwa(std::max(0, m_param.WindowStart));
    AfterNewWindow();
}

void CDlgTwa::OnGrid()
{
    m_param.Grid = !m_param.Grid;
    update();
}

void CDlgTwa::OnZoomIn()
{
    if (!m_zoom.InEnabled) return;
    m_zoom.ZoomIn();
    update();
}

void CDlgTwa::OnZoomOut()
{
    if (!m_zoom.OutEnabled) return;
    // Repaints only when ZoomOut reports that it changed something.
    if (m_zoom.ZoomOut()) update();
}

void CDlgTwa::OnRestore()
{
    // Goes back to the speed and gain chosen in the combo boxes and recentres the curves.
    m_zoom.Restore(m_param.Speed, m_param.Gain);
    m_waveRect = QRect();
    update();
}

void CDlgTwa::UpdateWnd()
{
    if (m_pTrend != nullptr) {
        m_pTrend->InitData();
        m_pTrend->update();
    }
    // The gain is read again because it converts counts to microvolts in the panels. The analysis
    // is then repeated for the same window, and unlike AfterNewWindow this keeps the zoom and does
    // not clear the selection.
    m_nAdGain = CPatientManager::GetPatientInInstance()->GetADGain();
    RecomputeTwa(std::max(0, m_param.WindowStart));
    if (m_pBeats != nullptr) {
        m_pBeats->Bind(m_pResult, &m_param);
        m_pBeats->LoadWindowWave();
        m_pBeats->update();
    }
    update();
}

// ---- layout and painting ----

void CDlgTwa::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    if (m_bInit) Layout();
}

void CDlgTwa::Layout()
{
    const QRect client = rect().adjusted(2, 0, -2, 0);
    // The heart rate trend is 30 mm high whatever the screen resolution, 113 pixels at 96 dpi.
    const int trendBottom = client.top() + static_cast<int>(30 * m_pxPerMm);
    if (m_pTrend != nullptr)
        m_pTrend->setGeometry(client.left(), client.top(), client.width(), trendBottom - client.top());
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge. The 54
    // pixels below it hold the row of controls.
    const int b = client.bottom() + 1 - 54;
    // Panels and beat strip share the remaining height equally. On a page 800 high at 96 dpi, b is
    // 746 and h is (746 - 113 - 2) / 2 = 315, so the strip starts at 431 and the panels run from
    // 115 to 429.
    const int h = std::max(0, (b - trendBottom - 2) / 2);
    if (m_pBeats != nullptr) m_pBeats->setGeometry(client.left(), b - h, client.width(), h);
    const int top = trendBottom + 2;
    const int bottom = b - h - 2;
    // Three equal panels with two gaps of 5 pixels between them.
    const int w = (client.width() - 10) / 3;
    m_trendPanel = QRect(client.left(), top, w, std::max(0, bottom - top));
    m_avgPanel = m_trendPanel.translated(w + 5, 0);
    m_resultPanel = m_avgPanel.translated(w + 5, 0);
    const int row = client.bottom() + 1 - 45;
    const int l = client.left() + 5;
    const auto place = [this](int id, int x, int y, int width, int height) {
        // A control missing from the dialog is skipped.
        if (QWidget* child = FindChildById(this, id)) child->setGeometry(x, y, width, height);
    };
    place(IDC_TWA_FULL, l, row, 60, 36);
    place(IDC_TWA_BRIEF, l + 65, row, 60, 36);
    place(IDC_TWA_ALL_NORMAL, l + 130, row, 140, 36);
    place(IDC_TWA_SPEED, l + 275, row + 7, 100, 24);
    place(IDC_TWA_GAIN, l + 380, row + 7, 100, 24);
    place(IDC_TWA_LEAD, l + 485, row + 7, 100, 24);
    place(IDC_TWA_INCLUDE, l + 590, row + 3, 100, 30);
    place(IDC_TWA_EXCLUDE, l + 695, row + 3, 100, 30);
    // The last button shrinks on a narrow page instead of running over the edge. On a page 900
    // wide, l is 7 and the button gets 897 - 5 - 807 = 85 pixels.
    place(IDC_TWA_PRINT, l + 800, row + 3, std::max(0, std::min(100, client.right() - 5 - (l + 800))), 30);
    if (QWidget* begin = FindChildById(this, IDC_TWA_BEGIN)) begin->setGeometry(client.right() - 105, row + 7, 100, 24);
}

QRect CDlgTwa::PlotOf(const QRect& panel) const
{
    const auto mm = [this](double v) { return static_cast<int>(v * m_pxPerMm); };
    // The margins leave room for what is drawn around the plot: titles above, value labels on the
    // left, beat labels below. Painting and mouse selection both use this rectangle, so they agree
    // on where a beat lies.
    return QRect(QPoint(panel.left() + mm(10), panel.top() + mm(10)),
                 QPoint(panel.right() - mm(2), panel.bottom() - mm(6)));
}

QRect CDlgTwa::TrendPlot() const
{
    return PlotOf(m_trendPanel);
}

SAxis CDlgTwa::TrendAxis() const
{
    return TrendYAxis(m_pResult != nullptr ? m_pResult->Status : 1, m_param.TrendMin, m_param.TrendMax, m_nAdGain);
}

QStringList CDlgTwa::ResultLines() const
{
    QStringList lines;
    // An unusable result yields a single message line, which PaintResults centres in its panel.
    if (!Valid()) return {Text(9530)};
    const auto line = [&](unsigned id, int counts) {
        // Values are stored as converter counts and shown in microvolts, which requires the gain.
        lines << FormatWithInteger(Text(id), MicroVolts(counts, m_nAdGain));
    };
    // The TWA value and the five results after it in the record: 2 = 9535, 3 = 9534, 4 = 9536,
    // 5 = 9533, 6 = 9532.
    line(9531, m_pResult->AltMaxCopy);
    line(9532, m_pResult->AltSD);
    // The brief view stops after the first two values.
    if (!m_param.Brief) {
        line(9533, m_pResult->AltMean);
        line(9534, m_pResult->AltMax);
        line(9535, m_pResult->AltMaxIndex);
        line(9536, m_pResult->AltMin);
        line(9537, m_param.TrendMin);
        line(9538, m_param.TrendMax);
    }
    return lines;
}

void CDlgTwa::PaintTrend(QPainter& painter, const QRect& panel)
{
    const auto mm = [this](double v) { return static_cast<int>(v * m_pxPerMm); };
    painter.fillRect(panel, Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(PanelFont(10, 600));
    painter.drawText(QRect(panel.left(), panel.top(), panel.width(), mm(5)), Qt::AlignCenter, Text(9526));
    const QRect plot = PlotOf(panel);
    painter.setFont(PanelFont(8, 600));
    painter.drawText(QRect(plot.left(), plot.top() - mm(5), plot.width(), mm(4)), Qt::AlignLeft | Qt::AlignBottom,
                     Text(9527));
    const SAxis y = TrendAxis();
    QPen axisPen(kTwaAxisColour);
    axisPen.setWidthF(std::max(1.0, 0.3 * m_pxPerMm));
    painter.setPen(axisPen);
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    // On a plot 600 pixels wide one beat takes 5 pixels.
    const double pxBeat = plot.width() / static_cast<double>(kTrendBeats);
    for (int beat = 0; beat <= kTrendBeats; beat += 30) {
        const int x = plot.left() + static_cast<int>(beat * pxBeat);
        painter.drawLine(x, plot.bottom(), x, plot.bottom() + mm(1));
        QRect box(x - mm(4), plot.bottom() + mm(1), mm(8), mm(7));
        // The label of beat 120 would stick out on the right, so its box is pushed back inside the
        // plot.
        if (box.right() > plot.right()) box.moveRight(plot.right());
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, AxisLabel(static_cast<float>(beat)));
    }
    const double span = y.Max - y.Min;
    // An empty value range gives a scale of 0 instead of a division by zero.
    const double pxUnit = span > 0 ? plot.height() / span : 0;
    // The test on Step prevents an endless loop when it is 0. The small tolerance keeps the top
    // label, which rounding of the summed steps could otherwise lose.
    for (float v = y.Min; y.Step > 0 && v <= y.Max + 0.0001f; v += y.Step) {
        const int py = plot.bottom() - static_cast<int>((v - y.Min) * pxUnit);
        painter.drawLine(plot.left() - mm(1), py, plot.left(), py);
        painter.drawText(QRect(plot.left() - mm(10), py - mm(2), mm(9), mm(4)), Qt::AlignRight | Qt::AlignVCenter,
                         AxisLabel(v));
    }
    // Axes and labels are already drawn at this point, so a page without a usable result still
    // shows an empty chart.
    if (!Valid() || m_param.TrendMax == 0 || m_pResult->TPeak == nullptr || m_pResult->BeatFlag == nullptr) return;
    painter.save();
    painter.setClipRect(plot.adjusted(0, 0, 1, 1));
    painter.setPen(QPen(Qt::black, 1));
    const auto point = [&](int x, int16_t counts) {
        // Counts times 1000 divided by the gain: 20 counts at a gain of 200 make 100 microvolts. A
        // gain below 1 is treated as 1.
        const double uv = static_cast<double>(counts) * 1000.0 / std::max(1, m_nAdGain);
        return QPointF(plot.left() + x * pxBeat, plot.bottom() - (uv - y.Min) * pxUnit);
    };
    // Limits the start index to the array, as it comes from the record and is used to read TPeak.
    const int first = std::clamp<int>(m_pResult->FirstPair, 0, holter_twa::kMaxBeats - 1);
    QPolygonF curve;
    curve << point(0, m_pResult->TPeak[first]);
    // The starting beat is drawn on the axis itself and the following used beats at their own
    // count, 2, 3 and so on, which is where SelectTrendAt puts the cursor for them.
    int x = 2;
    const int end = std::min<int>(m_pResult->BeatTotal, holter_twa::kMaxBeats);
    for (int i = first + 1; i < end && x < kTrendBeats; ++i)
        if (m_pResult->BeatFlag[i] != 0) curve << point(x++, m_pResult->TPeak[i]);
    painter.drawPolyline(curve);
    painter.restore();
    // Drawn after the clip is removed, and kept 5 pixels short of the plot's top and bottom.
    if (m_bCursor && m_nCursorX >= 0) {
        painter.setPen(QColor(0, 255, 255));
        painter.drawLine(m_nCursorX, plot.top() + 5, m_nCursorX, plot.bottom() - 5);
    }
}

void CDlgTwa::PaintAverages(QPainter& painter, const QRect& panel)
{
    const auto mm = [this](double v) { return static_cast<int>(v * m_pxPerMm); };
    painter.fillRect(panel, Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(PanelFont(10, 600));
    painter.drawText(QRect(panel.left(), panel.top(), panel.width(), mm(5)), Qt::AlignCenter, Text(9528));
    const QRect area(QPoint(panel.left() + mm(2), panel.top() + mm(10)),
                     QPoint(panel.right() - mm(2), panel.bottom() - mm(2)));
    painter.save();
    painter.setClipRect(area);
    if (m_param.Grid) {
        int n = 0;
        // Grid lines are 1 mm apart, with every fifth one darker, as on ECG paper. The position is
        // a double, so fractions of a pixel do not add up to a drift.
        for (double x = area.left(); x <= area.right(); x += m_pxPerMm, ++n) {
            painter.setPen(n % 5 == 0 ? QColor(255, 168, 168) : QColor(255, 205, 205));
            painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
        }
        n = 0;
        for (double y = area.top(); y <= area.bottom(); y += m_pxPerMm, ++n) {
            painter.setPen(n % 5 == 0 ? QColor(255, 168, 168) : QColor(255, 205, 205));
            painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        }
    }
    if (Valid() && m_pResult->EvenWave != nullptr && m_pResult->OddWave != nullptr && m_nAdGain > 0) {
        // The rectangle is set on first use and then moved by dragging. Its centre decides where
        // the curves are drawn.
        if (m_waveRect.isEmpty()) m_waveRect = area;
        const QPointF centre = QRectF(m_waveRect).center();
        // Pixels per sample: at 25 mm per second, 96 dpi and 256 samples per second it is 25 *
        // 3.78 / 256 = 0.37.
        const double xStep = m_zoom.Speed * m_pxPerMm / m_nRate;
        // Pixels per count: with 10 mm per mV and 200 counts per mV it is 10 * 3.78 / 200 = 0.19.
        const double yScale = m_zoom.Gain * m_pxPerMm / m_nAdGain;
        const int pairs = m_param.Brief ? std::min<int>(1, m_pResult->Episodes)
                                        : std::clamp<int>(m_pResult->Episodes, 0, holter_twa::kEpisodes);
        const auto wave = [&](const int16_t* samples, int length, const QColor& colour) {
            // Each curve owns kRow samples in a shared array, and a longer length would read on
            // into the next curve.
            length = std::clamp(length, 0, holter_twa::kRow);
            QPolygonF line;
            // A curve is centred by its own length, so an even and an odd curve of different
            // lengths still share the same middle.
            const double left = centre.x() - ((length - 1) * xStep) / 2;
            for (int s = 0; s < length; ++s)
                line << QPointF(left + s * xStep, centre.y() - samples[s] * yScale);
            painter.setPen(QPen(colour, 1));
            painter.drawPolyline(line);
        };
        for (int i = 0; i < pairs; ++i) {
            // Curve i starts at i * kRow in the flat array. The even curve is blue and the odd one
            // green, drawn second and therefore on top.
            wave(m_pResult->EvenWave + i * holter_twa::kRow, m_pResult->EvenLen[i], QColor(0, 0, 255));
            wave(m_pResult->OddWave + i * holter_twa::kRow, m_pResult->OddLen[i], QColor(0, 255, 96));
        }
    }
    painter.restore();
    painter.setPen(Qt::black);
    painter.setFont(PanelFont(8, 600));
    painter.drawText(
        area, Qt::AlignRight | Qt::AlignTop,
        QString::asprintf("%gmm/s , %gmm/mV", static_cast<double>(m_zoom.Speed), static_cast<double>(m_zoom.Gain)));
}

void CDlgTwa::PaintResults(QPainter& painter, const QRect& panel)
{
    const auto mm = [this](double v) { return static_cast<int>(v * m_pxPerMm); };
    painter.fillRect(panel, Qt::white);
    painter.setPen(Qt::black);
    painter.setFont(PanelFont(10, 600));
    painter.drawText(QRect(panel.left(), panel.top(), panel.width(), mm(5)), Qt::AlignCenter, Text(9529));
    painter.setFont(PanelFont(10, 400));
    const QStringList lines = ResultLines();
    if (!Valid()) {
        painter.drawText(panel, Qt::AlignCenter | Qt::TextWordWrap, lines.value(0));
        return;
    }
    const QRect plot = PlotOf(panel);
    int y = plot.top() + 2;
    // The line spacing follows the font, so the lines do not overlap at other resolutions.
    const int step = painter.fontMetrics().height() + 2;
    for (const QString& line : lines) {
        painter.drawText(QPoint(plot.left() + 20, y + painter.fontMetrics().ascent()), line);
        y += step;
    }
}

void CDlgTwa::PaintTo(QPainter& painter)
{
    PaintTrend(painter, m_trendPanel);
    PaintAverages(painter, m_avgPanel);
    PaintResults(painter, m_resultPanel);
}

void CDlgTwa::paintEvent(QPaintEvent* event)
{
    CVelmoraBaseWnd::paintEvent(event);
    // The image starts out transparent, so the background painted by the base class stays visible
    // between the panels.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is drawn on the page.
        QPainter memory(&image);
        PaintTo(memory);
    }
    QPainter(this).drawImage(0, 0, image);
}

QImage CDlgTwa::Render()
{
    return grab().toImage();
}

// ---- mouse, keys, menu ----

int CDlgTwa::SelectTrendAt(int x)
{
    const QRect plot = TrendPlot();
    if (!Valid() || plot.width() <= 0 || m_pBeats == nullptr) return -1;
    const double pxBeat = plot.width() / static_cast<double>(kTrendBeats);
    // Turns a pixel into the count of a used beat, starting from 1. With the plot starting at 50
    // and 5 pixels per beat, x = 62 gives floor(2.4) + 1 = 3, and the cursor is put at 65.
    const int g = static_cast<int>(std::floor((x - plot.left()) / pxBeat)) + 1;
    const int n = UsedBeatCount(m_pResult->BeatFlag, holter_twa::kMaxBeats);
    if (g < 1 || g > n) return -1;
    m_nCursorX = plot.left() + static_cast<int>(g * pxBeat);
    update(m_trendPanel);
    // Skipped beats are missing from the trend, so the count has to be turned back into an index
    // into the window's beats before the beat can be looked up.
    const int j = NthUsedBeat(m_pResult->BeatFlag, holter_twa::kMaxBeats, g);
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    if (j < 0 || beats == nullptr) return -1;
    int r = 0;
    // The index is relative to the window, so it is combined with the window's first beat to find
    // the entry in the full beat map. A failed lookup leaves the strip unchanged.
    if (!beats->GetAt(MapIndexOfEntry(FirstWindowBeat(*beats, m_param.WindowStart), j), &r, nullptr)) return -1;
    const double pps = m_param.Speed * m_pBeats->PxPerMm() / m_nRate;
    // Half the strip's width in samples. At 800 pixels, 25 mm per second, 96 dpi and 256 samples
    // per second it is 1083, so starting the view at r - half puts the beat in the middle.
    const int half = static_cast<int>(m_pBeats->width() / pps / 2);
    m_pBeats->LoadWindowWave();
    m_pBeats->ShowAndSelect(r - half, r);
    m_pBeats->update();
    return j;
}

void CDlgTwa::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // A click outside the plot, or without a usable result, removes the cursor.
        m_bCursor = Valid() && TrendPlot().contains(p);
        if (m_bCursor) SelectTrendAt(p.x());
        update(m_trendPanel);
        if (m_avgPanel.contains(p)) {
            // Dragging begins only in the averages panel and lasts until a button is released.
            m_bDrag = true;
            m_lastPoint = p;
        }
    }
    CVelmoraBaseWnd::mousePressEvent(event);
}

void CDlgTwa::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (m_bDrag && m_avgPanel.contains(p)) {
        if (m_waveRect.isEmpty()) m_waveRect = m_avgPanel;
        // Moves by the step since the last handled event. Points outside the panel are ignored and
        // do not change m_lastPoint.
        m_waveRect.translate(p - m_lastPoint);
        m_lastPoint = p;
        update(m_avgPanel);
    }
}

void CDlgTwa::mouseReleaseEvent(QMouseEvent*)
{
    m_bDrag = false;
}

void CDlgTwa::keyPressEvent(QKeyEvent* event)
{
    // The page keeps every key; the arrows move the trend cursor.
    const QRect plot = TrendPlot();
    if (m_bCursor && Valid() && plot.width() > 0) {
        const double pxBeat = plot.width() / static_cast<double>(kTrendBeats);
        const int n = UsedBeatCount(m_pResult->BeatFlag, holter_twa::kMaxBeats);
        if (event->key() == Qt::Key_Left)
            SelectTrendAt(std::max(plot.left(), static_cast<int>(m_nCursorX - pxBeat)));
        else if (event->key() == Qt::Key_Right)
            SelectTrendAt(std::min(static_cast<int>(m_nCursorX + pxBeat), plot.left() + static_cast<int>(n * pxBeat)));
    }
    event->accept();
}

void CDlgTwa::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu belongs to the averages panel; a right click elsewhere on the page opens nothing.
    if (!m_avgPanel.contains(event->pos())) return;
    QMenu menu(this);
    menu.addAction(Text(36074), this, &CDlgTwa::OnGrid);
    // The entry is greyed by the same flag that OnZoomIn checks, so menu and handler agree on when
    // zooming is possible.
    menu.addAction(Text(36075), this, &CDlgTwa::OnZoomIn)->setEnabled(m_zoom.InEnabled);
    menu.addAction(Text(36076), this, &CDlgTwa::OnRestore);
    menu.addAction(Text(36077), this, &CDlgTwa::OnZoomOut)->setEnabled(m_zoom.OutEnabled);
    menu.exec(event->globalPos());
}

// ---- messages and printing ----

void CDlgTwa::OpenPrintPreview()
{
    // The frame deletes itself once its window is destroyed.
    auto* frame = new CPrintFrame;
    if (frame->CreateFrame(this) != 0) frame->DoPrintView();
}

bool CDlgTwa::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == WM_HOLTER_HRTREND_SELECT) {
        // lParam holds the minute picked in the heart rate trend. A negative one clears the
        // result.
        OnSelectMinute(static_cast<int>(lParam));
        result = 0;
        return true;
    }
    if (message == kMsgPrintPrepare || message == kMsgPrintPrepareDc) {
        result = 1;  // one portrait page
        return true;
    }
    if (message == kMsgPrintPage) {
        result = 0;
        // A copy, so the printed view position can be adjusted without moving the page itself.
        tagTwaParam param = m_param;
        // The report prints the part that the strip currently shows. If no window is selected, the
        // next line replaces the position with -1.
        param.ViewStart = m_pBeats != nullptr ? m_pBeats->ViewStart() : m_param.ViewStart;
        if (m_param.WindowStart < 0) param.ViewStart = -1;
        // wParam and lParam carry pointers to the sender's device context and print information,
        // used only during this call. Without a report object nothing is drawn, yet the message
        // still counts as handled.
        if (CHolterReportInterface* report = CHolterReportFactory::GetInstance(EPrintType(0)))
            report->PrintTWAReport(reinterpret_cast<platform::ui::DeviceContext*>(wParam),
                                   reinterpret_cast<CPrintInfo*>(lParam), m_pResult, &param);
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}
