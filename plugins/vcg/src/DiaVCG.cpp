// The VCG main dialog: layout, messages of the pane and the windows, playback, zoom, diagnosis.
#include <VelmoraVcgEx/DiaVCG.h>

#include <VelmoraVcgEx/AnalysisVcg.h>
#include <VelmoraVcgEx/PrintFrameWnd.h>
#include <VelmoraVcgEx/VcgLanguage.h>
#include <VelmoraVcgEx/ViewCardiacVector.h>
#include <VelmoraVcgEx/WndComplexWave.h>
#include <VelmoraVcgEx/WndVcgLook.h>

#include <PluginFrame/ListCtrlEx.h>
#include <PluginFrame/PluginDialogBase.h>
#include <PluginFrame/PrintHost.h>
#include <PluginFrame/ReportLines.h>
#include <VelmoraDiagnose/VelmoraDiagnose.h>
#include <platform/Ini.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>
#include <chrono>

using namespace platform::ui;

namespace {

constexpr int kDiaTitlePicture = 4026;
constexpr int kDiaTitleBar = 4027;
constexpr int kDiaMinimise = 4028;
constexpr int kDiaClose = 4029;
constexpr int kDiaPatientLine = 4002;
constexpr int kDiaReportKind = 4004;
constexpr int kDiaDiagnose = 4003;
constexpr int kDiaPreview = 4005;
constexpr int kDiaPrint = 4006;
constexpr int kDiaLoopFrame = 4025;
constexpr int kDiaTabs = 4000;
constexpr int kDiaPanePlace = 4001;
// The four loop windows have the ids 2000 to 2003. Windows 0 to 2 show the plane of the same
// number.
constexpr int kDiaFirstLoop = 2000;
constexpr int kDiaWave = 2500;
constexpr int kDiaList = 3000;

const char* const kDiaStyle =
    "QWidget#vcg_dialog_4000 { background-color: rgb(213, 228, 245); }"
    "QLabel { color: black; background: transparent; }"
    "QLabel#4027 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(96, 150, 214),"
    " stop:1 rgb(31, 84, 160)); }"
    "QPushButton#4003, QPushButton#4005, QPushButton#4006 { color: black; border: 1px solid rgb(0, 60, 116);"
    " border-radius: 3px; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 white,"
    " stop:1 rgb(214, 208, 197)); }"
    "QPushButton#4003:hover, QPushButton#4005:hover, QPushButton#4006:hover { border-color: rgb(255, 183, 0); }"
    "QPushButton#4003:pressed, QPushButton#4005:pressed, QPushButton#4006:pressed {"
    " background: rgb(226, 222, 214); }"
    "QPushButton#4029 { border: none; background: transparent; }"
    "QTabWidget::pane { border: 1px solid rgb(104, 165, 220); background: rgb(213, 228, 245); }"
    "QTabBar::tab { color: black; padding: 4px 14px; border: 1px solid rgb(104, 165, 220);"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(240, 247, 255), stop:1 rgb(190, 214, 240)); }"
    "QTabBar::tab:selected { background: rgb(255, 255, 255); border-bottom-color: white; }";

// The layouts' program controls, registered while a dialog lives: the registry outlives the
// plug-in when the host unloads it, and must then hold none of its code.
void DiaRegisterControls(bool on)
{
    const QString names[3] = {QStringLiteral("vcg_loop_window"), QStringLiteral("vcg_complex_wave"),
                              QStringLiteral("vcg_parameter_list")};
    if (!on) {
        for (const QString& name : names)
            RegisterControlClass(name, {});
        // The empty factories set above replace the lambdas below, which are code of this plug-in.
        return;
    }
    RegisterControlClass(names[0], [](QWidget* parent) { return new CWndVcgLook(parent); });
    RegisterControlClass(names[1], [](QWidget* parent) { return new CWndComplexWave(parent); });
    RegisterControlClass(names[2], [](QWidget* parent) { return new CListCtrlEx(parent); });
}

// The steady clock does not jump when the system time is set, which would stall or rush the
// playback. Its start is arbitrary, so differences alone have a meaning.
int64_t DiaSteadyMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString DiaNumber(const char* format, double value)
{
    // The format must take exactly one double.
    return QString::asprintf(format, value);
}

}  // namespace

