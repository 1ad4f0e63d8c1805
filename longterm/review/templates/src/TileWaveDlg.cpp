/*
 * Shows a list of beats as pages of waveform strips and turns mouse, keys, buttons and menu
 * choices into selections and marks. Tiles run down each column first, and m_nFirstIndex plus the
 * tile number gives the index into the beat list. The selection holds tile numbers of the page,
 * but list indices in TILE_SELECT_ALL. SetBeatPositions sets the range and reads the first page;
 * Draw paints the strips with their marks. Marks wait in a CTileMarks store until CommitMarks,
 * whereas MatchToClass changes the engine at once. The parent learns of changes through window
 * messages.
 */
#include <HolterTemplates/TileWaveDlg.h>

#include <HolterTemplates/DlgTemplateClassify.h>

#include <HolterPageParts/BeatStrips.h>
#include <HolterPageParts/DlgModuleQRS.h>
#include <HolterPageParts/DrawCrossedMark.h>
#include <HolterPageParts/LorenzPlotContext.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterPageParts/TileKeys.h>
#include <HolterPageParts/TileMessages.h>
#include <HolterPageParts/TypeToolbar.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraListWnd.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <map>

using namespace holter_templates;
using holter_ui::Text;
using platform::ui::DeviceContext;
using platform::ui::MenuItem;

