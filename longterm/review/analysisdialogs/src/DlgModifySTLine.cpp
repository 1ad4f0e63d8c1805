// The ST measuring-point panel and its point window.
#include <HolterAnalysisDialogs/DlgModifySTLine.h>

#include <HolterAnalysisDialogs/DialogText.h>

#include <HolterAnalysisDialogs/DlgAnsData.h>
#include <HolterWidgets/VelmoraBTN.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterRecording/HolterEcgRecordReader.h>
#include <HolterRecording/HolterRecordingBase.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>

#include <algorithm>
#include <filesystem>

using holter_view::Text;
using platform::ui::DeviceContext;

namespace {

// Shows one beat's ECG wave with the base, J and measuring marks of the ST settings, and lets the
// user move those marks. The panel holds the lead buttons, slider and step buttons; the point
// window it creates reads the wave, draws it and handles mouse and keys. Marks are kept in
// milliseconds from R and turned into pixels for drawing; a drag turns pixels back into
// milliseconds, passes them through MoveStPoint, saves the settings and tells the parameter page.
// The panel numbers beats from 1 and the point window from 0. The point window must have run its
// OnInitDialog before the panel sets its leads or lays it out.
constexpr int kAllLeads = 12;
constexpr float kPreRFraction = 0.3f;
constexpr double kDisplaySpeed = 100.0;  // mm/s
constexpr double kDisplayGain = 2.0;

CHolterMapData<tagDecResult>* Beats() { return CHolterDataManager::GetInstance()->GetQrsRst(); }

int ContainerBeatCount()
{
    // The map can be null, so a caller that needs only the count gets 0 and treats that like an
    // empty recording.
    CHolterMapData<tagDecResult>* beats = Beats();
    return beats != nullptr ? beats->GetSize() : 0;
}

// The R position of beat `index`; 0 when there is none.
int BeatR(int index)
{
    CHolterMapData<tagDecResult>* beats = Beats();
    int key = 0;
    tagDecResult* beat = nullptr;
    if (beats == nullptr || index < 0 || index >= beats->GetSize() || !beats->GetAt(index, &key, &beat))
        return 0;
    // An entry without beat data falls back to the map key. Callers read a result of 0 as "no
    // beat", so a position of 0 is never drawn.
    return beat != nullptr ? beat->R : key;
}

// Channel1 of the settings, 0 for a lead above 2 on a recording without 12 leads.
int LeadFromSettings(int leadType)
{
    SCfgAna ana;
    CEnvSingleton::Instance()->GetCfgAna(ana);
    int lead = ana.Channel1;
    if (leadType != 12 && lead > 2)
        lead = 0;
    return lead;
}

}  // namespace

// Applies a shift in milliseconds to one mark and keeps the set consistent: J never ends up beyond
// the measuring point. Both dragging and the arrow keys go through here, so the limits belong in
// this function.
void MoveStPoint(SCfgST& st, int point, int deltaMs)
{
    switch (point) {
    case ST_POINT_BASE:
        // The base point is stored as a distance before R, so a move to the right makes it
        // smaller: 80 with a shift of +10 becomes 70, if the limits allow it.
        st.BasePoint = std::clamp(st.BasePoint - deltaMs, kBasePointMin, kBasePointMax);
        break;
    case ST_POINT_J:
        st.ThirdPoint += deltaMs;
        // J stops at the measuring point rather than pushing it along: J 60 moved by +50 with the
        // measuring point at 100 ends at 100.
        if (st.ThirdPoint > st.MeasuerPoint)
            st.ThirdPoint = st.MeasuerPoint;
        // The upper limit wins over the lower one. If the measuring point itself lies below
        // kAfterRPointMin, J takes the measuring point's value, so the floor cannot lift it past
        // that mark.
        if (st.ThirdPoint < kAfterRPointMin)
            st.ThirdPoint = std::min(kAfterRPointMin, st.MeasuerPoint);
        break;
    case ST_POINT_MEASURE:
        st.MeasuerPoint = std::clamp(st.MeasuerPoint + deltaMs, kAfterRPointMin, kMeasurePointMax);
        // Moving the measuring point left takes J with it: with J at 90, a measuring point going
        // from 100 to 70 leaves both at 70. One move can therefore change two fields, which
        // StoreAndReport allows for.
        st.ThirdPoint = std::min(st.ThirdPoint, st.MeasuerPoint);
        break;
    default:
        break;
    }
}

