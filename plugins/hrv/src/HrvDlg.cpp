/*
 * Runs the HRV main dialog: it lays out the controls, reads and analyses the record, and draws
 * charts into label pixmaps or onto a printed page. OnInitDialog must load the texts and place the
 * controls first, then read the record, prepare the series and make the full first analysis,
 * because later detrending runs reuse values from that one. Record and analysis results are
 * process-wide, and the paint methods and the report read them from there. m_nReadResult gates
 * this: unless it is 0, nothing is painted, re-analysed or printed. Tabs repaint one panel from
 * kept results, while a detrending choice runs the analysis again.
 */
#include "HrvDlg.h"

#include <VelmoraHRV/HrvPlot.h>
#include <VelmoraHRV/HrvRecord.h>
#include <VelmoraHRV/VelmoraHRV.h>

#include <PluginFrame/ButtonImage.h>
#include <PluginFrame/PluginTexts.h>
#include <PluginFrame/RecordReader.h>
#include <PluginFrame/ReportJob.h>
#include <PluginFrame/ReportLines.h>
#include <VelmoraAux/VelmoraAux.h>
#include <VelmoraDiagnose/VelmoraDiagnose.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/MessageBox.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include <array>
#include <vector>

using namespace platform::ui;

namespace hrvdlg {

namespace {

constexpr int kClose = 1002;
constexpr int kPatientLine = 23001;
constexpr int kDetrendPanel = 1011;
constexpr int kRRPlot = 1020;
constexpr int kResultPanel = 1021;
// The tabs are 1022 to 1024, and preview, print and diagnose follow without a gap. OnInitDialog
// captions all six by counting up from this id, so the numbers must stay consecutive.
constexpr int kFirstTab = 1022;
constexpr int kPreview = 1025;
constexpr int kPrint = 1026;
constexpr int kDiagnose = 1027;
// Adding the polynomial order to this id gives its check box, which is how clicks and check marks
// are mapped: 1015 + 2 = 1017 is the 2nd order.
constexpr int kFirstCheck = 1015;  // none, 1st, 2nd, 3rd order; 1019 "Smooth" never shown
constexpr int kSmooth = 1019;

// Same colour as the dialog background in kDialogStyle; change both together, or the painted
// labels stand out as rectangles.
constexpr COLORREF kBackground = RGB(213, 228, 245);

const char* const kDialogStyle =
    "QWidget#dialog_23000 { background-color: rgb(213, 228, 245); }"
    "QLabel { color: black; background: transparent; }"
    "QCheckBox { color: black; background-color: white; }"
    "QCheckBox:hover { background-color: rgb(197, 236, 235); }";

// The texts of HrvSet.ini the dialog, the charts and the report use.
const std::vector<const char*>& TextKeys()
{
    // The order matters: CTestHRVDlg::ReadTexts pairs the key at position i with the text returned
    // at position i. A key missing from this list is never put into texts_, and looking it up
    // there gives an empty string.
    static const std::vector<const char*> keys = {"ID_DLG_Title",       "IDC_BTN_PrintView",
                                                  "ID_STR_Para",        "ID_STR_Value",
                                                  "ID_STR_Unit",        "ID_STR_Hist",
                                                  "ID_STR_TriIndex",    "ID_STR_FFTSA",
                                                  "ID_STR_ARMSA",       "ID_STR_RPA",
                                                  "ID_STR_Other",       "ID_STR_ApEn",
                                                  "ID_STR_SampEn",      "ID_STR_CorrD",
                                                  "ID_STR_PPA",         "ID_STR_DFA",
                                                  "ID_STR_PrintTitle",  "IDC_STATIC_Name",
                                                  "IDC_STATIC_Sex",     "IDC_STATIC_Age",
                                                  "ID_STR_RecordNum",   "ID_STR_ClinicNum",
                                                  "ID_STR_HospitalNum", "ID_STR_Section",
                                                  "ID_STR_RoomNum",     "ID_STR_BedNum",
                                                  "ID_STR_ReMark",      "ID_STR_Male",
                                                  "ID_STR_FeMale",      "ID_STR_DetrendMethod",
                                                  "ID_STR_RRplot",      "ID_STR_DetrendRRplot",
                                                  "ID_STR_TDAResult",   "ID_STR_FDAResult",
                                                  "ID_STR_NLAResult",   "ID_STR_DocAdvise",
                                                  "ID_STR_DocSign",     "ID_STR_PrintTime",
                                                  "ID_STR_PrintNote",   "ID_STR_Prompt",
                                                  "ID_STR_NoData",      "ID_STR_DataLengthLimit",
                                                  "ID_STR_YES",         "ID_STR_NO",
                                                  "ID_STR_OK",          "ID_STR_CANCEL",
                                                  "IDC_BTN_TDA",        "IDC_BTN_FDA",
                                                  "IDC_BTN_NLA",        "IDC_BTN_Print",
                                                  "IDC_BTN_Diagnose"};
    return keys;
}

// The record the dialog, the charts and the report read: one per process, like the analysis
// state.
unsigned char* TheHrvRecord()
{
    // Sized once and never resized, so the returned pointer stays valid until the process ends.
    // PrepareRecord also writes the detected intervals into this buffer, hence the non-const
    // pointer. A second dialog in the same process overwrites the first one's record.
    static std::vector<unsigned char> record(hrvrec::kRecordBytes);
    return record.data();
}

std::wstring Wide(const QString& text)
{
    // The result is a temporary at the call sites here: a pointer from its c_str() is valid only
    // until the end of that statement.
    return text.toStdWString();
}

int PointsToPixels(int points, int dpi)
{
    // Multiplies before dividing to keep precision, then truncates: 10 points at 96 dpi give 960 /
    // 72 = 13 pixels.
    return points * dpi / 72;
}

}  // namespace

// Divides the client area into 30 columns of u and rows of v pixels, with fixed margins. For 1920
// x 1080, u = 64 and v = 43, so y1 = 105, y2 = 330 and y3 = 383; the result panel is then 1900
// wide and 1080 - 383 - 10 = 687 high. Integer division leaves up to 29 pixels unused at the
// right.
std::map<int, QRect> DialogLayout(QSize client)
{
    const int r = client.width();
    const int b = client.height();
    const int u = r / 30;
    const int v = b / 25;
    const int y1 = 62 + v;
    // One eighth of the detrending panel's height. With v = 43 it is 26, and the last of the five
    // boxes ends at 7 x 26 = 182, inside the panel's 215.
    const int d = 5 * v / 8;
    const int y2 = y1 + 5 * v + 10;
    const int y3 = y2 + v + 10;
    // Half columns are truncated to whole pixels: with u = 45 the diagnose button starts at 20 +
    // 922.5, which becomes 942.
    auto at = [](double x) { return static_cast<int>(x); };
    std::map<int, QRect> rects = {
        {1000, QRect(0, 0, 150, 33)},
        {1001, QRect(150, 0, r, 33)},
        {kClose, QRect(r - 50, 3, 47, 27)},
        {kPatientLine, QRect(20, 42, 20 * u, v + 10)},
        {kDiagnose, QRect(at(20 + 20.5 * u), 42, 3 * u, v + 10)},
        {kPreview, QRect(at(20 + 23.5 * u), 42, 3 * u, v + 10)},
        {kPrint, QRect(at(20 + 26.5 * u), 42, 3 * u, v + 10)},
        {kRRPlot, QRect(20, y1, 25 * u - 30, 5 * v)},
        {kDetrendPanel, QRect(25 * u, y1, 5 * u, 5 * v)},
        {kFirstTab, QRect(20, y2, 5 * u, v)},
        {kFirstTab + 1, QRect(20 + 5 * u, y2, 5 * u, v)},
        {kFirstTab + 2, QRect(20 + 10 * u, y2, 5 * u, v)},
        {kResultPanel, QRect(20, y3, 30 * u - 20, b - y3 - 10)},
    };
    // The boxes start two rows down, leaving the top of the panel free. The hidden fifth box gets
    // a place too, so that every id from kFirstCheck on has a rectangle.
    for (int k = 0; k < 5; ++k)
        rects.emplace(kFirstCheck + k, QRect(25 * u + 2, y1 + (k + 2) * d, 5 * u - 5, d));
    return rects;
}

CTestHRVDlg::CTestHRVDlg() : PluginDialogBase(QStringLiteral("LAYOUT:23000")), calc_(std::make_unique<CHrvana>())
{
    setObjectName(QStringLiteral("VelmoraHRV"));
}

CTestHRVDlg::~CTestHRVDlg() = default;

// Fills the language, the report's hospital name and signature, the paper code and texts_.
// Captions, charts and report all draw on these, so it has to run before any of them. Texts,
// hospital name and signature are cut to 128 characters.
void CTestHRVDlg::ReadTexts()
{
    language_ = SelectHrvLanguage(m_strLanguage);
    const std::optional<std::filesystem::path> folder = plugin::ProductFolder(m_strProduct);
    const plugin::SystemSettings settings = plugin::ReadSystemSettings(folder);
    hospitalName_ = settings.hospitalName.left(128);
    signature_ = settings.signature.left(128);
    m_nPaperSize = settings.paperCode;
    const QStringList read = plugin::ReadTexts(folder, QStringLiteral("HrvSet.ini"), language_.section, TextKeys());
    texts_.clear();
    for (std::size_t i = 0; i < TextKeys().size(); ++i) {
        // value() gives an empty string past the end of the list, so a short result leaves empty
        // texts instead of reading out of range.
        texts_.insert(QLatin1String(TextKeys()[i]), read.value(static_cast<qsizetype>(i)).left(128));
    }
}

void CTestHRVDlg::OnInitDialog()
{
    setStyleSheet(QString::fromLatin1(kDialogStyle));
    // Set before LayOut, which divides the dialog's current size. The available area leaves out
    // taskbars and the like.
    if (QScreen* s = screen()) setGeometry(s->availableGeometry());

    ReadTexts();
    const char* const buttonKeys[] = {"IDC_BTN_TDA",       "IDC_BTN_FDA",   "IDC_BTN_NLA",
                                      "IDC_BTN_PrintView", "IDC_BTN_Print", "IDC_BTN_Diagnose"};
    // buttonKeys follows the control ids from kFirstTab upwards: k = 3 is 1025, the preview
    // button.
    for (int k = 0; k < 6; ++k) {
        if (auto* button = FindChildById<QAbstractButton>(kFirstTab + k)) button->setText(texts_.value(buttonKeys[k]));
    }
    // The message box captions are set before the record is read, since both failure paths below
    // show a message.
    CVelmoraAux::SetTitle(Wide(texts_.value("ID_STR_Prompt")).c_str());
    CVelmoraAux::SetButtonText(IDYES, Wide(texts_.value("ID_STR_YES")).c_str());
    CVelmoraAux::SetButtonText(IDNO, Wide(texts_.value("ID_STR_NO")).c_str());
    CVelmoraAux::SetButtonText(IDOK, Wide(texts_.value("ID_STR_OK")).c_str());
    CVelmoraAux::SetButtonText(IDCANCEL, Wide(texts_.value("ID_STR_CANCEL")).c_str());

    if (QWidget* smooth = FindChildById(kSmooth)) smooth->hide();
    // Generic in the slot because every lambda has its own type. Passing the dialog as context
    // ends the connection when the dialog is destroyed.
    auto connectClick = [this](int id, auto slot) {
        if (auto* button = FindChildById<QAbstractButton>(id)) connect(button, &QAbstractButton::clicked, this, slot);
    };
    connectClick(kClose, [this] { EndDialog(IDCANCEL); });
    for (int k = 0; k < 3; ++k)
        connectClick(kFirstTab + k, [this, k] { SelectPanel(k); });
    for (int k = 0; k < 4; ++k)
        connectClick(kFirstCheck + k, [this, k] { SetDetrending(k); });
    connectClick(kPreview, [this] { Print(false); });
    connectClick(kPrint, [this] { Print(true); });
    connectClick(kDiagnose, [this] { Diagnose(); });

    LayOut();
    setWindowTitle(texts_.value("ID_DLG_Title"));

    CMyReadFile reader;
    m_nReadResult = reader.ReadHrvFile(m_strPath, TheHrvRecord()) == kRecordRead ? 0 : -1;
    if (m_nReadResult != 0) {
        CVelmoraAux::AfxMessageBox(Wide(texts_.value("ID_STR_NoData")).c_str(), MB_ICONWARNING);
        EndDialog(IDCANCEL);
        return;
    }
    HrvAnalysisState& state = TheHrvState();
    // On failure PrepareRecord leaves the shared state untouched, so it may still hold an earlier
    // record's results. Setting m_nReadResult to -1 keeps those from being shown as this record's.
    if (PrepareRecord(TheHrvRecord(), &state) == 0) {
        m_nReadResult = -1;
        CVelmoraAux::AfxMessageBox(Wide(texts_.value("ID_STR_DataLengthLimit")).c_str(), MB_ICONWARNING);
        EndDialog(IDCANCEL);
        return;
    }
    // The first run must pass true: it computes the mean RR, the NN counts and the nonlinear
    // measures, which runs with false only keep.
    RunAnalysis(calc_.get(), &state, 0, true);
    setProperty("analysisRuns", ++analysisRuns_);
    // setChecked does not emit clicked, so this does not start a second analysis through
    // SetDetrending.
    if (auto* none = FindChildById<QCheckBox>(kFirstCheck)) none->setChecked(true);
    // The report can be printed without opening the diagnosis, and then shows the conclusion the
    // caller passed in.
    reportConclusion_ = m_strConclusion;
    SelectPanel(0);
    PaintAll();
}

void CTestHRVDlg::LoadButtonImage(int id, const char* file)
{
    plugin::SetButtonImage(FindChildById<QAbstractButton>(id), m_strProduct, file);
}

void CTestHRVDlg::LayOut()
{
    // A resize can arrive before the controls have been created; there is nothing to place then.
    if (!Root() || !FindChildById(kResultPanel)) return;
    for (const auto& [id, rect] : DialogLayout(size())) {
        if (QWidget* control = FindChildById(id)) control->setGeometry(rect);
    }
    // The close button is its picture alone; without the picture it keeps its caption.
    plugin::SetButtonImage(FindChildById<QAbstractButton>(kClose), plugin::ProductFolder(m_strProduct), "Close.bmp");
    LoadButtonImage(kFirstTab, "CheckIn.bmp");
    LoadButtonImage(kFirstTab + 1, "CheckOut.bmp");
    LoadButtonImage(kFirstTab + 2, "CheckOut.bmp");
}

void CTestHRVDlg::OnSize(int)
{
    // Controls are placed first because PaintControl takes the bitmap size from the label. The
    // pixmaps do not scale with it and have to be drawn again.
    LayOut();
    if (m_nReadResult == 0) PaintAll();
}

bool CTestHRVDlg::OnClose()
{
    // Only the close button ends the dialog.
    return true;
}

// Draws through the callback into a memory bitmap of the label's size and hands the label the
// result; Qt then repaints the label from that pixmap without coming back here. The callback runs
// before this returns and receives the context, a plot with the current language and texts, the
// full rectangle and the resolution. A missing or empty label is skipped.
template <class Draw>
void CTestHRVDlg::PaintControl(int id, unsigned long background, Draw draw)
{
    auto* control = FindChildById<QLabel>(id);
    if (!control || control->width() <= 0 || control->height() <= 0) return;
    auto memory = DeviceContext::CreateMemory(nullptr, control->width(), control->height());
    const RECT r{0, 0, control->width(), control->height()};
    memory->FillSolidRect(r, static_cast<COLORREF>(background));
    const int dpi = memory->GetDeviceCaps(LOGPIXELSX);
    CHrvPlot plot(PointsToPixels(16, dpi), PointsToPixels(12, dpi), PointsToPixels(10, dpi), QStringLiteral("Arial"),
                  language_);
    plot.SetTexts(texts_);
    draw(*memory, plot, r, dpi);
    control->setPixmap(QPixmap::fromImage(*memory->Bitmap()));
}

void CTestHRVDlg::PaintPatientLine()
{
    PaintControl(kPatientLine, kBackground, [this](DeviceContext& dc, CHrvPlot&, RECT r, int dpi) {
        const unsigned char* rec = TheHrvRecord();
        auto field = [rec](int offset, std::size_t size) {
            return plugin::RecordText(reinterpret_cast<const char*>(rec) + offset, size);
        };
        const QString spaces(5, QLatin1Char(' '));
        const uint8_t sex = rec[hrvrec::kSex];
        // Only 1 and 0 have a word; any other code prints two spaces after the label.
        const QString sexValue = sex == 1   ? texts_.value("ID_STR_Male")
                                 : sex == 0 ? texts_.value("ID_STR_FeMale")
                                            : QStringLiteral("  ");
        // A zero byte means no unit. It is left out below, as appending the null QChar would put a
        // NUL character into the line: 45 with 'Y' gives "45Y", without a unit "45".
        const QChar unit =
            rec[hrvrec::kAgeUnit] ? QChar::fromLatin1(static_cast<char>(rec[hrvrec::kAgeUnit])) : QChar();
        const QString line = texts_.value("ID_STR_RecordNum") + field(hrvrec::kRecordNumber, 32) + spaces +
                             texts_.value("IDC_STATIC_Name") + field(hrvrec::kPatientName, 64) + spaces +
                             texts_.value("IDC_STATIC_Sex") + sexValue + spaces + texts_.value("IDC_STATIC_Age") +
                             QString::number(rec[hrvrec::kAge]) + (unit.isNull() ? QString() : QString(unit));
        // The label holds only a picture, so the text is also kept as a property where it can be
        // read back.
        if (QWidget* control = FindChildById<QWidget>(kPatientLine)) control->setProperty("patientLine", line);
        LogFont font;
        // One pixel taller for Russian, matching what CHrvPlot does with its fonts.
        font.Height = PointsToPixels(12, dpi) + (language_.index == 5 ? 1 : 0);
        font.Face = QStringLiteral("Arial");
        dc.SelectFont(font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText(line, r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    });
}

void CTestHRVDlg::PaintDetrendPanel()
{
    PaintControl(kDetrendPanel, kBackground,
                 [](DeviceContext& dc, CHrvPlot& plot, RECT r, int) { plot.DetrendPanel(dc, r); });
    // The check boxes lie over the panel.
    for (int k = 0; k < 4; ++k) {
        if (QWidget* box = FindChildById(kFirstCheck + k)) {
            box->raise();
            box->update();
        }
    }
}

void CTestHRVDlg::PaintRRPlot()
{
    PaintControl(kRRPlot, RGB(255, 255, 255), [this](DeviceContext& dc, CHrvPlot& plot, RECT r, int) {
        plot.Frame(dc, r, RGB(240, 247, 255), RGB(104, 165, 220));
        const HrvAnalysisState& s = TheHrvState();
        // PrepareRecord already refuses more than 1800 intervals; the minimum keeps the plot
        // within that limit regardless. For order 0 trendCount is 0 and no trend is drawn.
        plot.RRPlot(dc, r, s.rr, std::min(s.rrCount, hrvrec::kMaxIntervals), texts_.value("ID_STR_RRplot"),
                    s.detrendOrder, s.trend, s.trendCount, s.lengthText);
    });
}

void CTestHRVDlg::PaintResultPanel()
{
    PaintControl(kResultPanel, kBackground, [this](DeviceContext& dc, CHrvPlot& plot, RECT r, int) {
        const HrvAnalysisState& s = TheHrvState();
        switch (m_nSelectedPanel) {
        case 0: plot.TimeDomainPanel(dc, r, s.params, s.hist); break;
        case 1: plot.FrequencyDomainPanel(dc, r, s.params, s.freqAxis, s.welchPsd, s.arPsd); break;
        default: plot.NonlinearPanel(dc, r, s.params, s.dfa, s.poincareX, s.poincareY, s.poincareCount); break;
        }
    });
}

void CTestHRVDlg::PaintAll()
{
    if (m_nReadResult != 0) return;
    PaintPatientLine();
    PaintDetrendPanel();
    PaintRRPlot();
    PaintResultPanel();
}

// Switching tabs needs no new analysis, because one run fills the results of all three panels. The
// mark moves even without a usable record, but the panel is then not drawn.
void CTestHRVDlg::SelectPanel(int panel)
{
    for (int k = 0; k < 3; ++k)
        LoadButtonImage(kFirstTab + k, k == panel ? "CheckIn.bmp" : "CheckOut.bmp");
    m_nSelectedPanel = panel;
    setProperty("selectedPanel", panel);
    if (m_nReadResult == 0) PaintResultPanel();
}

void CTestHRVDlg::SetDetrending(int order)
{
    for (int k = 0; k < 5; ++k) {
        // Makes the check boxes behave like radio buttons. A click on the box already checked
        // would clear it, and this sets it again.
        if (auto* box = FindChildById<QCheckBox>(kFirstCheck + k)) box->setChecked(k == order);
    }
    if (m_nReadResult != 0) return;
    // Passing false relies on the full run in OnInitDialog having filled the state. Only the RR
    // plot and the result panel depend on the order, so the other labels are not redrawn.
    RunAnalysis(calc_.get(), &TheHrvState(), order, false);
    setProperty("analysisRuns", ++analysisRuns_);
    PaintRRPlot();
    PaintResultPanel();
}

void CTestHRVDlg::Diagnose()
{
    RunDiagnosis<CVelmoraDiagnoseDlg>();
    // The report prints the conclusion exactly as it came back.
    reportConclusion_ = m_strConclusion;
}

// Record and state are passed as pointers to the process-wide data, not as copies. printTime stays
// unset, which makes the footer show the current time.
HrvReportInputs CTestHRVDlg::ReportInputs() const
{
    HrvReportInputs in;
    in.record = TheHrvRecord();
    in.state = &TheHrvState();
    in.language = language_;
    in.texts = texts_;
    in.hospitalName = hospitalName_;
    in.signature = signature_;
    in.conclusion = reportConclusion_;
    return in;
}

// With atOnce false this opens the preview, with true it prints. The inputs are gathered inside
// the page callback, so each drawing uses the detrending order and conclusion in force at that
// moment.
void CTestHRVDlg::Print(bool atOnce)
{
    if (m_nReadResult != 0) return;
    // The HRV report is a portrait page.
    plugin::StartReportJob(
        this, atOnce, texts_.value("ID_DLG_Title") + texts_.value("IDC_BTN_PrintView"), m_nPaperSize,
        [this](DeviceContext& dc, RECT page) { PaintHrvReport(dc, page, ReportInputs()); }, false);
}

}  // namespace hrvdlg