namespace {

constexpr int kHeader = 20;
constexpr int kFooter = 30;
constexpr int kStripMs = 550;
constexpr float kTileWavePreR = 0.3f;
constexpr double kSpeed = 12.5;
constexpr COLORREF kTileWaveBack = RGB(50, 50, 50);
constexpr COLORREF kTileWaveWhite = RGB(255, 255, 255);
constexpr COLORREF kTileWaveGreen = RGB(0, 255, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr unsigned IDS_TILEWAVE_NO_TYPE = 3500;
constexpr unsigned IDS_TYPE_SUBMENU = 39000;

// Template types of the match commands 39161..39173.
constexpr int kMatchTypes[] = {0, 1, 2, 11, 12, 13, 14, 3, 9, 10, 5, 8, 3};

QString TileWaveFromStd(const std::string& text) { return QString::fromStdString(text); }
QString TileWaveShortName(int type) { return TypeShortName(type); }
QString LongName(int type) { return TileWaveFromStd(CConvertString::ConvertTemplateName(static_cast<ETemplateType>(type))); }

// RECT has an exclusive right and bottom edge, while QRect::right() is inclusive, hence left plus
// width. A QRect at 10 with width 50 ends at 60, not 59.
RECT ToRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

ITemplateEditEngine& EngineOf(ITemplateEditEngine* engine)
{
    return engine != nullptr ? *engine : TemplateEditEngine();
}

CTileWaveDlg::ReviewRunner& TileWaveRunner()
{
    // Kept in a function static so that SetReviewRunner can replace how the review dialog is run.
    static CTileWaveDlg::ReviewRunner runner = [](CDlgModuleQRS& review) { review.DoModal(); };
    return runner;
}

// The buttons of the footer: control, caption text (0: set elsewhere), icon bitmaps, the beat
// type of a coloured button (-1: bitmap button).
struct FooterButton {
    int id;
    unsigned caption;
    const char* icon;
    int type;
};
constexpr FooterButton kTileWaveButtons[] = {
    {IDC_TILE_SELECT_RECT, 19032, nullptr, -1},   {IDC_TILE_SELECT_ROW, 19033, nullptr, -1},
    {IDC_TILE_SELECT_COLUMN, 19034, nullptr, -1}, {IDC_TILE_SELECT_PAGE, 19035, nullptr, -1},
    {IDC_TILE_SELECT_ALL, 19036, nullptr, -1},    {IDC_TILE_TYPE_N, 19026, nullptr, 0},
    {IDC_TILE_TYPE_V, 19028, nullptr, 1},         {IDC_TILE_TYPE_S, 19027, nullptr, 2},
    {IDC_TILE_TYPE_X, 0, nullptr, 3},             {IDC_TILE_TYPE_LIST_BUTTON, 0, nullptr, 4},
    {IDC_TILE_BRUSH_STATE, 0, nullptr, -1},       {IDC_TILE_PAGE_UP, 0, "PageUp_%1.bmp", -1},
    {IDC_TILE_PAGE_DOWN, 0, "PageDown_%1.bmp", -1}, {IDC_TILE_BRUSH, 0, "Brush_%1.bmp", -1},
};

}  // namespace

// Also bounds the table access: an id outside the match range returns before the table is read.
// Callers treat a result >= 0 as a match.
int holter_templates::MatchTypeOfCommand(unsigned id)
{
    if (id < ID_TILE_MATCH_FIRST || id > ID_TILE_MATCH_LAST)
        return holter_review::kNoCommandType;
    return kMatchTypes[id - ID_TILE_MATCH_FIRST];
}

CTileWaveDlg::CTileWaveDlg(QWidget* parent) : CVelmoraBaseWnd(IDD_TILE_WAVE, parent)
{
    // Qt then does not clear the background before painting; paintEvent covers the whole widget
    // with its own image.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, move events arrive while a button is held, which is what DragTo needs.
    setMouseTracking(false);
    SCfgAna cfg;
    CEnvSingleton::Instance()->GetCfgAna(cfg);
    m_nLead = static_cast<EWaveType>(cfg.Channel1);
    CPatientManager::GetPatientInInstance()->GetWaveInfo(m_waveInfo);
    m_waveInfo.GainFactor = 0.5f;
    m_pScroll = new QScrollBar(Qt::Vertical, this);
    m_pScroll->setObjectName(QStringLiteral("scroll_vert"));
    m_pScroll->setRange(0, 0);
    m_pScroll->setPageStep(1);
    // actionTriggered comes from user actions and not from setValue, so the code can move the bar
    // without causing another page change.
    connect(m_pScroll, &QAbstractSlider::actionTriggered, this, &CTileWaveDlg::OnScrollAction);
    m_pLeadList = platform::ui::FindChildById<QComboBox>(this, IDC_TILE_LEAD_LIST);
    m_pTypeList = platform::ui::FindChildById<QComboBox>(this, IDC_TILE_TYPE_LIST);
    // The id is captured by value, and the buttons share OnCommand with the menu and the keys. A
    // button that is not in the dialog is skipped.
    for (const FooterButton& b : kTileWaveButtons)
        if (CVelmoraBTN* button = Button(b.id))
            connect(button, &QAbstractButton::clicked, this, [this, id = b.id] { OnCommand(static_cast<unsigned>(id)); });
    // activated is emitted for a choice by the user, not for setCurrentIndex, so filling the list
    // does not report a lead change.
    if (m_pLeadList != nullptr)
        connect(m_pLeadList, &QComboBox::activated, this, &CTileWaveDlg::OnLeadListChanged);
    if (m_pTypeList != nullptr)
        connect(m_pTypeList, &QComboBox::activated, this, &CTileWaveDlg::OnTypeListChanged);
    m_pBrushList = new CVelmoraListWnd(this);
}

CTileWaveDlg::~CTileWaveDlg()
{
    delete m_pBrushList;
    m_pBrushList = nullptr;
}

CVelmoraBTN* CTileWaveDlg::Button(int id) const { return platform::ui::FindChildById<CVelmoraBTN>(this, id); }

bool CTileWaveDlg::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

void CTileWaveDlg::OnInitDialog()
{
    // From here on UpdateGrid may call Layout; resize events that come earlier leave the controls
    // alone.
    m_bInitialised = true;
    InitControls();
    if (m_pLeadList != nullptr) {
        m_pLeadList->clear();
        // The row number is the lead number. OnLeadListChanged casts the row straight back, so
        // entries must not be sorted or left out.
        for (int lead = 0; lead < m_waveInfo.LeadType; ++lead)
            m_pLeadList->addItem(TileWaveFromStd(CConvertString::ConvertWaveType(static_cast<EWaveType>(lead), m_waveInfo.LeadType)));
        m_pLeadList->setCurrentIndex(static_cast<int>(m_nLead));
    }
    Layout();
}

void CTileWaveDlg::InitControls()
{
    for (const FooterButton& b : kTileWaveButtons) {
        // Table rows with a beat type become coloured buttons, the others bitmap or text buttons.
        // A coloured button without a caption number shows the short name of its type.
        if (b.type >= 0)
            SkinTypeButton(Button(b.id), b.type, b.caption != 0 ? Text(b.caption) : TileWaveShortName(b.type));
        else
            SkinBarButton(Button(b.id), b.icon, b.caption != 0 ? Text(b.caption) : QString());
    }
    // Needs no button, because each accepted press on a tile returns to rectangle mode.
    if (CVelmoraBTN* rect = Button(IDC_TILE_SELECT_RECT))
        rect->hide();
    if (CVelmoraBTN* indicator = Button(IDC_TILE_BRUSH_STATE)) {
        indicator->SetText(Text(IDS_TILEWAVE_NO_TYPE));
        indicator->setEnabled(false);
    }
    if (CVelmoraBTN* b = Button(IDC_TILE_PAGE_UP))
        b->setToolTip(Text(21520));
    if (CVelmoraBTN* b = Button(IDC_TILE_PAGE_DOWN))
        b->setToolTip(Text(21521));
    if (CVelmoraBTN* b = Button(IDC_TILE_BRUSH))
        b->setToolTip(Text(21522));
    FillBrushList(m_pBrushList, this);
    FillTypeList(m_pTypeList);
    // The same type that the button table gives the list button, so its look and the type it
    // applies agree from the start.
    m_nListType = 4;
    ShowListType();
}

// ---- grid ----

int CTileWaveDlg::TileWidth(double dpi) { return static_cast<int>(12.0 * (dpi / 25.4)); }

// The columns are a fixed 12 mm wide on paper scale. At 96 dpi a tile is 45 pixels, so 1000 pixels
// hold 22 columns. A zero tile width gives zero columns instead of a division by zero.
int CTileWaveDlg::ColumnsOf(int clientWidth, double dpi)
{
    const int tile = TileWidth(dpi);
    return tile > 0 ? std::max(0, clientWidth) / tile : 0;
}

QRect CTileWaveDlg::ClientArea() const
{
    // The bar's width is left out even when there is one page, so the grid does not change width
    // with the number of beats.
    const int bar = m_pScroll->sizeHint().width();
    return QRect(0, 0, std::max(0, width() - bar), height());
}

QRect CTileWaveDlg::TileArea() const
{
    const QRect c = ClientArea();
    return QRect(c.left(), c.top() + kHeader, c.width(), std::max(0, c.height() - kHeader - kFooter));
}

QRect CTileWaveDlg::TileRect(int tile) const
{
    if (m_nColumns <= 0)
        return {};
    const QRect c = ClientArea();
    const int w = c.width() / m_nColumns;
    const int h = (c.height() - kFooter - kHeader) / m_nRows;
    // Tiles are numbered down the columns. With three rows, tile 7 is in column 2, row 1.
    return QRect(c.left() + (tile / m_nRows) * w, c.top() + kHeader + (tile % m_nRows) * h, w, h);
}

QRect CTileWaveDlg::StripRect(int tile) const { return TileRect(tile).adjusted(2, 10, -2, -10); }

QPoint CTileWaveDlg::ColumnRowAt(QPoint point) const
{
    const QRect c = ClientArea();
    const int w = m_nColumns > 0 ? c.width() / m_nColumns : 0;
    const int h = (c.height() - kFooter - kHeader) / m_nRows;
    int column = w > 0 ? (point.x() - c.left()) / w : 0;
    int row = h > 0 ? (point.y() - c.top() - kHeader) / h : 0;
    // Points outside the grid are pulled to the nearest cell, so a drag past the edge still
    // selects up to the border, and a point in the header counts as the top row.
    column = std::clamp(column, 0, std::max(0, m_nColumns - 1));
    row = std::clamp(row, 0, m_nRows - 1);
    return {column, row};
}

// Returns -1 for the footer alone. The tile can lie behind the last beat, so callers compare it
// with the beat count.
int CTileWaveDlg::TileAt(QPoint point) const
{
    const QRect c = ClientArea();
    if (point.y() >= c.top() + c.height() - kFooter)
        return -1;
    const QPoint cr = ColumnRowAt(point);
    return cr.x() * m_nRows + cr.y();
}

QString CTileWaveDlg::PageText() const
{
    return QStringLiteral("%1/%2").arg(m_pScroll->value() + 1).arg(m_pScroll->maximum() + 1);
}

void CTileWaveDlg::ResetScrollRange()
{
    const int count = static_cast<int>(m_vecBeats.size());
    // Rounds up to whole pages. 100 beats at 66 to a page give two pages, so the range is 0 to 1.
    // setRange may also move the bar, which is why the callers set the bar and m_nScrollPage
    // afterwards.
    if (m_nTilesPerPage > 0 && count > m_nTilesPerPage)
        m_pScroll->setRange(0, (count + m_nTilesPerPage - 1) / m_nTilesPerPage - 1);
    else
        m_pScroll->setRange(0, 0);
}

void CTileWaveDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    UpdateGrid();
}