// Makes the read positions usable as sample indices, going forward so that each point can lean on
// the one before it. A point that is 9999 or lies before its predecessor is put 10 samples after
// it, but not past its own limit. With 1000 samples, the readings 100, 9999, 90 become 100, 110,
// 120.
void VcgRepairFiducials(const int32_t (&read)[kVcgFiducialCount], int32_t samples, int32_t (&out)[kVcgFiducialCount])
{
    int32_t previous = 0;
    for (int k = 0; k < kVcgFiducialCount; ++k) {
        // The limits rise by 10 samples per point, which leaves room for the later ones: 939, 949,
        // 959 and so on for 1000 samples. A second point read as 1200 therefore becomes 949.
        const int32_t limit = samples - 61 + 10 * k;
        int32_t f = read[k];
        if (f == 9999 || f < previous) {
            f = std::min(previous + 10, limit);
        } else if (f >= samples) {
            // A point beyond the samples would make every reader of the channels run past them.
            f = limit;
        }
        previous = f;
        out[k] = f;
    }
    // Beats shorter than the limits' reach still keep every point on a sample.
    for (int32_t& f : out)
        f = std::clamp(f, 0, std::max(0, samples - 1));
}

CDiaVCG::CDiaVCG(const QString& product, QWidget* parent, const QString& path)
    : HostDialog(QStringLiteral("LAYOUT:vcg4000"), parent),
      m_strProduct(product),
      m_strPath(path),
      clock_(&DiaSteadyMilliseconds)
{
    setObjectName(QStringLiteral("VelmoraVcgEx"));
    // The layout names these control classes, so they must be registered before its controls are
    // made.
    DiaRegisterControls(true);
    // The keys are the loop masks that the pane's radios send, so a window's mask finds its
    // caption.
    m_loopNames = {
        {1, LoadResString(11082)}, {2, LoadResString(11083)}, {4, LoadResString(11084)}, {15, LoadResString(11085)}};
    LoadSettings();
    // 50 ms is also the step time at the highest speed, 200 ms divided by 4. Slower speeds let
    // several ticks pass between two steps.
    playTimer_.setInterval(50);
    QObject::connect(&playTimer_, &QTimer::timeout, this, [this] { PlaybackTick(); });
}

CDiaVCG::~CDiaVCG()
{
    // The animation ends first, while the windows it steps still exist.
    StopPlayback();
    DiaRegisterControls(false);
}

void CDiaVCG::LoadSettings()
{
    const QString folder = GetDataFolder(m_strProduct);
    // Without a data folder the language of the diagnosis keeps its initial value; a folder whose
    // file lacks the entry gives 0.
    if (folder.isEmpty()) return;
    m_nDiagLanguage = platform::IniGetInt(QFile::encodeName(folder + QStringLiteral("SystemSet.ini")).toStdString(),
                                          "ModuleSet", "Language", 0);
}

// Must run before OnInitDialog, which builds the record's windows if there are samples. The points
// as read stay in m_nReadFiducials, and the repaired copy goes to m_nFiducials, which the analysis
// uses. On failure the signal has already been reset, so an earlier record is gone too.
bool CDiaVCG::LoadData()
{
    m_signal.Reset();
    if (m_signal.Load(m_strPath) == kVcgLoadFailed) return false;
    int32_t repaired[kVcgFiducialCount];
    VcgRepairFiducials(m_signal.m_nReadFiducials, m_signal.m_nSamples, repaired);
    std::copy(std::begin(repaired), std::end(repaired), std::begin(m_signal.m_nFiducials));
    return true;
}

CWndVcgLook* CDiaVCG::LoopWindow(int index) const
{
    // The cast gives null for a missing control as well as for one of another class, so the
    // callers need a single test.
    return dynamic_cast<CWndVcgLook*>(FindChildById(kDiaFirstLoop + index));
}

CWndComplexWave* CDiaVCG::WaveWindow() const
{
    return dynamic_cast<CWndComplexWave*>(FindChildById(kDiaWave));
}

CPrintFrameWnd* CDiaVCG::PrintFrame() const
{
    // OpenReport stores a CPrintFrameWnd here, which is what makes the static cast hold.
    return static_cast<CPrintFrameWnd*>(printFrame_.data());
}

QTableWidget* CDiaVCG::ParameterList() const
{
    return FindChildById<QTableWidget>(kDiaList);
}