// ---- the point window ----

CDlgModifySTPoint::CDlgModifySTPoint(QWidget* parent) : QWidget(parent)
{
    platform::ui::LoadLayoutInto(this, TemplateLayoutName(IDD_ST_POINT));
    // Without a focus policy the window could not take focus by click or tab, and the arrow keys
    // would not reach keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

CDlgModifySTPoint::~CDlgModifySTPoint() = default;

// Loads the wave information first, because the lead choice, the time text and the scale depend on
// it. ComputeScale comes last, as it also reads the wave and needs the lead, the ST settings and
// the R position.
void CDlgModifySTPoint::OnInitDialog()
{
    setFocus();
    CPatientManager::GetPatientInInstance()->GetWaveInfo(m_waveInfo);
    m_nLead = LeadFromSettings(m_waveInfo.LeadType);
    m_leads = {m_nLead};
    CEnvSingleton::Instance()->GetCfgST(m_cfgST);
    m_nBeat = 0;
    m_nRPos = BeatR(0);
    if (m_nRPos != 0)
        MakeTimeText();
    velmora_def::CSizeF perMm;
    CHolterGlobalParamSingleton::GetInstance()->GetSizePerMM(perMm);
    m_bInited = true;
    // If no pixel size is configured, the screen's logical resolution is used: 96 dpi divided by
    // 25.4 gives about 3.78 pixels per millimetre.
    ComputeScale(perMm.cx > 0.0 ? perMm.cx : logicalDpiX() / 25.4);
}

// Derives the window width in pixels and samples, then refreshes whatever depends on it. A window
// of 1000 ms at 4 pixels per mm is 1000 * 100 * 4 / 1000 = 400 pixels; at 500 samples per second
// it holds 500 samples, so 1.25 samples per pixel.
void CDlgModifySTPoint::ComputeScale(double pixelsPerMm)
{
    const int rate = m_waveInfo.SampleRate;
    m_nWindowPx = static_cast<int>(m_nWindowMs * kDisplaySpeed * pixelsPerMm / 1000);
    m_nWindowSamples = static_cast<int>(rate * m_nWindowMs / 1000.0 + 0.5);
    // A zero width would make this a division by zero; the ratio of 1 then treats a pixel as one
    // sample.
    m_fSamplesPerPixel = m_nWindowPx > 0 ? static_cast<float>(m_nWindowSamples) / static_cast<float>(m_nWindowPx) : 1.0f;
    ComputePixelDistances();
    ReadWaves();
    update();
}

int CDlgModifySTPoint::PixelsOf(int ms) const
{
    // Milliseconds become whole samples first, then pixels. With 500 samples per second and 1.25
    // samples per pixel, 80 ms is 40 samples and 40 / 1.25 + 0.5 truncates to 32 pixels.
    const int samples = m_waveInfo.SampleRate * ms / 1000;
    if (m_fSamplesPerPixel > 1.0f)
        return static_cast<int>(static_cast<float>(samples) / m_fSamplesPerPixel + 0.5f);
    return samples;
}

void CDlgModifySTPoint::ComputePixelDistances()
{
    m_nIsoPx = PixelsOf(m_cfgST.BasePoint);
    m_nJPx = PixelsOf(m_cfgST.ThirdPoint);
    m_nMeasurePx = PixelsOf(m_cfgST.MeasuerPoint);
}

// Reads the wave around the current R position once for each lead in m_leads. With no beat the old
// waves stay; if the file is missing or does not open, m_waves is left empty and paintEvent draws
// no strip.
void CDlgModifySTPoint::ReadWaves()
{
    if (m_nRPos == 0)
        return;
    m_waves.clear();
    CPatientManager* patient = CPatientManager::GetPatientInInstance();
    const std::string path = patient->GetDataFilePath();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return;  // never create a recording that is not there
    CHolterRecordingBase file(path, true);
    if (!file.IsOpen())
        return;
    CHolterEcgRecordReader* reader = &CHolterEcgRecordReader::Instance();
    reader->SetFileInterface(&file);
    reader->SetQRSResultPtr(Beats());
    reader->SetWaveInfo(m_waveInfo);
    for (int lead : m_leads) {
        std::vector<SWaveData> one;
        reader->ReadMultiWaveData(one, static_cast<EWaveType>(lead), {m_nRPos}, m_nWindowMs, m_nWindowPx, kDisplayGain,
                                  true, kPreRFraction);
        // An empty wave is stored when the reader returns nothing, so m_waves keeps the same order
        // and length as m_leads.
        m_waves.push_back(one.empty() ? SWaveData{} : one.front());
    }
    // The reader is a shared instance and outlives the local file object, so its pointer has to be
    // cleared before the file goes out of scope.
    reader->SetFileInterface(nullptr);
}

void CDlgModifySTPoint::MakeTimeText()
{
    const int rate = std::max(1, static_cast<int>(m_waveInfo.SampleRate));
    CVelmoraDateTime begin;
    CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
    // Seconds and the remainder are converted separately in 64 bits, since R times 1000 overflows
    // an int after about 2.1 million samples. R 100125 at 250 per second gives 400 s and 125
    // samples left, so 400500 ms.
    const int64_t ms = int64_t{m_nRPos / rate} * 1000 + static_cast<int>((m_nRPos % rate) * 1000.0 / rate);
    m_strTime = QString::fromStdString(
        CVelmoraDateTime::TimeToString(CVelmoraDateTime::AddMilliSecond(begin.GetDateTime(), ms), "%H:%M:%S"));
}

// The three setters take a value from outside and only redraw. They neither save nor send a
// message, so a page that calls them in answer to WM_HOLTER_ST_POINTS_EDITED does not start a
// loop.
void CDlgModifySTPoint::SetBasePoint(int ms)
{
    if (ms == m_cfgST.BasePoint)
        return;
    m_cfgST.BasePoint = ms;
    ComputePixelDistances();
    update();
}

void CDlgModifySTPoint::SetMeasurePoint(int ms)
{
    if (ms == m_cfgST.MeasuerPoint)
        return;
    m_cfgST.MeasuerPoint = ms;
    ComputePixelDistances();
    update();
}

void CDlgModifySTPoint::SetJPoint(int ms)
{
    if (ms == m_cfgST.ThirdPoint)
        return;
    m_cfgST.ThirdPoint = ms;
    // The measuring point is reloaded from the saved settings too, so the J mark is drawn against
    // the value stored at that moment.
    SCfgST stored;
    CEnvSingleton::Instance()->GetCfgST(stored);
    m_cfgST.MeasuerPoint = stored.MeasuerPoint;
    ComputePixelDistances();
    update();
}

void CDlgModifySTPoint::SelectBeat(int index)
{
    CHolterMapData<tagDecResult>* beats = Beats();
    if (index == m_nBeat || beats == nullptr)
        return;
    m_nBeat = std::min(index, beats->GetSize());
    const int r = BeatR(m_nBeat);
    // The previous wave and time text stay on screen if the beat has no R position.
    if (r == 0)
        return;
    m_nRPos = r;
    ReadWaves();
    MakeTimeText();
    update();
}

void CDlgModifySTPoint::SetLeads(const std::vector<int>& leads)
{
    m_leads = leads;
    ReadWaves();
    update();
}

// Saves the marks that differ from `before` and then notifies the parameter page. The changed
// fields are written onto a fresh copy of the settings, so values saved elsewhere since this
// window loaded its own copy are not overwritten.
void CDlgModifySTPoint::StoreAndReport(const SCfgST& before)
{
    ComputePixelDistances();
    update();
    SCfgST stored;
    CEnvSingleton* env = CEnvSingleton::Instance();
    env->GetCfgST(stored);
    if (m_cfgST.BasePoint != before.BasePoint)
        stored.BasePoint = m_cfgST.BasePoint;
    if (m_cfgST.MeasuerPoint != before.MeasuerPoint)
        stored.MeasuerPoint = m_cfgST.MeasuerPoint;
    if (m_cfgST.ThirdPoint != before.ThirdPoint)
        stored.ThirdPoint = m_cfgST.ThirdPoint;
    env->SaveCfgST(stored);
    // Sent after saving, so a page that reads the settings on this message finds the new values.
    // The page is optional and may be null.
    if (m_hParamPage != nullptr)
        platform::ui::SendWindowMessage(m_hParamPage, WM_HOLTER_ST_POINTS_EDITED, 0, 0);
}

void CDlgModifySTPoint::DragBy(int dx)
{
    if (m_nActivePoint == ST_POINT_NONE)
        return;
    // Turns the mouse distance into samples and then milliseconds. At 1.5 samples per pixel and
    // 250 samples per second, 4 pixels give 6.5, cut to 6 samples, which is 24 ms.
    const int samples = m_fSamplesPerPixel > 1.0f ? static_cast<int>(dx * m_fSamplesPerPixel + 0.5f) : dx;
    const int rate = std::max(1, static_cast<int>(m_waveInfo.SampleRate));
    const SCfgST before = m_cfgST;
    MoveStPoint(m_cfgST, m_nActivePoint, samples * 1000 / rate);
    StoreAndReport(before);
}

void CDlgModifySTPoint::KeyStep(int direction)
{
    if (m_nActivePoint == ST_POINT_NONE)
        return;
    const SCfgST before = m_cfgST;
    // One key press is 1 ms. MoveStPoint reverses the sign for the base point, so the left key
    // moves that mark left as well.
    MoveStPoint(m_cfgST, m_nActivePoint, direction);
    StoreAndReport(before);
}

// Centres the window's width in the widget and trims 30 pixels from each side. A widget 600 wide
// with a 400 pixel window gives a strip from 130 to 470.
RECT CDlgModifySTPoint::StripRect() const
{
    const int left = (width() - m_nWindowPx) / 2 + 30;
    const int right = (width() + m_nWindowPx) / 2 - 30;
    return RECT{left, 0, right, height()};
}

void CDlgModifySTPoint::paintEvent(QPaintEvent*)
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the device context on the image before that image is painted onto
        // the widget.
        DeviceContext dc(&image);
        m_painter.SetBound(RECT{0, 0, width(), height()});
        m_painter.DrawBackGround(&dc);
        if (m_nRPos != 0 && !m_waves.empty()) {
            const RECT strip = StripRect();
            m_painter.SetBound(strip);
            m_painter.SetWaveRect(strip);
            // The first wave is set before the marks are drawn. The marks go down first so that
            // the waves, one per lead, lie on top of them.
            m_painter.SetWaveData(m_waves.front(), 0);
            m_painter.DrawSTMeasureLine(&dc, m_nIsoPx, m_nJPx, m_nMeasurePx);
            for (const SWaveData& wave : m_waves) {
                m_painter.SetWaveData(wave, 0);
                m_painter.DrawPrevAnalySTMeasureWave(&dc);
            }
        }
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
    if (m_nRPos == 0)
        return;
    QFont font(holterwidgets::ReviewFace());
    font.setPointSize(9);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    const QRect a = rect().adjusted(2, 2, -2, -2);
    painter.drawText(QRect(a.left(), a.top(), 150, 20), Qt::AlignCenter,
                     QStringLiteral("%1/%2").arg(m_nBeat + 1).arg(ContainerBeatCount()));
    QRect column(a.right() - 150, a.top(), 150, 20);
    for (const auto& [id, value] : {std::pair{15513u, m_cfgST.BasePoint}, {15546u, m_cfgST.ThirdPoint},
                                    {15514u, m_cfgST.MeasuerPoint}}) {
        // A text with a conversion is a format for the value, checked before use: a language
        // text never reaches printf unchecked.
        QString text = Text(id);
        text = text.contains(QLatin1Char('%'))
                   ? QString::fromStdString(FormatTextChecked(id, text.toStdString(), "%d", {static_cast<int>(value)}))
                   : text + QString::number(value);
        painter.drawText(column, Qt::AlignCenter, text);
        column.translate(0, 20);
    }
    // Skips one row, leaving a gap between the three values and the speed and gain text.
    column.translate(0, 20);
    const QString gain = Text(7016);
    painter.drawText(column, Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("%1mm/s  %2").arg(kDisplaySpeed).arg(gain));
    painter.drawText(QRect(a.left(), a.bottom() - 20, a.width(), 20), Qt::AlignLeft | Qt::AlignVCenter, m_strTime);
}

