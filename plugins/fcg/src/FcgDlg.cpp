/*
 * Runs the modal FCG dialog on top of the process-wide FcgState. OnInitDialog loads texts and
 * recording, copies the first segment into the state's two buffers, wires the controls and draws.
 * User actions then follow one pattern: change a value in the state (segment, scale, zoom point,
 * pixels per millimetre) and call DrawChartArea, which renders from that state into a memory
 * bitmap shown by a label. Printing passes no chart data either, so the page is drawn from the
 * state as well. The recording has to be accepted and the screen scale set before the first
 * drawing.
 */
#include "FcgDlg.h"

#include <VelmoraFCG/FcgPlot.h>
#include <VelmoraFCG/FcgReport.h>
#include <VelmoraFCG/VelmoraFCG.h>

#include <PluginFrame/ButtonImage.h>
#include <PluginFrame/MyStatic.h>
#include <PluginFrame/PluginTexts.h>
#include <PluginFrame/ReportJob.h>
#include <PluginFrame/ReportLines.h>
#include <VelmoraAux/VelmoraAux.h>
#include <VelmoraDiagnose/VelmoraDiagnose.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

using namespace platform::ui;

namespace fcg {

namespace {

// These ids tie the controls of layout 19000 to the code: DialogLayout places controls by them and
// FindChildById looks them up. Changing one here without the layout leaves its control unplaced
// and unconnected, with no error.
constexpr int kFcgSegmentLabel = 1002;
constexpr int kFcgSegmentBox = 1003;
constexpr int kFcgClose = 1004;
constexpr int kFcgPatientLine = 1005;
constexpr int kFcgIIPlus = 1007;
constexpr int kFcgIIMinus = 1008;
constexpr int kFcgV5Plus = 1011;
constexpr int kFcgV5Minus = 1012;
constexpr int kFcgDiagnose = 1013;
constexpr int kFcgPreview = 1014;
constexpr int kFcgPrint = 1015;
constexpr int kFcgChartArea = 1016;

// The closed segment box's height; the layout's 200 pixels are the height of its open list.
constexpr int kFcgComboHeight = 24;

// The # selectors match Qt object names, so a renamed dialog or chart frame silently loses its
// style. The frame's one-pixel border is why DrawChartArea measures the contents rectangle and not
// the whole label.
const char* const kFcgDialogStyle =
    "QWidget#dialog_19000 { background-color: rgb(213, 228, 245); }"
    "QLabel { color: black; background: transparent; }"
    "QLabel#frame_charts { background-color: white; border: 1px solid rgb(128, 128, 128); }";

const plugin::PluginStartSpec& FcgStartSpec()
{
    // Built at the first call and kept for the life of the process, so the returned reference
    // stays valid across dialogs.
    static const plugin::PluginStartSpec spec = [] {
        plugin::PluginStartSpec s;
        s.iniName = QStringLiteral("FCGAnanlysis.ini");
        s.keys = FcgTextKeys();
        return s;
    }();
    return spec;
}

}  // namespace

// Works from the width in twelfths: u is one twelfth of the width less 20 pixels, and the last
// three units from g hold the three text buttons. The small controls are placed leftwards from g.
// A client of 1920 x 1080 gives u = 158 and g = 1432, so the buttons start at 1432, 1590 and 1748,
// and the chart area is 1900 x 980 at (10, 90).
std::map<int, QRect> DialogLayout(QSize client)
{
    const int l = 0;
    const int t = 0;
    const int r = client.width();
    const int b = client.height();
    const int d = t + 40;
    const int u = (r - l - 20) / 12;
    const int g = l + 10 + 9 * u;
    return {
        {1000, QRect(l, 0, 150, 33)},
        {1001, QRect(l + 150, 0, r, 33)},
        {kFcgClose, QRect(r - 50, 3, 47, 27)},
        {kFcgDiagnose, QRect(g, d, u, 40)},
        {kFcgPreview, QRect(g + u, d, u, 40)},
        {kFcgPrint, QRect(g + 2 * u, d, u, 40)},
        {kFcgSegmentBox, QRect(g - 65, d + 10, 60, kFcgComboHeight)},
        {kFcgSegmentLabel, QRect(g - 210, d, 140, 40)},
        {kFcgV5Plus, QRect(g - 240, d + 4, 27, 16)},
        {kFcgV5Minus, QRect(g - 240, d + 20, 27, 16)},
        {1010, QRect(g - 270, d, 27, 40)},
        {1006, QRect(g - 330, d, 27, 40)},
        {kFcgIIPlus, QRect(g - 300, d + 4, 27, 16)},
        {kFcgIIMinus, QRect(g - 300, d + 20, 27, 16)},
        {kFcgPatientLine, QRect(l + 10, d, g - 330 - (l + 10) - 5, 40)},
        {kFcgChartArea, QRect(l + 10, d + 50, r - l - 20, b - d - t - 60)},
    };
}

// The state outlives the dialog, so scales and zoom factor left by an earlier dialog are put back
// here. The segment index and the pixel scales follow in OnInitDialog, once a recording is
// accepted.
CFCGDlg::CFCGDlg() : PluginDialogBase(QStringLiteral("LAYOUT:19000"))
{
    setObjectName(QStringLiteral("VelmoraFCG"));
    FcgState& s = TheFcgState();
    s.iiScale = 50;
    s.v5Scale = 50;
    s.zoomFactor = 2.5f;
}

CFCGDlg::~CFCGDlg() = default;

// Texts and captions are set for a refused recording too; only the accepted branch copies a
// segment, connects the buttons and draws. A refused one ends with IDCANCEL.
void CFCGDlg::OnInitDialog()
{
    setStyleSheet(QString::fromLatin1(kFcgDialogStyle));
    if (QScreen* screen = this->screen()) setGeometry(screen->availableGeometry());
    FcgState& s = TheFcgState();

    // The patient line paints its own text, left and vertically centred.
    if (QWidget* root = Root()) {
        patientLine_ = new CMyStatic(false, 4, root);
        patientLine_->setObjectName(QStringLiteral("text_patient"));
        SetControlId(patientLine_, kFcgPatientLine);
        patientLine_->show();
    }

    // Texts, settings and the recording; a refused recording ends the dialog after its message.
    const bool accepted = plugin::StartPluginDialog(FcgStartSpec(), m_strPath, m_strProduct, m_strLanguage, s.plugin);
    // Has to precede the first drawing, because fonts and unit texts are chosen by the library
    // language.
    s.libraryLanguage = s.plugin.settings.language;
    setWindowTitle(s.Text("Cstring_WindowTitle"));
    const std::pair<int, const char*> captions[] = {
        {kFcgDiagnose, "Cstring_Diagnose"}, {kFcgPreview, "Cstring_PrintView"}, {kFcgPrint, "Cstring_Print"}};
    for (const auto& [id, key] : captions) {
        if (auto* button = FindChildById<QAbstractButton>(id)) button->setText(s.Text(key));
    }
    if (auto* label = FindChildById<QLabel>(kFcgSegmentLabel)) label->setText(s.Text("Cstring_SignalSegment"));
    // Message boxes of the dialog (the diagnosis dialog's questions) in the plug-in's words.
    CVelmoraAux::SetTitle(s.Text("Cstring_WindowTitle").toStdWString().c_str());
    CVelmoraAux::SetButtonText(IDOK, s.Text("Cstring_OK").toStdWString().c_str());

    if (accepted) {
        s.segmentIndex = 0;
        CopySegment(*s.plugin.record, 0, s.segmentII.data(), s.segmentV5.data());

        // A control missing from the layout is passed over, so the other buttons still get their
        // handlers.
        auto connectClick = [this](int id, auto slot) {
            if (auto* button = FindChildById<QAbstractButton>(id))
                connect(button, &QAbstractButton::clicked, this, slot);
        };
        connectClick(kFcgClose, [this] { EndDialog(IDOK); });
        connectClick(kFcgIIPlus, [this] { Scale(&TheFcgState().iiScale, true); });
        connectClick(kFcgIIMinus, [this] { Scale(&TheFcgState().iiScale, false); });
        connectClick(kFcgV5Plus, [this] { Scale(&TheFcgState().v5Scale, true); });
        connectClick(kFcgV5Minus, [this] { Scale(&TheFcgState().v5Scale, false); });
        connectClick(kFcgDiagnose, [this] { Diagnose(); });
        connectClick(kFcgPreview, [this] { Print(false); });
        connectClick(kFcgPrint, [this] { Print(true); });

        // Gives the chart label its size, from which DrawChartArea later takes the size of the
        // bitmap.
        LayOut();
        // Only segments that start inside the recording are offered.
        if (auto* box = FindChildById<QComboBox>(kFcgSegmentBox)) {
            const char* const names[] = {"1st", "2nd", "3rd", "4th", "5th"};
            box->clear();
            for (int k = 0; k < OfferedSegments(*s.plugin.record); ++k)
                box->addItem(QString::fromLatin1(names[k]));
            box->setCurrentIndex(0);
            // Connected after the box is filled: clear, addItem and setCurrentIndex change the
            // index as well and would otherwise each copy and draw a segment during set-up.
            connect(box, &QComboBox::currentIndexChanged, this, [this](int index) { SelectSegment(index); });
        }
        // At 96 dpi this gives 4 pixels per millimetre across, ceil(3.78), and 3 down, ceil(3.78 -
        // 0.8). The current scale starts equal to the screen scale because no chart is enlarged
        // yet.
        const auto [px, py] = ScreenPixelsPerMillimetre(logicalDpiX(), logicalDpiY());
        s.screenPx = s.currentPx = px;
        s.screenPy = s.currentPy = py;
    } else {
        EndDialog(IDCANCEL);
    }
    // Runs after a refusal as well, so the state's record object must exist even when no recording
    // was loaded into it.
    if (patientLine_) {
        QString line;
        CPlotFcgCalc().MakePatientLine(line);
        patientLine_->setText(line);
    }
    // Comes last, as it needs the layout, the segment buffers and the pixel scale set above.
    if (accepted) DrawChartArea();
}

void CFCGDlg::LoadButtonImage(int id, const char* file)
{
    plugin::SetButtonImage(FindChildById<QAbstractButton>(id), TheFcgState().plugin.folder, file);
}

// Can be called before the layout is loaded: it does nothing until control 1000 exists, and sets
// no images until the close button does. Images are set again at each resize.
void CFCGDlg::LayOut()
{
    if (!Root() || !FindChildById(1000)) return;
    for (const auto& [id, rect] : DialogLayout(size())) {
        if (QWidget* control = FindChildById(id)) control->setGeometry(rect);
    }
    if (!FindChildById(kFcgClose)) return;
    LoadButtonImage(kFcgClose, "Close.bmp");
    LoadButtonImage(kFcgIIMinus, "Minus.bmp");
    LoadButtonImage(kFcgV5Minus, "Minus.bmp");
    LoadButtonImage(kFcgIIPlus, "Plus.bmp");
    LoadButtonImage(kFcgV5Plus, "Plus.bmp");
}

void CFCGDlg::OnSize(int)
{
    LayOut();
    if (TheFcgState().plugin.recordLoaded) DrawChartArea();
}

bool CFCGDlg::OnClose()
{
    // Only the close button ends the dialog.
    return true;
}

// Renders the whole chart area anew from the state, in the six-chart or the enlarged form by
// m_nZoom. It returns without drawing while the label is missing or empty or no recording is
// loaded, and chartDraws then does not count up.
void CFCGDlg::DrawChartArea()
{
    auto* area = FindChildById<QLabel>(kFcgChartArea);
    FcgState& s = TheFcgState();
    if (!area || !s.plugin.recordLoaded) return;
    const QSize size = area->contentsRect().size();
    if (size.width() <= 0 || size.height() <= 0) return;
    auto memory = DeviceContext::CreateMemory(nullptr, size.width(), size.height());
    const RECT client{0, 0, size.width(), size.height()};
    memory->FillSolidRect(client, RGB(255, 255, 255));
    // The screen charts select no font of their own, so the one chosen here sets the size of their
    // texts: 16 units, or 17 in Russian.
    LogFont font;
    font.Height = 16 + (FcgRussian() ? 1 : 0);
    font.Face = QStringLiteral("Arial");
    memory->SelectFont(font);
    CPlotFcgCalc plot;
    if (m_nZoom == 0) {
        plot.DrawCharts(*memory, client, s.segmentII.data(), s.segmentV5.data());
    } else {
        // The double-click point is kept in global coordinates, so the cells it is tested against
        // are laid out over the label's global rectangle, while the drawing goes to the bitmap's
        // own coordinates.
        const QPoint origin = area->mapToGlobal(QPoint(0, 0));
        const RECT window{origin.x(), origin.y(), origin.x() + area->width(), origin.y() + area->height()};
        if (plot.DrawZoomedChart(*memory, window, client, s.segmentII.data(), s.segmentV5.data()) == 1) {
            // The point hit a gap or an edge. The enlarged scale must be undone before DrawCharts,
            // which draws with the current scale and would otherwise put oversized charts into the
            // small cells.
            s.currentPx = s.screenPx;
            s.currentPy = s.screenPy;
            m_nZoom = 0;
            plot.DrawCharts(*memory, client, s.segmentII.data(), s.segmentV5.data());
        }
    }
    area->setPixmap(QPixmap::fromImage(*memory->Bitmap()));
    setProperty("chartDraws", ++chartDraws_);
}

// A left double-click inside the chart area toggles between the six charts and one enlarged chart.
// The base handler runs in either case.
void CFCGDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    FcgState& s = TheFcgState();
    QWidget* area = FindChildById(kFcgChartArea);
    if (area && s.plugin.recordLoaded && event->button() == Qt::LeftButton) {
        const QPoint point = mapToGlobal(event->position().toPoint());
        const QRect window(area->mapToGlobal(QPoint(0, 0)), area->size());
        if (window.contains(point)) {
            if (m_nZoom == 1) {
                m_nZoom = 0;
                s.currentPx = s.screenPx;
                s.currentPy = s.screenPy;
            } else {
                m_nZoom = 1;
                s.zoomPoint = point;
                // Derived from the screen scale and not the current one, so repeated toggling
                // never accumulates. A scale of 4 and 3 with factor 2.5 becomes 8, trunc(8.8), and
                // 7, trunc(7.5).
                const auto [px, py] = ZoomedPixelsPerMillimetre(s.screenPx, s.screenPy, s.zoomFactor);
                s.currentPx = px;
                s.currentPy = py;
            }
            DrawChartArea();
        }
    }
    HostDialog::mouseDoubleClickEvent(event);
}