void CTileWaveDlg::UpdateGrid()
{
    const QRect c = ClientArea();
    // Remembered so that SetBeatPositions can notice a size change whose resize event has not
    // arrived.
    m_gridSize = size();
    m_pScroll->setGeometry(c.right() + 1, 0, width() - c.width(), height());
    // The order matters: the columns give the tiles per page, which give the scroll range, which
    // limits the page set below.
    m_nColumns = ColumnsOf(c.width(), logicalDpiX());
    m_nTilesPerPage = m_nColumns * m_nRows;
    ResetScrollRange();
    // The bar stands on the page that holds the first shown beat, so that the page indicator and
    // the tiles agree after the grid changed size.
    m_nScrollPage = m_nTilesPerPage > 0 ? std::min(m_nFirstIndex / m_nTilesPerPage, m_pScroll->maximum()) : 0;
    m_pScroll->setValue(m_nScrollPage);
    LoadPageStrips();
    if (m_nColumns > 0) {
        const int stripWidth = c.width() / m_nColumns;
        // Samples per pixel for the painter. At 250 samples per second, 550 ms are 137.5, rounded
        // to 138; on a column of 45 pixels that makes about 3.07.
        const int samples = static_cast<int>(std::lround(m_waveInfo.SampleRate * kStripMs / 1000.0));
        m_painter.SetFloatSampleRate(stripWidth > 0 ? static_cast<float>(samples) / stripWidth : 1.0f);
    }
    if (m_bInitialised)
        Layout();
}

void CTileWaveDlg::Layout()
{
    const QRect c = ClientArea();
    const int L = c.left(), T = c.top(), R = c.left() + c.width(), B = c.top() + c.height();
    if (m_pLeadList != nullptr) {
        const int w = std::max(60, m_pLeadList->width());
        m_pLeadList->setGeometry(L + (c.width() - w) / 2, T + 1, w, kHeader - 2);
    }
    // Buttons 26 high that start 28 above the bottom leave 2 pixels free above and below in the
    // footer.
    const int y = B - 28;
    const auto place = [&](int id, int x, int w) {
        if (CVelmoraBTN* button = Button(id))
            button->setGeometry(x, y, w, 26);
    };
    place(IDC_TILE_PAGE_DOWN, R - 33, 30);
    place(IDC_TILE_PAGE_UP, R - 64, 30);
    place(IDC_TILE_BRUSH, R - 105, 30);
    place(IDC_TILE_BRUSH_STATE, R - 155, 50);
    place(IDC_TILE_SELECT_ROW, L + 3, 50);
    place(IDC_TILE_SELECT_COLUMN, L + 54, 50);
    place(IDC_TILE_SELECT_PAGE, L + 105, 50);
    place(IDC_TILE_SELECT_ALL, L + 156, 50);
    // Middle of the gap between the selection buttons and the brush indicator; the type buttons
    // are placed from it in steps of 51. With L = 0 and R = 1000 it is 525, which puts N at 372
    // and the list button at 576.
    const int x29 = ((L + 206) + (R - 155)) / 2;
    place(IDC_TILE_TYPE_X, x29, 50);
    place(IDC_TILE_TYPE_S, x29 - 51, 50);
    place(IDC_TILE_TYPE_V, x29 - 102, 50);
    place(IDC_TILE_TYPE_N, x29 - 153, 50);
    place(IDC_TILE_TYPE_LIST_BUTTON, x29 + 51, 50);
    if (m_pTypeList != nullptr)
        m_pTypeList->setGeometry(x29 + 102, B - kFooter, 75, kFooter);
}

// ---- beats and strips ----

void CTileWaveDlg::SetBeatPositions(const std::vector<int>& rPositions)
{
    if (m_gridSize != size())
        UpdateGrid();  // resized while hidden: the resize event is still to come
    m_vecBeats = rPositions;
    // The selection buttons work from these points, so after loading they start at the top left
    // tile until the user clicks another.
    m_ptDown = m_ptCurrent = QPoint(0, 0);
    m_nFirstIndex = 0;
    m_nFocusTile = 0;
    m_vecSelection.clear();
    if (!m_vecBeats.empty())
        m_vecSelection.push_back(0);
    ResetScrollRange();
    m_pScroll->setValue(0);
    m_nScrollPage = 0;
    LoadPageStrips();
    update();
    if (m_pLeadList != nullptr)
        m_pLeadList->update();
}

// Resets the numbers and the bar without reading strips or repainting.
void CTileWaveDlg::ResetPosition()
{
    m_nFirstIndex = 0;
    m_nScrollPage = 0;
    m_pScroll->setValue(0);
}

// A snapshot for RestorePosition, taken before the beat list is replaced.
CTileWaveDlg::SPosition CTileWaveDlg::Position() const
{
    return SPosition{m_nFirstIndex, m_nScrollPage, m_nFocusTile, m_nCurrentBeat, m_vecSelection};
}

// Call it after the new beats are set, because the saved values are checked against the present
// count and scroll range.
void CTileWaveDlg::RestorePosition(const SPosition& position)
{
    const int count = static_cast<int>(m_vecBeats.size());
    const int page = std::clamp(position.ScrollPage, 0, m_pScroll->maximum());
    m_nScrollPage = page;
    // When the saved page is gone, the start falls back with it. A saved page 3 starting at 198,
    // with 66 tiles a page and a last page of 1, becomes page 1 starting at 66.
    m_nFirstIndex = std::min(position.FirstIndex, page * std::max(1, m_nTilesPerPage));
    m_pScroll->setValue(page);
    m_nFocusTile = position.FocusTile;
    m_vecSelection.clear();
    // Entries that now point behind the last beat are dropped. In TILE_SELECT_ALL they are list
    // indices, so the first shown index is not added.
    for (int index : position.Selection)
        if ((m_nSelectionMode == TILE_SELECT_ALL ? 0 : m_nFirstIndex) + index < count)
            m_vecSelection.push_back(index);
    // The current beat survives if its position is still in the list; otherwise it becomes -1.
    const bool kept = std::find(m_vecBeats.begin(), m_vecBeats.end(), position.CurrentBeat) != m_vecBeats.end();
    m_nCurrentBeat = kept ? position.CurrentBeat : -1;
    if (m_nFirstIndex + std::max(0, m_nFocusTile) < count)
        NotifyCurrentColumn();
    LoadPageStrips();
    update();
}