void CDiaVCG::DrawTitleBitmaps()
{
    if (auto* picture = FindChildById<QLabel>(kDiaTitlePicture)) {
        // As wide and high as the gap OnSize leaves to the left of the title bar, so the two join
        // without a seam.
        QPixmap pixmap(150, 33);
        QPainter p(&pixmap);
        QLinearGradient g(0, 0, 150, 0);
        g.setColorAt(0, QColor(20, 60, 130));
        g.setColorAt(1, QColor(96, 150, 214));
        p.fillRect(pixmap.rect(), g);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(255, 80, 80), 2));
        QPainterPath loop;
        loop.moveTo(10, 22);
        loop.cubicTo(16, 2, 34, 4, 28, 18);
        loop.cubicTo(24, 28, 12, 28, 10, 22);
        p.drawPath(loop);
        p.setPen(Qt::white);
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(15);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(38, 0, 112, 33), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("VCG"));
        picture->setPixmap(pixmap);
        // The dialog's icon: the picture's loop.
        setWindowIcon(QIcon(pixmap.copy(0, 0, 33, 33)));
    }
    if (auto* close = FindChildById<QAbstractButton>(kDiaClose)) {
        // The close bitmap: a white cross on a red square with rounded corners.
        QPixmap pixmap(43, 23);
        // A new pixmap has undefined contents, and the corners outside the rounded square are not
        // painted over.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(199, 80, 80));
        p.setPen(QPen(QColor(120, 30, 30), 1));
        // The half pixel puts the one pixel wide border on pixel centres, so smoothing does not
        // spread it over two.
        p.drawRoundedRect(QRectF(0.5, 0.5, 42, 22), 4, 4);
        p.setPen(QPen(Qt::white, 2.5));
        p.drawLine(QPointF(16, 6), QPointF(27, 17));
        p.drawLine(QPointF(27, 6), QPointF(16, 17));
        // The painter must be finished before the pixmap is handed over as an icon.
        p.end();
        close->setIcon(QIcon(pixmap));
        close->setIconSize(pixmap.size());
        close->setText(QString());
    }
}

// Buttons are connected with or without a record, so an empty dialog can still be closed. Filling
// the windows comes before the resize, because OnSize moves the pane that ShowRecord creates.
void CDiaVCG::OnInitDialog()
{
    setStyleSheet(QString::fromLatin1(kDiaStyle));
    DrawTitleBitmaps();
    ConnectButtons();
    if (m_signal.HasSamples()) {
        ShowRecord();
    } else {
        // Nothing to show: no loop windows, no pane, no tab panes, the report kinds empty.
        for (int k = 0; k < 4; ++k) {
            if (CWndVcgLook* loop = LoopWindow(k)) loop->hide();
        }
        if (QWidget* tabs = FindChildById(kDiaTabs)) tabs->hide();
    }
    setWindowTitle(LoadResString(11096));
    m_signal.m_strConclusion = m_strConclusion;
    if (m_signal.HasSamples()) {
        if (QScreen* s = screen()) setGeometry(s->availableGeometry());
        // Called directly so that the controls are fitted at once. A later resize to the same
        // width shifts nothing, because OnSize works with the difference to the last width.
        OnSize(SIZE_RESTORED_TYPE);
    }
}

void CDiaVCG::ConnectButtons()
{
    if (QWidget* minimise = FindChildById(kDiaMinimise)) minimise->hide();
    // This control marks where the pane goes. Hidden, it still keeps the position that ShowRecord
    // reads.
    if (QWidget* place = FindChildById(kDiaPanePlace)) place->hide();
    if (auto* close = FindChildById<QAbstractButton>(kDiaClose)) {
        close->setToolTip(LoadResString(11069));
        QObject::connect(close, &QAbstractButton::clicked, this, [this] { EndDialog(IDOK); });
    }
    if (auto* minimise = FindChildById<QAbstractButton>(kDiaMinimise)) {
        QObject::connect(minimise, &QAbstractButton::clicked, this, [this] { Minimize(); });
    }
    for (const int id : {kDiaDiagnose, kDiaPreview, kDiaPrint}) {
        if (auto* button = FindChildById<QAbstractButton>(id)) button->setText(LoadTemplateText(4000, id));
    }
    if (auto* b = FindChildById<QAbstractButton>(kDiaDiagnose)) {
        QObject::connect(b, &QAbstractButton::clicked, this, [this] { OnDiagnose(); });
    }
    if (auto* b = FindChildById<QAbstractButton>(kDiaPreview)) {
        QObject::connect(b, &QAbstractButton::clicked, this, [this] { OpenReport(true); });
    }
    if (auto* b = FindChildById<QAbstractButton>(kDiaPrint)) {
        QObject::connect(b, &QAbstractButton::clicked, this, [this] { OpenReport(false); });
    }
}