void CDlgModifySTPoint::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize can arrive before OnInitDialog has loaded the settings. After that, each resize
    // reads the wave again, because its width in pixels belongs to the scale.
    if (!m_bInited)
        return;
    velmora_def::CSizeF perMm;
    CHolterGlobalParamSingleton::GetInstance()->GetSizePerMM(perMm);
    ComputeScale(perMm.cx > 0.0 ? perMm.cx : logicalDpiX() / 25.4);
}

void CDlgModifySTPoint::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    m_bDragging = true;
    m_nLastX = event->position().toPoint().x();
    m_nLastY = event->position().toPoint().y();
}

void CDlgModifySTPoint::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Mouse tracking delivers moves without a pressed button too, so the drag flag decides. The
    // last position is updated on every move, which makes each DragBy receive only the step since
    // the previous event.
    if (m_bDragging && m_nActivePoint != ST_POINT_NONE && at.x() != m_nLastX)
        DragBy(at.x() - m_nLastX);
    m_nLastX = at.x();
    m_nLastY = at.y();
}

void CDlgModifySTPoint::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The active mark is chosen on release, not on press. A click selects a mark, and a later drag
    // or arrow key moves it.
    m_nActivePoint = m_painter.GetPointInRectType(POINT{at.x(), at.y()});
    m_bDragging = false;
    m_nLastX = 0;
    m_nLastY = 0;
    update();
}