void CTileWaveDlg::SetMarkStore(CTileMarks* marks)
{
    // Null switches back to the dialog's own store. A store passed in stays the caller's and must
    // outlive its use here.
    m_pMarks = marks != nullptr ? marks : &m_ownMarks;
    update();
}

void CTileWaveDlg::SetEngine(ITemplateEditEngine* engine) { m_pEngine = engine; }

void CTileWaveDlg::LoadPageStrips()
{
    // Cleared before the early return, so that an empty list or a grid without columns paints no
    // old strips.
    m_vecStrips.clear();
    m_vecReadStrips.clear();
    const int count = static_cast<int>(m_vecBeats.size());
    if (count == 0 || m_nFirstIndex >= count || m_nColumns <= 0)
        return;
    // The last page can be shorter than the grid, so it ends at the last beat.
    const int end = std::min(count, m_nFirstIndex + m_nTilesPerPage);
    const std::vector<int> page(m_vecBeats.begin() + m_nFirstIndex, m_vecBeats.begin() + end);
    const int stripWidth = (ClientArea().width() - 4) / m_nColumns;
    m_waveInfo.PaperSpeed = static_cast<float>(kSpeed);
    m_nStripMs = kStripMs;
    ReadBeatStrips(m_vecReadStrips, m_waveInfo, m_nLead, page, m_nStripMs, stripWidth, m_fGain, kTileWavePreR);
    // Keeps the gain that the samples were read with; ApplyGain needs it to scale them to a later
    // gain.
    m_fReadGain = m_fGain;
    ApplyGain();
}

void CTileWaveDlg::ApplyGain()
{
    // Scaled in floating point from the samples as read, never from the shown ones.
    m_vecStrips = ScaledStrips(m_vecReadStrips, m_fReadGain, m_fGain);
}

void CTileWaveDlg::SetGain(float gain)
{
    // Rescales the strips already in memory, so a change of gain does not read the waves again.
    m_fGain = gain;
    ApplyGain();
    update();
}

void CTileWaveDlg::SetColouredWaves(bool on)
{
    m_bColoured = on;
    update();
}

// ---- painting ----