// Hands the loaded signal to the windows and creates the pane and the lists. The windows hold a
// pointer to m_signal, not a copy, so a fiducial moved in one of them is seen by all.
void CDiaVCG::ShowRecord()
{
    LogFont loopFont;
    loopFont.Height = 50;
    loopFont.Face = QStringLiteral("Times New Roman");
    // The child windows report through this handler, which leads to the same switch as the
    // messages of the pane.
    const auto handler = [this](uint32_t message, uintptr_t wParam, intptr_t lParam) {
        return OnWindowMessageOfWindow(message, wParam, lParam);
    };
    for (int k = 0; k < 4; ++k) {
        CWndVcgLook* loop = LoopWindow(k);
        if (!loop) continue;
        loop->SetMessageHandler(handler);
        loop->m_loopNames = m_loopNames;
        // The fourth window gets no signal and no plane, but it does take part in captions, layout
        // and animation calls.
        if (k < 3) {
            loop->SetData(&m_signal);
            loop->m_nPlane = k;
            loop->SetLabelFont(loopFont);
        }
    }
    LayoutLoopWindows();

    m_pParam = new CDiaParam();
    // Create makes this dialog the parent, which gives the pane its owner and the receiver of its
    // messages. It also leaves the pane hidden, hence the show and raise below.
    m_pParam->Create(this);
    if (QWidget* place = FindChildById(kDiaPanePlace)) m_pParam->move(place->pos());
    m_pParam->show();
    m_pParam->raise();

    CreateTabPanes();
    if (CWndComplexWave* wave = WaveWindow()) {
        wave->SetMessageHandler(handler);
        wave->SetData(&m_signal);
        wave->SetLabelFont(loopFont);
    }
    // The pane reads and writes the dialog's own state through this pointer. It treated the state
    // as idle until now, so its buttons are refreshed at once instead of at its next timer tick.
    m_pParam->m_pPlayState = &m_nPlayState;
    m_pParam->UpdateButtons();

    if (auto* kinds = FindChildById<QComboBox>(kDiaReportKind)) {
        kinds->clear();
        // The kind's number is stored with the text, so OpenReport does not depend on the position
        // in the box.
        for (int k = 0; k < kVcgReportKinds; ++k)
            kinds->addItem(LoadResString(VcgReportKindTextId(k)), k);
        kinds->setCurrentIndex(0);
    }
    UpdatePatientLine();
    UpdateLoopCaptions(false);
    UpdateWaveCaption(false);
}

void CDiaVCG::CreateTabPanes()
{
    auto* tabs = FindChildById<QTabWidget>(kDiaTabs);
    if (!tabs) return;
    tabs->setTabText(0, LoadResString(11070));
    tabs->setTabText(1, LoadResString(11071));
    if (QTableWidget* list = ParameterList()) {
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setShowGrid(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->verticalHeader()->hide();
        list->verticalHeader()->setDefaultSectionSize(25);
        list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(9);
        list->setFont(font);
        list->setColumnCount(0);
        // The width is split into five parts, two for the labels and one for each plane: a tab
        // width of 404 gives 80, so the columns are 160, 80, 80 and 80. The minimum of 1 keeps a
        // very narrow tab from giving zero or negative widths.
        const int u = std::max(1, (tabs->width() - 4) / 5);
        const int texts[4] = {11076, 11073, 11074, 11075};
        auto* ex = dynamic_cast<CListCtrlEx*>(list);
        for (int c = 0; c < 4; ++c) {
            // A list made by the registered class takes its columns through its own method, which
            // also marks them as not editable. A plain table gets the same texts and widths in the
            // branch below.
            if (ex) {
                ex->InsertColumn(c, LoadResString(texts[c]), plugin::kColumnLeft, c == 0 ? 2 * u : u,
                                 plugin::kEditNone);
            } else {
                list->insertColumn(c);
                list->setHorizontalHeaderItem(c, new QTableWidgetItem(LoadResString(texts[c])));
                list->setColumnWidth(c, c == 0 ? 2 * u : u);
            }
        }
    }
    FillParameterList();
    tabs->setCurrentIndex(0);
    // Connected after the first fill and the choice of tab 0, so neither causes a second fill.
    QObject::connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // The list follows fiducials moved in the complex-wave window.
        if (index == 1) FillParameterList();
    });
}

// Number of samples in 10 ms, rounded: 5 at 2 ms per sample, 3 at 4 ms. It is 0 when the signal
// has no usable duration, and the six rows of the initial vectors then all fall on the QRS onset.
int CDiaVCG::InitialQrsStep() const
{
    const double ms = CAnalysisVcg(&m_signal).GetMsPerSample();
    return ms > 0.0 ? static_cast<int>(10.0 / ms + 0.5) : 0;
}