void CDlgModifySTPoint::keyPressEvent(QKeyEvent* event)
{
    if (m_nActivePoint != ST_POINT_NONE && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        KeyStep(event->key() == Qt::Key_Left ? -1 : 1);
        event->accept();
        return;
    }
    // Other keys, and arrows with no active mark, go to the base class, which lets the parent
    // handle them.
    QWidget::keyPressEvent(event);
}

// ---- the panel ----

CDlgModifySTLinePanel::CDlgModifySTLinePanel(QWidget* parent) : CVelmoraBaseWnd(IDD_ST_PANEL, parent) 
{
    holter_view::SizeToTemplate(this, IDD_ST_PANEL);
}

CDlgModifySTLinePanel::~CDlgModifySTLinePanel() = default;

void CDlgModifySTLinePanel::SetParamPage(QWidget* page)
{
    m_hParamPage = page;
    // The page may be set before or after the point window exists; OnInitDialog passes the stored
    // page on when it creates the window.
    if (m_pPointWnd != nullptr)
        m_pPointWnd->SetParamPage(page);
}

void CDlgModifySTLinePanel::OnInitDialog()
{
    // Lead buttons have consecutive ids and sit at the front of the array; slots 13 and 14 hold
    // the step buttons. An entry can be null, so it is checked before use.
    for (int i = 0; i < kSTLeadButtons; ++i)
        m_pButtons[static_cast<size_t>(i)] = platform::ui::FindChildById<CVelmoraBTN>(this, IDC_ST_FIRST_LEAD + i);
    m_pButtons[13] = platform::ui::FindChildById<CVelmoraBTN>(this, IDC_ST_PREV_BEAT);
    m_pButtons[14] = platform::ui::FindChildById<CVelmoraBTN>(this, IDC_ST_NEXT_BEAT);
    SWaveInfo wave;
    CPatientManager::GetPatientInInstance()->GetWaveInfo(wave);
    m_nLeadType = wave.LeadType;
    for (CVelmoraBTN* button : m_pButtons)
        holter_view::SkinButton(button, button != nullptr ? button->text() : QString());
    holter_view::SkinButton(m_pButtons[13], Text(IDC_ST_PREV_BEAT));
    holter_view::SkinButton(m_pButtons[14], Text(IDC_ST_NEXT_BEAT));

    m_nBeatCount = ContainerBeatCount();
    for (CVelmoraBTN* step : {m_pButtons[13], m_pButtons[14]})
        if (step != nullptr)
            step->setEnabled(m_nBeatCount != 0);
    if (auto* slider = platform::ui::FindChildById<QSlider>(this, IDC_ST_BEAT_SLIDER)) {
        // The slider counts from 1, and its range stays valid with no beats. Its start value is
        // set before the signal is connected, so that setting it does not count as a step.
        slider->setRange(1, std::max(1, m_nBeatCount));
        slider->setValue(1);
        connect(slider, &QSlider::valueChanged, this, [this](int position) {
            if (position != m_nBeatNo && m_nBeatCount != 0)
                StepTo(position, false);
        });
    }
    // A three-lead recording names its first three buttons CH1 to CH3 and hides indexes 3 to 11;
    // index 12, all leads, stays.
    if (m_nLeadType == 3) {
        for (int i = 0; i < 3; ++i)
            if (m_pButtons[static_cast<size_t>(i)] != nullptr)
                m_pButtons[static_cast<size_t>(i)]->SetText(QStringLiteral("CH%1").arg(i + 1));
        for (int i = 3; i < 12; ++i)
            if (m_pButtons[static_cast<size_t>(i)] != nullptr)
                m_pButtons[static_cast<size_t>(i)]->hide();
    }
    for (int i = 0; i < kSTLeadButtons; ++i)
        if (CVelmoraBTN* button = m_pButtons[static_cast<size_t>(i)])
            connect(button, &QAbstractButton::clicked, this, [this, i] { OnLeadButton(i); });
    if (m_pButtons[13] != nullptr)
        connect(m_pButtons[13], &QAbstractButton::clicked, this, [this] { OnPrevBeat(); });
    if (m_pButtons[14] != nullptr)
        connect(m_pButtons[14], &QAbstractButton::clicked, this, [this] { OnNextBeat(); });
    if (auto* counter = platform::ui::FindChildById<QLabel>(this, IDC_ST_BEAT_COUNTER))
        counter->setText(QStringLiteral("%1/%2").arg(m_nBeatNo).arg(m_nBeatCount));

    m_pPointWnd = new CDlgModifySTPoint(this);
    m_pPointWnd->SetParamPage(m_hParamPage);
    // The window picks its lead from the settings here, so this must come before OwnLead is asked
    // for.
    m_pPointWnd->OnInitDialog();
    OnLeadButton(m_pPointWnd->OwnLead());
    // From here on resizeEvent uses m_pPointWnd without a null check, so the flag may be set only
    // once the window exists. The call with a null event then does the first layout.
    m_bInited = true;
    resizeEvent(nullptr);
}