void CTileWaveDlg::paintEvent(QPaintEvent*)
{
    // Painted into an image first and copied in one step, so half-drawn strips do not show.
    QImage image(size(), QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    {
        // The inner block ends the device context before the finished image is copied to the
        // widget.
        DeviceContext dc(&image);
        Draw(dc);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void CTileWaveDlg::Draw(DeviceContext& dc)
{
    const QRect c = ClientArea();
    const RECT body{c.left(), c.top(), c.left() + c.width(), c.top() + c.height() - kFooter};
    dc.FillSolidRect(body, kTileWaveBack);
    dc.FrameRect(body, kTileWaveWhite);
    dc.SetBkMode(platform::ui::TRANSPARENT);
    dc.SetTextColor(kTileWaveWhite);
    RECT header{body.left + 20, body.top, body.right - 4, body.top + kHeader};
    dc.DrawText(PageText(), header, platform::ui::DT_LEFT | platform::ui::DT_VCENTER | platform::ui::DT_SINGLELINE);
    dc.DrawText(QString::asprintf("%.1f mm/s, %g mm/mV", kSpeed, 10.0 * m_fGain), header,
                platform::ui::DT_RIGHT | platform::ui::DT_VCENTER | platform::ui::DT_SINGLELINE);
    const int count = static_cast<int>(m_vecBeats.size());
    const int strips = static_cast<int>(m_vecStrips.size());
    // Bounded by the strips and by the beats, since the two are filled at different times.
    for (int k = 0; k < strips && m_nFirstIndex + k < count; ++k) {
        RECT strip = ToRect(StripRect(k));
        m_painter.SetBound(strip);
        m_painter.SetWaveRect(strip);
        m_painter.SetWaveData(m_vecStrips[static_cast<size_t>(k)], 0);
        const platform::ui::LogPen old = dc.SelectPen(platform::ui::LogPen{platform::ui::PS_SOLID, 1, kTileWaveWhite});
        if (m_bColoured)
            m_painter.DrawColorWave(&dc, 1, 0);
        else
            m_painter.DrawWave(&dc, false);
        dc.SelectPen(old);
        const int r = m_vecBeats[static_cast<size_t>(m_nFirstIndex + k)];
        // Type 2 gets each beat's prematurity in percent along the top of the strip, or empty text
        // if the engine has no result for the beat.
        if (m_nTemplateType == 2) {
            const tagDecResult* beat = CHolterDataGetSingleton::GetInstance()->GetDecResult(r);
            dc.SetTextColor(kYellow);
            RECT band{strip.left, strip.top, strip.right, strip.top + 15};
            dc.DrawText(beat != nullptr ? QStringLiteral("%1%").arg(beat->Prematurity) : QString(), band,
                        platform::ui::DT_CENTER | platform::ui::DT_VCENTER | platform::ui::DT_SINGLELINE);
        }
        // The deletion cross takes precedence, and a pending type is written in red otherwise.
        // Type 0 is valid, so the test is for >= 0.
        if (m_pMarks->IsDeleted(r)) {
            RECT mark = strip;
            DrawCrossedMark(&dc, &mark);
        } else if (const int type = m_pMarks->RelabelOf(r); type >= 0) {
            dc.SetTextColor(kRed);
            RECT label = strip;
            dc.DrawText(TileWaveShortName(type), label, platform::ui::DT_CENTER | platform::ui::DT_BOTTOM | platform::ui::DT_SINGLELINE);
        }
    }
    const int base = m_nSelectionMode == TILE_SELECT_ALL ? 0 : m_nFirstIndex;
    for (int index : m_vecSelection) {
        // In TILE_SELECT_ALL the list index is turned into a tile of this page: with a first index
        // of 66, index 70 is tile 4.
        const int tile = m_nSelectionMode == TILE_SELECT_ALL ? index - m_nFirstIndex : index;
        if (base + index >= count)
            break;
        if (tile < 0 || tile >= m_nTilesPerPage)
            continue;  // selected beats of other pages
        const QRect strip = StripRect(tile);
        if (strip.left() + strip.width() > c.left() + c.width())
            break;
        dc.FrameRect(ToRect(strip), kTileWaveGreen);
    }
}

// ---- selection ----

std::vector<int> CTileWaveDlg::SelectedBeats() const
{
    // The selection entries mean different things by mode, so the base does too: 0 for list
    // indices, the first shown index for page tiles. Entries outside the list are left out.
    const int base = m_nSelectionMode == TILE_SELECT_ALL ? 0 : m_nFirstIndex;
    std::vector<int> beats;
    for (int index : m_vecSelection) {
        const int i = base + index;
        if (i >= 0 && i < static_cast<int>(m_vecBeats.size()))
            beats.push_back(m_vecBeats[static_cast<size_t>(i)]);
    }
    return beats;
}

void CTileWaveDlg::UpdateSelection()
{
    // Ctrl adds to the selection or toggles tiles in it; without Ctrl each update builds the
    // selection anew.
    if (!m_bCtrl)
        m_vecSelection.clear();
    const int count = static_cast<int>(m_vecBeats.size());
    if (count == 0) {
        m_nCurrentBeat = -1;
        return;
    }
    const QPoint a = ColumnRowAt(m_ptDown);
    const QPoint b = ColumnRowAt(m_ptCurrent);
    const int c0 = std::min(a.x(), b.x()), c1 = std::max(a.x(), b.x());
    const int r0 = std::min(a.y(), b.y()), r1 = std::max(a.y(), b.y());
    // Adds a tile once and passes over tiles behind the last beat. With toggle, a tile already
    // selected is taken out instead.
    const auto add = [&](int tile, bool toggle) {
        if (m_nFirstIndex + tile >= count && m_nSelectionMode != TILE_SELECT_ALL)
            return;
        const auto it = std::find(m_vecSelection.begin(), m_vecSelection.end(), tile);
        if (it != m_vecSelection.end()) {
            if (toggle)
                m_vecSelection.erase(it);
            return;
        }
        m_vecSelection.push_back(tile);
    };
    switch (m_nSelectionMode) {
    case TILE_SELECT_COLUMN:
        for (int r = 0; r < m_nRows; ++r)
            add(c0 * m_nRows + r, false);
        break;
    case TILE_SELECT_ROW:
        for (int c = 0; c < m_nColumns; ++c)
            add(c * m_nRows + r0, false);
        break;
    case TILE_SELECT_PAGE:
        for (int t = 0; t < m_nTilesPerPage; ++t)
            add(t, false);
        break;
    case TILE_SELECT_ALL:
        // Stores indices into the whole list, so the selection reaches over every page and
        // survives paging.
        m_vecSelection.clear();
        for (int i = 0; i < count; ++i)
            m_vecSelection.push_back(i);
        break;
    default:
        // The default is the rectangle between the pressed and the current cell, in whichever
        // direction it was dragged. With Ctrl, a click on a selected tile deselects it.
        for (int c = c0; c <= c1; ++c)
            for (int r = r0; r <= r1; ++r)
                add(c * m_nRows + r, m_bCtrl);
        break;
    }
    // The focus follows the end point of the drag, not its start. On a cell without a beat the
    // current beat stays as it was.
    m_nFocusTile = b.x() * m_nRows + b.y();
    if (m_nFirstIndex + m_nFocusTile < count) {
        m_nCurrentBeat = m_vecBeats[static_cast<size_t>(m_nFirstIndex + m_nFocusTile)];
        NotifyCurrentColumn();
    }
}

void CTileWaveDlg::NotifyCurrentColumn()
{
    const int i = m_nFirstIndex + std::max(0, m_nFocusTile);
    const int count = static_cast<int>(m_vecBeats.size());
    // The row within the column, by which the start goes back to the column's top. With three rows
    // and list index 7 the row is 1, and beats 6, 7 and 8 are reported, fewer at the end of the
    // list.
    const int c = i % m_nRows;
    m_nColumnPosition = c;
    m_vecReported.clear();
    for (int k = i - c; k < count && k < i - c + 3; ++k)
        if (k >= 0)
            m_vecReported.push_back(m_vecBeats[static_cast<size_t>(k)]);
    // Sent and not posted: the parent reads the vector through the pointer during the call. The
    // next notification overwrites its content.
    if (QWidget* owner = parentWidget())
        platform::ui::SendWindowMessage(owner, WM_HOLTER_CLASS_BEATS, reinterpret_cast<uintptr_t>(&m_vecReported), 0);
}

void CTileWaveDlg::PressAt(QPoint point, bool ctrl)
{
    const int tile = TileAt(point);
    if (tile < 0)
        return;  // the footer band
    // A press on an empty cell starts no drag, so the release that follows changes nothing and the
    // selection stays.
    if (m_nFirstIndex + tile >= static_cast<int>(m_vecBeats.size())) {
        m_nCurrentBeat = -1;
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_ptDown = m_ptCurrent = point;
    m_bCtrl = ctrl;
    m_bDragging = true;
    // A press leaves the row, column, page and all modes. The selection itself changes on the drag
    // or the release.
    m_nSelectionMode = TILE_SELECT_RECT;
}

void CTileWaveDlg::DragTo(QPoint point)
{
    // With Ctrl the selection waits for the release. Updating it on each move would toggle the
    // same tiles again and again.
    if (!m_bDragging || m_bCtrl || !holter_review::CanEditCase())
        return;
    m_ptCurrent = point;
    UpdateSelection();
    update();
}

void CTileWaveDlg::ReleaseAt(QPoint point)
{
    if (!m_bDragging)
        return;
    m_ptCurrent = point;
    m_bDragging = false;
    UpdateSelection();
    update();
    // With a brush active, the tiles just selected are marked at once, so this has to come after
    // UpdateSelection.
    if (m_nBrushType != -1)
        MarkSelected(m_nBrushType);
}

void CTileWaveDlg::DoubleClickAt(QPoint point)
{
    // The first click of the pair has already set the current beat; -1 means it hit an empty cell.
    if (m_nCurrentBeat == -1 || TileAt(point) < 0)
        return;
    const std::vector<int> before = m_vecSelection;
    m_ptDown = m_ptCurrent = point;
    // The release after a double click then returns early in ReleaseAt, and an active brush does
    // not mark the tile.
    m_bDragging = false;
    if (m_nFirstIndex + TileAt(point) >= static_cast<int>(m_vecBeats.size())) {
        m_nCurrentBeat = -1;
        m_vecSelection = before;
    } else {
        UpdateSelection();
    }
    CHolterDataGetSingleton* data = CHolterDataGetSingleton::GetInstance();
    // The flag and the type are set before the review opens, and the flag is cleared once the
    // dialog object is gone and before the parent is told.
    data->SetSubTemplateChangeRFlag(true);
    data->SetCurrentTemplateType(m_nTemplateType);
    {
        CDlgModuleQRS review(window());
        review.m_nStartPos = m_nCurrentBeat;
        review.m_templateType = m_nTemplateType;
        review.m_bSubTemplate = true;
        TileWaveRunner()(review);
    }
    data->SetSubTemplateChangeRFlag(false);
    if (QWidget* owner = parentWidget())
        platform::ui::SendWindowMessage(owner, WM_HOLTER_BEATS_EDITED, 0, 0);
    if (!m_pMarks->Empty())
        update();
}

CTileWaveDlg::ReviewRunner CTileWaveDlg::SetReviewRunner(ReviewRunner runner)
{
    // Returns the former runner so that the caller can put it back. A new one is assigned in
    // either case, as the move leaves the old object without a defined content; an empty argument
    // restores the modal dialog.
    ReviewRunner previous = std::move(TileWaveRunner());
    TileWaveRunner() = runner ? std::move(runner) : [](CDlgModuleQRS& review) { review.DoModal(); };
    return previous;
}

void CTileWaveDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        if (holter_review::CanEditCase())
            OnContextMenu(event->position().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton)
        PressAt(event->position().toPoint(), event->modifiers().testFlag(Qt::ControlModifier));
}

void CTileWaveDlg::mouseMoveEvent(QMouseEvent* event)
{
    m_bLeaveArmed = true;
    DragTo(event->position().toPoint());
}

void CTileWaveDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        ReleaseAt(event->position().toPoint());
}

void CTileWaveDlg::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        DoubleClickAt(event->position().toPoint());
}

void CTileWaveDlg::leaveEvent(QEvent* event)
{
    CVelmoraBaseWnd::leaveEvent(event);
    m_bLeaveArmed = false;
    // Leaving the widget in the middle of a drag cancels it and clears the selection; a later
    // release then does nothing.
    if (m_bDragging) {
        m_bDragging = false;
        m_vecSelection.clear();
        update();
    }
}

// ---- paging ----

void CTileWaveDlg::GoToPage(int page)
{
    page = std::clamp(page, 0, m_pScroll->maximum());
    const int old = m_nScrollPage;
    if (page == old)
        return;
    // Moves relative to the present start, by whole pages: from page 1 starting at 66 to page 3
    // with 66 tiles a page, the start becomes 198.
    const int first = m_nFirstIndex + m_nTilesPerPage * (page - old);
    const int count = static_cast<int>(m_vecBeats.size());
    if (first >= count || first < 0)
        return;
    m_nScrollPage = page;
    m_nFirstIndex = first;
    // In TILE_SELECT_ALL the selection covers the whole list and stays; just the current beat
    // moves to the new page. In the other modes the tile numbers would now mean other beats, so
    // the first tile is selected.
    if (m_nSelectionMode == TILE_SELECT_ALL) {
        const int i = m_nFirstIndex + std::max(0, m_nFocusTile);
        m_nCurrentBeat = i < count ? m_vecBeats[static_cast<size_t>(i)] : -1;
    } else {
        m_vecSelection = {0};
        m_nFocusTile = 0;
        m_nCurrentBeat = m_vecBeats[static_cast<size_t>(m_nFirstIndex)];
    }
    NotifyCurrentColumn();
    m_pScroll->setValue(page);
    LoadPageStrips();
    update();
}

void CTileWaveDlg::OnScrollAction(int action)
{
    const int page = m_nScrollPage;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
    case QAbstractSlider::SliderPageStepSub:
        GoToPage(page - 1);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderPageStepAdd:
        GoToPage(page + 1);
        break;
    case QAbstractSlider::SliderToMinimum:
        GoToPage(0);
        break;
    case QAbstractSlider::SliderToMaximum:
        GoToPage(m_pScroll->maximum());
        break;
    case QAbstractSlider::SliderMove:
        // While the thumb is dragged, the slider position is already the new one, but the value is
        // not yet.
        GoToPage(m_pScroll->sliderPosition());
        break;
    default:
        break;
    }
    // Puts the bar back on the page really shown when GoToPage refused the step. It also resets
    // the slider position, which Qt would otherwise apply as the value after this handler.
    m_pScroll->setValue(m_nScrollPage);
}