// Rebuilds the whole list: an amplitude and an angle row for each of P, QRS and T, then the same
// pair at six moments after the QRS onset, 18 rows in all. It can be called again at any time,
// since the old rows are removed first.
void CDiaVCG::FillParameterList()
{
    QTableWidget* list = ParameterList();
    if (!list) return;
    list->setRowCount(0);
    const CAnalysisVcg analysis(&m_signal);
    auto append = [list](const QString& label, const VcgVector(&v)[3], bool amplitude) {
        const int row = list->rowCount();
        list->insertRow(row);
        list->setItem(row, 0, new QTableWidgetItem(label));
        for (int p = 0; p < 3; ++p) {
            const QString value = amplitude ? DiaNumber("%.2f", v[p].amplitude) : DiaNumber("%.0f", v[p].angle);
            // Column 0 holds the label, so plane p goes to column p + 1. The table takes ownership
            // of the items.
            list->setItem(row, p + 1, new QTableWidgetItem(value));
        }
    };
    // P, QRS, T: loop index of the analysis, amplitude and angle label.
    const int loops[3][3] = {{0, 11087, 11090}, {1, 11086, 11089}, {2, 11088, 11091}};
    for (const auto& loop : loops) {
        VcgVector v[3] = {};
        const auto [begin, end] = analysis.GetLoopRange(loop[0]);
        // The result is not tested: for an empty range v is left as it was, and its zeros appear
        // in the list.
        analysis.GetMaxVectors(v, begin, end);
        append(LoadResString(loop[1]), v, true);
        append(LoadResString(loop[2]), v, false);
    }
    const int s = InitialQrsStep();
    const int onset = m_signal.m_nFiducials[kVcgQrsOnset];
    for (int i = 1; i <= 6; ++i) {
        const QString prefix = QString::asprintf("QRS-%.2f ", i / 100.0) + LoadResString(11094) + QLatin1Char(' ');
        VcgVector v[3] = {};
        const int at = onset + i * s;
        // Measures the single sample at this moment. With a step of 5 and the onset at 200 the
        // rows use samples 205 to 230. A moment outside the record shows zeros instead of reading
        // past the channels.
        if (at >= 0 && at < m_signal.m_nSamples) analysis.GetMaxVectors(v, at, at + 1);
        append(prefix + LoadResString(11095), v, true);
        append(prefix + LoadResString(11072), v, false);
    }
}

void CDiaVCG::UpdatePatientLine()
{
    auto* line = FindChildById<QLabel>(kDiaPatientLine);
    if (!line) return;
    // The record is used without a test, so this is called once a signal has been loaded.
    const ECGRECORD* r = m_signal.GetRecord();
    const QString five(5, QLatin1Char(' '));
    QString text = LoadResString(11028) + QStringLiteral(": ") + plugin::RecordText(m_signal.m_szRecordNumber) + five +
                   LoadResString(11001) + QStringLiteral(": ") + plugin::RecordText(m_signal.m_szName) + five +
                   LoadResString(11002) + QStringLiteral(": ") +
                   plugin::SexText(r->sex, LoadResString(11041), LoadResString(11042)) + QString(3, QLatin1Char(' ')) +
                   LoadResString(11003) + QStringLiteral(": ") + QString::number(r->age);
    // A unit byte of 0 would end the text there.
    if (r->ageUnit != 0) text += QChar::fromLatin1(static_cast<char>(r->ageUnit));
    text += QStringLiteral("  ");
    line->setText(text);
}

// Builds the two lower captions of each loop window from its current mask and gain, so callers set
// those first. They pass false when they repaint the windows themselves or nothing has been shown
// yet.
void CDiaVCG::UpdateLoopCaptions(bool repaint)
{
    const int rate = m_signal.m_nSampleRate;
    // Without a rate the interval has no value; the caption shows none rather than "inf".
    const QString interval = rate > 0 ? DiaNumber("%.0f", 1000.0 / rate * 2.0) : QStringLiteral("-");
    for (int k = 0; k < 4; ++k) {
        CWndVcgLook* loop = LoopWindow(k);
        if (!loop) continue;
        loop->SetCornerText(2, m_loopNames[loop->m_nLoopMask]);
        loop->SetCornerText(3, interval + QLatin1Char(' ') + LoadResString(11097) + QLatin1Char('\n') +
                                   DiaNumber("%g ", loop->m_dGain) + VcgGainUnit());
        if (repaint) loop->update();
    }
}

void CDiaVCG::UpdateWaveCaption(bool repaint)
{
    CWndComplexWave* wave = WaveWindow();
    if (!wave) return;
    // Speed and gain are read from the wave window, which changes them itself and then reports it
    // by message.
    wave->SetCornerText(0, LoadResString(11051) + DiaNumber(":%g ", wave->m_dPaperSpeed) + VcgSpeedUnit() +
                               QLatin1Char('\n') + LoadResString(11052) + DiaNumber(":%g ", wave->m_dGain) +
                               VcgGainUnit());
    if (repaint) wave->update();
}