void CDlgModifySTLinePanel::resizeEvent(QResizeEvent* event)
{
    if (event != nullptr)
        CVelmoraBaseWnd::resizeEvent(event);
    if (!m_bInited)
        return;
    // Puts the lead buttons along the bottom edge and finds the top of the tallest one. The point
    // window fills the space between the step buttons and that row with a 3 pixel margin: a row
    // top of 276 gives 272 as its last pixel line.
    int rowTop = height();
    for (int i = 0; i < kSTLeadButtons; ++i) {
        if (CVelmoraBTN* button = m_pButtons[static_cast<size_t>(i)]) {
            button->move(button->x(), height() - button->height());
            rowTop = std::min(rowTop, button->y());
        }
    }
    const int top = m_pButtons[13] != nullptr ? m_pButtons[13]->geometry().bottom() + 1 : 0;
    m_pPointWnd->setGeometry(QRect(QPoint(3, top + 3), QPoint(width() - 1 - 3, rowTop - 1 - 3)));
    m_pPointWnd->show();
}

int CDlgModifySTLinePanel::SelectedLead() const
{
    for (int i = 0; i < kSTLeadButtons; ++i)
        if (m_bLeadSelected[static_cast<size_t>(i)])
            return i;
    return -1;
}

void CDlgModifySTLinePanel::OnLeadButton(int index)
{
    if (index < 0 || index >= kSTLeadButtons || m_pPointWnd == nullptr)
        return;
    // Clearing all flags first keeps at most one button selected, which SelectedLead relies on.
    m_bLeadSelected.fill(false);
    m_bLeadSelected[static_cast<size_t>(index)] = true;
    if (index == kAllLeads) {
        const int leads = m_pPointWnd->LeadCount();
        // The window's own lead goes first, since paintEvent uses the first wave when it draws the
        // marks. Own lead 1 of 3 gives 1, 0, 2. Pressing the button again while all leads are
        // shown returns to the own lead alone.
        std::vector<int> all{m_pPointWnd->OwnLead()};
        for (int i = 0; i < leads; ++i)
            if (i != m_pPointWnd->OwnLead())
                all.push_back(i);
        const bool hadAll = static_cast<int>(m_pPointWnd->Leads().size()) >= leads;
        m_pPointWnd->SetLeads(hadAll ? std::vector<int>{m_pPointWnd->OwnLead()} : all);
    } else {
        m_pPointWnd->SetLeads({index});
    }
    UpdateLeadButtons();
}