void CTileWaveDlg::wheelEvent(QWheelEvent* event)
{
    GoToPage(m_nScrollPage + (event->angleDelta().y() > 0 ? -1 : 1));
    event->accept();
}

void CTileWaveDlg::keyPressEvent(QKeyEvent* event)
{
    // The key mapping depends on the interface language. Command 0 means that the key has no
    // meaning here, and the base class gets it.
    const unsigned command =
        TileKeyCommand(event->key(), event->modifiers(), static_cast<ELanguage>(CEnvSingleton::Instance()->GetLanguage()));
    if (command == 0) {
        CVelmoraBaseWnd::keyPressEvent(event);
        return;
    }
    OnCommand(command);
}

void CTileWaveDlg::OnKeyCommand(unsigned command)
{
    // Arrow keys need one definite starting tile, so they do nothing with several tiles or with
    // everything selected.
    if (m_vecSelection.size() != 1 || m_nSelectionMode == TILE_SELECT_ALL)
        return;
    const STileKeyStep step = TileKeyStep(command, m_vecSelection.front(), m_nScrollPage,
                                          static_cast<int>(m_vecBeats.size()), m_nColumns, m_nRows);
    // The page is turned first, because the tile is then checked against the strips of the new
    // page.
    if (step.pageStep != 0)
        GoToPage(m_nScrollPage + step.pageStep);
    if (step.tile < 0 || step.tile >= static_cast<int>(m_vecStrips.size()))
        return;
    // Acts as a click on the middle of the tile, so selection, notification and an active brush
    // work just as with the mouse.
    const QPoint centre = TileRect(step.tile).center();
    PressAt(centre, false);
    ReleaseAt(centre);
}

// ---- lead ----

void CTileWaveDlg::OnLeadListChanged(int row)
{
    // Unlike SetLead, this reads no strips itself. It sends the parent a pointer to the lead,
    // which is read during the call.
    if (row < 0 || row == static_cast<int>(m_nLead))
        return;
    m_nLead = static_cast<EWaveType>(row);
    if (QWidget* owner = parentWidget())
        platform::ui::SendWindowMessage(owner, WM_HOLTER_LEAD_SELECT, reinterpret_cast<uintptr_t>(&m_nLead), 0);
}