// Places the loop windows inside the frame: 0 to 3 enlarges that window and hides the others, and
// other values show all four. It must run again after each change of the frame or of m_nZoomLoop.
void CDiaVCG::LayoutLoopWindows()
{
    QWidget* frame = FindChildById(kDiaLoopFrame);
    if (!frame || !LoopWindow(0)) return;
    const QRect r = frame->geometry();
    if (m_nZoomLoop < 0 || m_nZoomLoop > 3) {
        // Subtracting the half gives the odd pixel to the left and upper windows: a width of 401
        // splits into 201 and 200. QRect's two corners both belong to the rectangle, so each ends
        // one pixel before the next begins.
        const int cx = r.x() + r.width() - r.width() / 2;
        const int cy = r.y() + r.height() - r.height() / 2;
        const int right = r.x() + r.width(), bottom = r.y() + r.height();
        const QRect quadrants[4] = {
            QRect(QPoint(r.x(), r.y()), QPoint(cx - 1, cy - 1)), QRect(QPoint(cx, r.y()), QPoint(right - 1, cy - 1)),
            QRect(QPoint(r.x(), cy), QPoint(cx - 1, bottom - 1)), QRect(QPoint(cx, cy), QPoint(right - 1, bottom - 1))};
        for (int k = 0; k < 4; ++k) {
            if (CWndVcgLook* loop = LoopWindow(k)) {
                loop->setGeometry(quadrants[k]);
                loop->show();
            }
        }
        return;
    }
    for (int k = 0; k < 4; ++k) {
        CWndVcgLook* loop = LoopWindow(k);
        if (!loop) continue;
        if (k == m_nZoomLoop) {
            loop->setGeometry(r);
            loop->show();
            // The enlarged window fills the whole frame and must lie above what else is there.
            loop->raise();
        } else {
            loop->hide();
        }
    }
}

// Keeps the right-hand controls at the right edge by moving them by the change in width, while the
// loop frame and patient line take up the change. The shift adds to current positions, so each
// control may be moved only once per call.
void CDiaVCG::OnSize(int sizeType)
{
    if (sizeType == SIZE_MINIMIZED_TYPE || !FindChildById(kDiaTitleBar) || !m_signal.HasSamples()) return;
    const int w = width(), h = height();
    QWidget* close = FindChildById(kDiaClose);
    int d = 0;
    // A negative last width means nothing has been fitted yet. With a dialog 1920 wide, a margin
    // of 5 and the button ending at 1015, the first shift is 900; shrinking to 1900 later gives
    // -20. The button must be measured here, before it gets its fixed place below.
    if (lastWidth_ < 0) {
        // The first layout: the close button's right edge in the layout goes to the margin.
        d = close ? w - margin_ - (close->x() + close->width()) : 0;
    } else {
        d = w - lastWidth_;
    }
    lastWidth_ = w;
    if (QWidget* bar = FindChildById(kDiaTitleBar)) bar->setGeometry(150, 0, std::max(0, w - 150), 33);
    if (close) close->setGeometry(w - 50, 3, 47, 27);
    if (QWidget* frame = FindChildById(kDiaLoopFrame)) {
        frame->setGeometry(frame->x(), frame->y(), std::max(0, frame->width() + d),
                           std::max(0, h - margin_ - frame->y()));
    }
    // Needs the frame's new rectangle, so it follows the frame's resize.
    LayoutLoopWindows();
    if (QWidget* line = FindChildById(kDiaPatientLine)) line->resize(std::max(0, line->width() + d), line->height());
    for (const int id : {kDiaPrint, kDiaPreview, kDiaDiagnose, kDiaReportKind}) {
        if (QWidget* c = FindChildById(id)) c->move(c->x() + d, c->y());
    }
    // The pane stands on the bottom margin and must be moved before the tabs, whose lower edge is
    // taken from its new position.
    if (m_pParam) m_pParam->move(m_pParam->x() + d, h - margin_ - m_pParam->height());
    if (QWidget* tabs = FindChildById(kDiaTabs)) {
        const int bottom = m_pParam ? m_pParam->y() - margin_ : h - margin_;
        tabs->setGeometry(tabs->x() + d, tabs->y(), tabs->width(), std::max(0, bottom - tabs->y()));
    }
}

bool CDiaVCG::OnClose()
{
    // Escape and the window manager's close do not end the dialog; its close button does.
    return true;
}

void CDiaVCG::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape: event->accept(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        // Return ends the dialog in the same way as the close button.
        EndDialog(IDOK);
        return;
    default: HostDialog::keyPressEvent(event);
    }
}

void CDiaVCG::OnDiagnose()
{
    plugin::DiagnosisRoundTrip<CVelmoraDiagnoseDlg>(m_strFeatures, m_strConclusion, m_strProduct,
                                                    CLanguage::GetLanguageName(m_nDiagLanguage));
    // The print frame is given the signal, so the conclusion is copied into it for reports opened
    // after the diagnosis.
    m_signal.m_strConclusion = m_strConclusion;
}