void CDlgModifySTLinePanel::UpdateLeadButtons()
{
    const int theme = CEnvSingleton::Instance()->GetSoftWareTheme();
    for (int i = 0; i < kSTLeadButtons; ++i) {
        CVelmoraBTN* button = m_pButtons[static_cast<size_t>(i)];
        if (button == nullptr)
            continue;
        const bool selected = m_bLeadSelected[static_cast<size_t>(i)];
        // A selected button gets the same bitmap for all four states, so its look does not change
        // with the state; the others get one bitmap per state.
        for (int state = 0; state < 4; ++state)
            button->SetOneBmp(state, QStringLiteral("button_%1.bmp").arg(selected ? 2 : state), VELMORA_BMP_BACKGROUND);
        button->SetSelectButton(selected && theme == 1 ? 1 : 0);
        button->update();
    }
}

void CDlgModifySTLinePanel::SelectLeadFromSettings() { OnLeadButton(LeadFromSettings(m_nLeadType)); }

// Records the new beat number, refreshes the counter and posts the number, counted from 1, to the
// parent. It does not touch the point window; SelectBeat does that. Slider moves pass false, as
// the slider already stands at the position.
void CDlgModifySTLinePanel::StepTo(int beatNo, bool moveSlider)
{
    m_nBeatNo = beatNo;
    if (moveSlider)
        if (auto* slider = platform::ui::FindChildById<QSlider>(this, IDC_ST_BEAT_SLIDER)) {
            // Blocked signals keep setValue from reaching the valueChanged handler, so one step is
            // announced once.
            const QSignalBlocker quiet(slider);
            slider->setValue(m_nBeatNo);
        }
    if (auto* counter = platform::ui::FindChildById<QLabel>(this, IDC_ST_BEAT_COUNTER))
        counter->setText(QStringLiteral("%1/%2").arg(m_nBeatNo).arg(m_nBeatCount));
    if (QWidget* parent = parentWidget())
        platform::ui::PostWindowMessage(parent, WM_HOLTER_ST_BEAT_SELECT, 0, m_nBeatNo);
}

void CDlgModifySTLinePanel::OnPrevBeat()
{
    if (m_nBeatNo >= 2)
        StepTo(m_nBeatNo - 1, true);
}

void CDlgModifySTLinePanel::OnNextBeat()
{
    if (m_nBeatNo < m_nBeatCount)
        StepTo(m_nBeatNo + 1, true);
}

// Takes an index from 0 and shows it as a number from 1. Unlike StepTo it posts nothing to the
// parent, and it blocks the slider's signal for the same reason.
void CDlgModifySTLinePanel::SelectBeat(int index)
{
    m_nBeatNo = index + 1;
    if (auto* slider = platform::ui::FindChildById<QSlider>(this, IDC_ST_BEAT_SLIDER)) {
        const QSignalBlocker quiet(slider);
        slider->setValue(m_nBeatNo);
    }
    if (auto* counter = platform::ui::FindChildById<QLabel>(this, IDC_ST_BEAT_COUNTER))
        counter->setText(QStringLiteral("%1/%2").arg(m_nBeatNo).arg(m_nBeatCount));
    update();
    if (m_pPointWnd != nullptr)
        m_pPointWnd->SelectBeat(index);
}