void CTileWaveDlg::SetLead(int lead)
{
    if (lead == static_cast<int>(m_nLead))
        return;
    m_nLead = static_cast<EWaveType>(lead);
    // The strips are read again for the new lead, and the parent is told by a posted message that
    // carries the lead as a plain number.
    LoadPageStrips();
    update();
    if (QWidget* owner = parentWidget())
        platform::ui::PostWindowMessage(owner, WM_HOLTER_TILE_LEAD, 0, lead);
}

// ---- marks ----

void CTileWaveDlg::MarkSelected(int type)
{
    if (m_vecBeats.empty() || !holter_review::CanEditCase())
        return;
    // With exactly one tile selected, marking it twice with the same type removes the mark; see
    // CTileMarks::MarkType.
    m_pMarks->MarkType(SelectedBeats(), type, m_nTemplateType, m_vecSelection.size() == 1);
    update();
}

// The first selected tile is the pattern for a match; -1 when nothing is selected or the tile has
// no beat.
int CTileWaveDlg::ReferenceBeat() const
{
    if (m_vecSelection.empty())
        return -1;
    const int i = m_nFirstIndex + m_vecSelection.front();
    return i < static_cast<int>(m_vecBeats.size()) ? m_vecBeats[static_cast<size_t>(i)] : -1;
}

void CTileWaveDlg::MatchToType(int type)
{
    const int reference = ReferenceBeat();
    if (type == static_cast<int>(m_nTemplateType) || reference == -1)
        return;
    // Compares against every beat of the list, not just the page shown, and leaves pending marks
    // without changing the engine's data.
    MarkMatches(EngineOf(m_pEngine), *m_pMarks, m_nLead, reference, m_vecBeats, type, m_nTemplateType);
    update();
}

void CTileWaveDlg::MatchToClass()
{
    const int reference = ReferenceBeat();
    if (reference == -1)
        return;
    SClassMove move;
    // On false nothing was moved, but the marks of the matched beats are gone, hence the repaint.
    if (!MoveMatchesToClass(EngineOf(m_pEngine), *m_pMarks, m_nTemplateType, m_nLead, reference, m_vecBeats,
                            m_nCurrentClass, m_nReferenceClass, move)) {
        update();
        return;
    }
    // The record points into a local object, so the message has to be sent; it would be invalid by
    // the time a posted one arrived.
    SMatchMovedRecord record{move.Source, move.Target, 0, &move.Moved};
    if (QWidget* owner = parentWidget())
        platform::ui::SendWindowMessage(owner, WM_HOLTER_MATCH_MOVED, reinterpret_cast<uintptr_t>(&record), 0);
}

void CTileWaveDlg::CommitMarks()
{
    // Commit leaves the marks in the store; clearing them is up to the store's user.
    m_pMarks->Commit(EngineOf(m_pEngine));
    m_nScrollPage = 0;
}

void CTileWaveDlg::OnSelectionButton(unsigned id)
{
    static const std::map<unsigned, int> modes{{IDC_TILE_SELECT_RECT, TILE_SELECT_RECT},
                                               {IDC_TILE_SELECT_COLUMN, TILE_SELECT_COLUMN},
                                               {IDC_TILE_SELECT_ROW, TILE_SELECT_ROW},
                                               {IDC_TILE_SELECT_PAGE, TILE_SELECT_PAGE},
                                               {IDC_TILE_SELECT_ALL, TILE_SELECT_ALL}};
    // at() throws for an id outside the table; OnCommand passes on just the five ids listed here.
    m_nSelectionMode = modes.at(id);
    m_bCtrl = false;
    // Uses the points of the last press and drag, so the row or column button takes the row or
    // column last clicked.
    UpdateSelection();
    if (id != IDC_TILE_SELECT_RECT)
        update();
    // The button took the focus with the click; returning it lets the arrow keys work on the tiles
    // again.
    setFocus(Qt::OtherFocusReason);
}

void CTileWaveDlg::OnTypeButton(unsigned id)
{
    const int type = id == IDC_TILE_TYPE_N   ? 0
                     : id == IDC_TILE_TYPE_V ? 1
                     : id == IDC_TILE_TYPE_S ? 2
                     : id == IDC_TILE_TYPE_X ? 3
                                             : m_nListType;
    // A quick type button turns the brush off.
    m_nBrushType = -1;
    MarkSelected(type);
    // Brings the indicator's text and look into line with the brush being off.
    OnBrushChoice(-1, Text(IDS_TILEWAVE_NO_TYPE));
}

// Common entry for buttons, menu and keys. The number ranges are tested before the single ids, and
// commands that edit first ask whether the case may be edited.
void CTileWaveDlg::OnCommand(unsigned id)
{
    const auto relabel = holter_review::RelabelTypeFromCommand(id);
    if (relabel >= 0) {
        if (holter_review::CanEditCase()) {
            // Sets the type without toggling, unlike the type buttons: choosing the same type
            // again from the menu keeps the mark.
            m_pMarks->Relabel(SelectedBeats(), relabel, m_nTemplateType);
            update();
        }
        return;
    }
    if (const int match = MatchTypeOfCommand(id); match >= 0) {
        if (holter_review::CanEditCase())
            MatchToType(match);
        return;
    }
    if (id >= ID_TILE_LEAD_FIRST && id <= ID_TILE_LEAD_LAST) {
        SetLead(static_cast<int>(id - ID_TILE_LEAD_FIRST));
        return;
    }
    switch (id) {
    case ID_TILE_MARK_DELETE:
        if (holter_review::CanEditCase()) {
            m_pMarks->MarkDeleted(SelectedBeats());
            update();
        }
        break;
    case ID_TILE_UNMARK_DELETE:
        if (holter_review::CanEditCase()) {
            m_pMarks->UnmarkDeleted(SelectedBeats());
            // Clears the selection too, so its green frames go along with the crosses.
            m_vecSelection.clear();
            update();
        }
        break;
    case ID_TILE_MATCH_CLASS:
        if (holter_review::CanEditCase())
            MatchToClass();
        break;
    case ID_TILE_KEY_UP:
    case ID_TILE_KEY_DOWN:
    case ID_TILE_KEY_LEFT:
    case ID_TILE_KEY_RIGHT:
        OnKeyCommand(id);
        break;
    case ID_TILE_KEY_PAGE_UP:
    case IDC_TILE_PAGE_UP:
        GoToPage(m_nScrollPage - 1);
        break;
    case ID_TILE_KEY_PAGE_DOWN:
    case IDC_TILE_PAGE_DOWN:
        GoToPage(m_nScrollPage + 1);
        break;
    case IDC_TILE_SELECT_RECT:
    case IDC_TILE_SELECT_COLUMN:
    case IDC_TILE_SELECT_ROW:
    case IDC_TILE_SELECT_PAGE:
    case IDC_TILE_SELECT_ALL:
        OnSelectionButton(id);
        break;
    case IDC_TILE_TYPE_N:
    case IDC_TILE_TYPE_V:
    case IDC_TILE_TYPE_S:
    case IDC_TILE_TYPE_X:
    case IDC_TILE_TYPE_LIST_BUTTON:
        OnTypeButton(id);
        break;
    case IDC_TILE_BRUSH:
        OpenBrushList();
        break;
    default:
        break;
    }
}