void CDiaVCG::OpenReport(bool preview)
{
    auto* kinds = FindChildById<QComboBox>(kDiaReportKind);
    // Without a chosen report kind there is nothing to print.
    if (!kinds || kinds->currentIndex() < 0) return;
    // The kind comes from the number stored with the entry, while its text is passed along
    // separately.
    CPrintFrameWnd* frame =
        CPrintFrameWnd::CreatePrintFrame(this, &m_signal, kinds->currentData().toInt(), kinds->currentText());
    if (!frame) return;
    // The frame closes itself after its job or preview; the dialog only remembers the last one.
    printFrame_ = frame;
    if (preview) {
        frame->StartPreview();
    } else {
        frame->StartPrint();
    }
}

// Adapts the dialog's message method to the form the child windows call, with the result as the
// return value. It is 0 for the messages the dialog handles itself.
intptr_t CDiaVCG::OnWindowMessageOfWindow(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    intptr_t result = 0;
    OnWindowMessage(message, wParam, lParam, result);
    return result;
}

// True means the message was handled here; others go on to the base class.
bool CDiaVCG::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    switch (message) {
    case WM_VCG_SHOW_PLANE:
        // Casting back through intptr_t restores the -1 that the pane sends for the view with all
        // four windows.
        m_nZoomLoop = static_cast<int32_t>(static_cast<intptr_t>(wParam));
        LayoutLoopWindows();
        return true;
    case WM_VCG_SHOW_LOOPS: OnShowLoops(static_cast<uint8_t>(wParam & 0xFF)); return true;
    case WM_VCG_PLAY_MODE: OnPlayMode(static_cast<int>(wParam)); return true;
    case WM_VCG_PLAY_SPEED:
        // The value is copied, so the sender's pointer need be valid during the call alone. A
        // speed of 0 or less is ignored, because the playback divides by it.
        if (const auto* speed = reinterpret_cast<const double*>(wParam); speed && *speed > 0.0) m_dPlaySpeed = *speed;
        return true;
    case WM_VCG_SET_GAIN: OnSetGain(static_cast<int>(wParam)); return true;
    case WM_VCG_LOOP_DBLCLK: OnLoopDoubleClick(static_cast<int>(lParam)); return true;
    case WM_VCG_FIDUCIAL_MOVED:
        // Only a change in this dialog's own signal counts. A moved point changes what the loops
        // cover, so they are fitted again. The parameter list is left alone until its tab is
        // chosen.
        if (reinterpret_cast<CVecEcgSignal*>(wParam) == &m_signal) {
            for (int k = 0; k < 4; ++k) {
                if (CWndVcgLook* loop = LoopWindow(k)) {
                    loop->SetAutoFit(true);
                    loop->update();
                }
            }
            if (CWndComplexWave* wave = WaveWindow()) wave->update();
        }
        return true;
    case WM_VCG_GAIN_CHANGED:
    // The wave window has already changed its own values; only the caption has to follow.
    case WM_VCG_SPEED_CHANGED: UpdateWaveCaption(false); return true;
    default: return HostDialog::OnWindowMessage(message, wParam, lParam, result);
    }
}

// All masks are set before the captions are built from them. A different choice of loops has
// another extent and sample range, so each window is fitted again and its animation starts over.
void CDiaVCG::OnShowLoops(uint8_t mask)
{
    for (int k = 0; k < 4; ++k) {
        if (CWndVcgLook* loop = LoopWindow(k)) loop->m_nLoopMask = mask;
    }
    UpdateLoopCaptions(false);
    for (int k = 0; k < 4; ++k) {
        if (CWndVcgLook* loop = LoopWindow(k)) {
            loop->SetAutoFit(true);
            loop->RewindAnimation();
            loop->update();
        }
    }
}

// Ends a running animation first, so that choosing a mode twice starts afresh. Modes 1 and 2
// animate; mode 0 shows the loops at full range and leaves the state idle, which keeps the play
// buttons disabled.
void CDiaVCG::OnPlayMode(int mode)
{
    StopPlayback();
    m_nPlayState = kVcgPlayIdle;
    for (int k = 0; k < 4; ++k) {
        if (CWndVcgLook* loop = LoopWindow(k)) loop->m_nAnimMode = mode;
    }
    if (mode == 1 || mode == 2) {
        m_nPlayState = kVcgPlaying;
        RewindLoops();
        // The time is taken after the rewind, so the first step comes a full interval later.
        playT0_ = clock_();
        playTimer_.start();
    } else if (mode == 0) {
        for (int k = 0; k < 4; ++k) {
            if (CWndVcgLook* loop = LoopWindow(k)) {
                loop->ResetRange();
                loop->update();
            }
        }
    }
    // The pane would notice the new state by itself, but up to 200 ms later.
    if (m_pParam) m_pParam->UpdateButtons();
}