// The range test also drops the -1 a combo box reports when it has no selection. An enlarged chart
// stays enlarged and shows the new segment; index 2 starts at frame 120000, 240 s into the
// recording.
void CFCGDlg::SelectSegment(int index)
{
    FcgState& s = TheFcgState();
    if (index < 0 || index >= kSegmentCount) return;
    s.segmentIndex = index;
    CopySegment(*s.plugin.record, index, s.segmentII.data(), s.segmentV5.data());
    DrawChartArea();
}

// `scale` points at the state's lead II or V5 factor. Starting from 50, doubling below 100 and
// halving from 50 upwards keeps the integer value exact.
void CFCGDlg::Scale(int* scale, bool up)
{
    // 25, 50 and 100; a press at a limit changes and draws nothing.
    if (up && *scale < 100) {
        *scale *= 2;
        DrawChartArea();
    } else if (!up && *scale >= 50) {
        *scale /= 2;
        DrawChartArea();
    }
}

void CFCGDlg::Diagnose()
{
    // Must finish before the next statement, which formats the conclusion text as it stands after
    // the diagnosis.
    RunDiagnosis<CVelmoraDiagnoseDlg>();
    // The report's conclusion box holds five indented lines of at most 312 characters.
    TheFcgState().reportConclusion = plugin::FormatReportConclusion(m_strConclusion, 5, 312);
}

// `atOnce` is true for the print button and false for the preview. The callback captures nothing,
// so it holds no pointer to the dialog and each page is drawn from the state at that moment.
void CFCGDlg::Print(bool atOnce)
{
    FcgState& s = TheFcgState();
    if (!s.plugin.recordLoaded) return;
    plugin::StartReportJob(this, atOnce, s.Text("Cstring_WindowTitle"), s.plugin.settings.paperCode,
                           [](DeviceContext& dc, RECT page) { DrawFcgPage(dc, page); });
}

}  // namespace fcg