// ---- brush and type list ----

void CTileWaveDlg::OnBrushChoice(int type, const QString& text)
{
    // -1 stands for no brush; any other value is the type that ReleaseAt gives to newly selected
    // tiles.
    m_nBrushType = type;
    if (CVelmoraBTN* button = Button(IDC_TILE_BRUSH_STATE))
        button->SetText(text);
    SetBrushIndicatorLook(Button(IDC_TILE_BRUSH_STATE), type != -1);
}

void CTileWaveDlg::OpenBrushList()
{
    // The list is placed at its first opening, when the buttons have their positions on the
    // screen; later openings just show it.
    if (!m_bBrushListMade) {
        CVelmoraBTN* indicator = Button(IDC_TILE_BRUSH_STATE);
        CVelmoraBTN* brush = Button(IDC_TILE_BRUSH);
        if (indicator != nullptr && brush != nullptr) {
            const QRect anchor(indicator->mapToGlobal(QPoint(0, 0)), indicator->size());
            m_pBrushList->SetListRect(QRect(anchor.left(), anchor.top(), brush->width(), anchor.height()));
        }
        m_pBrushList->UpdateSizeAndPosition();
        m_bBrushListMade = true;
    }
    m_pBrushList->show();
    m_pBrushList->raise();
}

void CTileWaveDlg::ShowListType()
{
    SkinTypeButton(Button(IDC_TILE_TYPE_LIST_BUTTON), m_nListType, TileWaveShortName(m_nListType));
}

void CTileWaveDlg::OnTypeListChanged(int row)
{
    const int type = TypeOfListRow(m_pTypeList, row);
    if (type < 0)
        return;  // no custom template has that name any more
    // Changes the type that the list button stands for. Beats are marked when that button is
    // pressed.
    m_nListType = type;
    ShowListType();
}

// ---- context menu ----

std::vector<MenuItem> CTileWaveDlg::ContextMenuItems() const
{
    std::vector<MenuItem> items;
    // The first submenu: the template match into a type or a sub-class.
    std::vector<MenuItem> match;
    for (unsigned id = ID_TILE_MATCH_FIRST; id <= ID_TILE_MATCH_LAST; ++id) {
        const int type = MatchTypeOfCommand(id);
        // The last command repeats type 3, which an earlier command already offers, and a match
        // into the template's own type would have no effect.
        if (id == ID_TILE_MATCH_LAST || type == static_cast<int>(m_nTemplateType))
            continue;
        match.push_back(MenuCommand(id, LongName(type)));
    }
    const SLorenzPlotContext& context = GetLorenzPlotContext();
    // Equal classes would leave the beats where they are, so the command is greyed. Class 0 is the
    // exception, because a match from it opens a new class.
    const bool classGreyed =
        context.HistogramSelection || (context.CurrentClass == context.ReferenceClass && context.CurrentClass != 0);
    // The long and the short name joined as text: a user template's name is no format.
    match.push_back(
        MenuCommand(ID_TILE_MATCH_CLASS, LongName(m_nTemplateType) + QStringLiteral(" (") + TileWaveShortName(m_nTemplateType) + ')',
             !classGreyed));
    // A match needs one reference beat, so the submenu is left out when several tiles are
    // selected.
    if (m_vecSelection.size() <= 1)
        items.push_back(Popup(Text(IDS_TYPE_SUBMENU), std::move(match)));
    items.push_back(Separator());
    for (MenuItem& item : TemplateTypeMenu(false))
        items.push_back(std::move(item));
    std::vector<MenuItem> leads;
    // Offers at most 12 leads, with the one shown ticked. The command number is the first lead
    // command plus the lead, which OnCommand subtracts again.
    for (int lead = 0; lead < std::min(m_waveInfo.LeadType, 12); ++lead) {
        MenuItem item = MenuCommand(ID_TILE_LEAD_FIRST + static_cast<unsigned>(lead),
                             TileWaveFromStd(CConvertString::ConvertWaveType(static_cast<EWaveType>(lead), m_waveInfo.LeadType)));
        item.checked = lead == static_cast<int>(m_nLead);
        leads.push_back(item);
    }
    items.push_back(Separator());
    items.push_back(MenuCommand(ID_TILE_MARK_DELETE, Text(ID_TILE_MARK_DELETE)));
    items.push_back(MenuCommand(ID_TILE_UNMARK_DELETE, Text(ID_TILE_UNMARK_DELETE)));
    items.push_back(Popup(Text(6003), std::move(leads)));
    return items;
}

void CTileWaveDlg::OnContextMenu(QPoint clientPoint)
{
    if (!holter_review::CanEditCase() || m_nFocusTile < 0 || m_vecSelection.empty())
        return;
    platform::ui::KitMenu menu;
    menu.SetItems(ContextMenuItems());
    // The menu returns the chosen command instead of sending it, and 0 when it is closed without a
    // choice.
    const int chosen = menu.TrackPopupMenu(mapToGlobal(clientPoint), nullptr, platform::ui::TPM_RETURNCMD_FLAG);
    if (chosen > 0)
        OnCommand(static_cast<unsigned>(chosen));
}

bool CTileWaveDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    if (message == WM_HOLTER_LIST_CHOICE) {
        const auto* text = reinterpret_cast<const wchar_t*>(lParam);
        // wParam goes through the signed type of the same width, so that -1 for no brush arrives
        // as -1. The text is copied into a QString before the call returns.
        OnBrushChoice(static_cast<int>(static_cast<intptr_t>(wParam)), text != nullptr ? QString::fromWCharArray(text) : QString());
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}