void CDiaVCG::OnSetGain(int gain)
{
    // The factor already set changes nothing: the loops keep their fit and animation.
    if (gain == m_nGain) return;
    m_nGain = gain;
    for (int k = 0; k < 4; ++k) {
        // The factor stands for steps of 10 in the window's own gain: 2 gives 20. The captions
        // below read this value, so it is set in all windows first.
        if (CWndVcgLook* loop = LoopWindow(k)) loop->m_dGain = gain * 10.0;
    }
    UpdateLoopCaptions(false);
    for (int k = 0; k < 4; ++k) {
        CWndVcgLook* loop = LoopWindow(k);
        if (!loop) continue;
        // The animation position is taken before the rewind and put back afterwards, so a change
        // of gain does not throw a running playback back to its start.
        const int32_t index = loop->m_nCurrent;
        loop->RewindAnimation();
        loop->SetAutoFit(true);
        loop->SetCurrentIndex(index);
        loop->update();
    }
}

void CDiaVCG::OnLoopDoubleClick(int controlId)
{
    // Window 2003 shows no loops and is never enlarged.
    const int index = controlId - kDiaFirstLoop;
    if (index < 0 || index > 2 || !LoopWindow(index)) return;
    // A double click works as a switch: it enlarges the window, or returns to all four if one is
    // already enlarged.
    m_nZoomLoop = m_nZoomLoop != -1 ? -1 : index;
    LayoutLoopWindows();
    if (m_pParam) {
        // Radio 0 of the pane stands for all four windows, so -1 becomes 0 and window 2 becomes 3.
        // UpdateData(false) shows this without sending the view back here.
        m_pParam->m_nView = m_nZoomLoop + 1;
        m_pParam->UpdateData(false);
    }
}

// ---- playback ----

void CDiaVCG::SetPlaybackClock(std::function<int64_t()> clock)
{
    // The clock must count in milliseconds. An empty function restores the steady clock, as
    // calling it empty would throw.
    clock_ = clock ? std::move(clock) : std::function<int64_t()>(&DiaSteadyMilliseconds);
}

// One timer tick: it first carries out what the pane has asked for through the shared state, then
// makes a step if enough time has passed. The pane's requests thus take effect within about one
// tick.
void CDiaVCG::PlaybackTick()
{
    if (!playTimer_.isActive()) return;
    switch (m_nPlayState) {
    case kVcgPlayStopped: playTimer_.stop(); return;
    // The timer goes on while paused, so the pane can resume by changing the state alone. After a
    // pause longer than the interval the next step comes at once.
    case kVcgPaused: return;
    case kVcgPlayToEnd:
        FinishPlayback();
        m_nPlayState = kVcgPlayStopped;
        playTimer_.stop();
        return;
    default: break;
    }
    const int64_t now = clock_();
    // The interval is 50 ms at speed 4 and 800 ms at speed 0.25. The speed is read at each tick,
    // so a change applies to the step already being waited for.
    if (now - playT0_ >= static_cast<int64_t>(200.0 / m_dPlaySpeed)) {
        if (!StepPlayback()) {
            m_nPlayState = kVcgPlayStopped;
            playTimer_.stop();
            return;
        }
        // Counting from now and not from the planned time keeps a late tick from being followed by
        // a burst of steps.
        playT0_ = now;
    }
}

void CDiaVCG::StopPlayback()
{
    // The timer runs on this thread: stopping it ends the animation at once, nothing waits.
    if (!playTimer_.isActive()) return;
    m_nPlayState = kVcgPlayStopped;
    playTimer_.stop();
}

void CDiaVCG::RewindLoops()
{
    for (int k = 0; k < 4; ++k) {
        if (CWndVcgLook* loop = LoopWindow(k)) loop->RewindAnimation();
    }
}

void CDiaVCG::InvalidateLoops()
{
    for (int k = 0; k < 4; ++k) {
        if (CWndVcgLook* loop = LoopWindow(k)) loop->update();
    }
}

// Window 0 leads: when it has no further step the playback is over and the others are not moved.
// Their own results are ignored, so a shorter or missing window does not end it.
bool CDiaVCG::StepPlayback()
{
    CWndVcgLook* first = LoopWindow(0);
    if (!first || !first->StepAnimation()) return false;
    for (int k = 1; k < 4; ++k) {
        if (CWndVcgLook* loop = LoopWindow(k)) loop->StepAnimation();
    }
    // Repainted after all windows have stepped, so they show the same moment.
    InvalidateLoops();
    return true;
}

// Takes every window to the end of its animation, whatever the others return. The result is that
// of window 0, as in StepPlayback, and false when that window is missing.
bool CDiaVCG::FinishPlayback()
{
    bool result = false;
    for (int k = 0; k < 4; ++k) {
        CWndVcgLook* loop = LoopWindow(k);
        if (!loop) continue;
        const bool finished = loop->FinishAnimation();
        if (k == 0) result = finished;
    }
    InvalidateLoops();
    return result;
}
