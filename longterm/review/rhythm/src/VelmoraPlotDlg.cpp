/*
 * Joins a Lorenz plot to a paged list of beat tiles on one page, with the plot panel on the left
 * two thirds and the beat page on the right third. A selection marked in the plot reaches the plot
 * panel as a window message, goes up to the page as a list of RR periods, is turned into beat
 * positions there and ends in the beat page's tile panel. The messages carry raw pointers in
 * wParam, and a zero selection pointer means "refresh what is already shown". The page creates its
 * two halves on its first resize after Create, and the beat page creates its tile panel in the
 * same way, so handlers check for null until then.
 */
#include <HolterRhythm/VelmoraPlotDlg.h>

#include <HolterRhythm/DlgLorenzRRPoint.h>

#include <HolterPageParts/LorenzPlotContext.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterPageParts/SegmentSubPanelDlg.h>

#include <HolterBase/CheckedFormat.h>
#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterHRVShortAnalyse.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

using namespace holter_templates;
using holter_ui::Text;

namespace {

constexpr unsigned IDS_USER_TEMPLATE_LEGEND = 342;
constexpr unsigned IDS_BEAT_COUNT = 55001;
// Used both for the tile panel's rows and tiles per page and as the divisor for the page count in
// ShowBeats, so the two stay in step.
constexpr int kBeatsPerPage = 5;
// The beat page's template size, which its controls' rectangles are laid out for.
constexpr int kBeatPageWidth = 400;
constexpr int kBeatPageHeight = 760;
const QString kFace = holterwidgets::ReviewFace();

// Takes a plain int because callers pass loop counters and combo item data; user templates come in
// as 18 + key.
QString ShortName(int type)
{
    return QString::fromStdString(CConvertString::ConvertTemplateSimpleType(static_cast<ETemplateType>(type)));
}

// The user templates' keys, in key order.
std::vector<int> UserTemplateKeys()
{
    CEnvSingleton::NameMap custom;
    CEnvSingleton::Instance()->GetCustomTemplate(custom);
    std::vector<int> keys;
    for (const auto& entry : custom)
        keys.push_back(entry.first);
    return keys;
}

}  // namespace

// ---- beat page ----

CQorPlotSegMainDlg::CQorPlotSegMainDlg(QWidget* parent) : CVelmoraBaseWnd(IDD_QOR_PLOT_SEG_MAIN, parent)
{
    m_pTypeCombo = platform::ui::FindChildById<QComboBox>(this, IDC_PLOTSEG_TYPE_COMBO);
    m_pCount = platform::ui::FindChildById<QLabel>(this, IDC_PLOTSEG_COUNT);
    m_pPage = platform::ui::FindChildById<QLabel>(this, IDC_PLOTSEG_PAGE);
    // Walks the control ids as one consecutive range. Button() yields null for an id that is not a
    // CVelmoraBTN, so such controls are skipped. The id is captured by value, so each button
    // reports its own.
    for (int id = IDC_PLOTSEG_SELECT_PAGE; id <= IDC_PLOTSEG_PAGE_UP; ++id)
        if (CVelmoraBTN* button = Button(id))
            connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
    if (m_pTypeCombo != nullptr)
        connect(m_pTypeCombo, &QComboBox::activated, this, &CQorPlotSegMainDlg::OnTypeChoice);
}

CQorPlotSegMainDlg::~CQorPlotSegMainDlg() { DestroyWindow(); }

CVelmoraBTN* CQorPlotSegMainDlg::Button(int id) const { return platform::ui::FindChildById<CVelmoraBTN>(this, id); }

bool CQorPlotSegMainDlg::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

void CQorPlotSegMainDlg::OnInitDialog()
{
    // Until this is set, resizeEvent leaves the controls alone. The size stored next is the base
    // for the first scaling, so it must match the template that the control rectangles come from.
    m_bInitialised = true;
    m_nDesignWidth = kBeatPageWidth;
    m_nDesignHeight = kBeatPageHeight;
    const std::pair<int, unsigned> captions[] = {{IDC_PLOTSEG_SELECT_ALL, 19036}, {IDC_PLOTSEG_SELECT_PAGE, 19035},
                                                 {IDC_PLOTSEG_TYPE_N, 19026},     {IDC_PLOTSEG_TYPE_V, 19028},
                                                 {IDC_PLOTSEG_TYPE_S, 19027}};
    InitButtons();
    for (const auto& [id, text] : captions)
        if (CVelmoraBTN* button = Button(id))
            button->SetText(Text(text));
    if (CVelmoraBTN* x = Button(IDC_PLOTSEG_TYPE_X))
        x->SetText(ShortName(TEMPLATE_X));
    if (m_pCount != nullptr)
        m_pCount->setText(QString::fromStdString(FormatRcString(IDS_BEAT_COUNT, "%d", {0})));
    SetPageText(1, 1);
    if (m_pTypeCombo != nullptr) {
        m_pTypeCombo->clear();
        // Each row carries its type as item data, so OnTypeChoice does not depend on the row
        // order. User templates follow at 18 + key; key 2 gives type 20.
        for (int type = 4; type <= 17; ++type)
            m_pTypeCombo->addItem(ShortName(type), type);
        // A user template's type comes from its key, carried with its line.
        CEnvSingleton::NameMap custom;
        CEnvSingleton::Instance()->GetCustomTemplate(custom);
        for (const auto& [key, name] : custom)
            m_pTypeCombo->addItem(QString::fromStdString(name), 18 + key);
        m_pTypeCombo->setCurrentIndex(0);
    }
    // Equals the type of the first row added above. Setting the combo's index from code does not
    // emit activated, so OnTypeChoice does not run and the chosen type and its button caption are
    // set here by hand.
    m_nChosenType = 4;
    if (CVelmoraBTN* chosen = Button(IDC_PLOTSEG_TYPE_CHOSEN))
        chosen->SetText(ShortName(m_nChosenType));
}

void CQorPlotSegMainDlg::InitButtons()
{
    for (int id = IDC_PLOTSEG_SELECT_PAGE; id <= IDC_PLOTSEG_PAGE_UP; ++id) {
        CVelmoraBTN* button = Button(id);
        if (button == nullptr)
            continue;
        const bool page = id == IDC_PLOTSEG_PAGE_UP || id == IDC_PLOTSEG_PAGE_DOWN;
        button->SetBmpFormat(4, 4);
        button->SetFontSize(8, 600, kFace);
        button->SetGapFromLeft(5);
        // One bitmap for each of the four button states, with the state number in the file name:
        // state 2 loads TSbutton_2.bmp. The two paging buttons get an arrow icon on top of the
        // same background.
        for (int state = 0; state < 4; ++state) {
            button->SetOneBmp(state, QStringLiteral("TSbutton_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
            if (page)
                button->SetOneBmp(state,
                                  (id == IDC_PLOTSEG_PAGE_UP ? QStringLiteral("PageUp_%1.bmp")
                                                             : QStringLiteral("PageDown_%1.bmp"))
                                      .arg(state),
                                  VELMORA_BMP_ICON);
        }
        button->SetStyle(page ? 4 : 2);
    }
}

// Clears the pointer after deleting, so it can be called explicitly and then again by the
// destructor.
void CQorPlotSegMainDlg::DestroyWindow()
{
    if (m_pPanel != nullptr)
        m_pPanel->DestroyWindow();
    delete m_pPanel;
    m_pPanel = nullptr;
}

void CQorPlotSegMainDlg::SetPageText(int page, int pages)
{
    if (m_pPage != nullptr)
        m_pPage->setText(QStringLiteral("%1/%2").arg(page).arg(pages));
}

QString CQorPlotSegMainDlg::PageText() const { return m_pPage != nullptr ? m_pPage->text() : QString(); }

QString CQorPlotSegMainDlg::CountText() const { return m_pCount != nullptr ? m_pCount->text() : QString(); }

// Scales the controls relative to the previous size, not the template size, because the stored
// size is replaced at the end. Going from 400 to 600 wide gives a factor of 1.5, so a button at x
// 100 moves to 150, and 600 becomes the next base.
void CQorPlotSegMainDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    // Keeps out resizes that arrive before OnInitDialog has set the base size, and prevents a
    // division by zero below.
    if (!m_bInitialised || m_nDesignWidth <= 0 || m_nDesignHeight <= 0)
        return;
    const int cx = width();
    const int cy = height();
    const double sx = static_cast<double>(cx) / m_nDesignWidth;
    const double sy = static_cast<double>(cy) / m_nDesignHeight;
    for (int id = IDC_PLOTSEG_SELECT_PAGE; id <= IDC_PLOTSEG_PAGE_UP; ++id) {
        // The type combo is in the id range but is not a CVelmoraBTN, so it has to come from its
        // member.
        QWidget* w = id == IDC_PLOTSEG_TYPE_COMBO ? static_cast<QWidget*>(m_pTypeCombo) : Button(id);
        if (w == nullptr)
            continue;
        const QRect r = w->geometry();
        // The combo keeps its own height; only its position and width are scaled.
        w->setGeometry(static_cast<int>(r.x() * sx), static_cast<int>(r.y() * sy), static_cast<int>(r.width() * sx),
                       id == IDC_PLOTSEG_TYPE_COMBO ? r.height() : static_cast<int>(r.height() * sy));
    }
    if (m_pPage != nullptr)
        m_pPage->setGeometry(cx - 150, 0, 150, 20);
    if (m_pCount != nullptr)
        m_pCount->move(0, 0);
    const CVelmoraBTN* all = Button(IDC_PLOTSEG_SELECT_ALL);
    // Since the combo's height does not scale, it is centred again on the Select All button. This
    // must follow the loop, which gives that button its new place.
    if (m_pTypeCombo != nullptr && all != nullptr)
        m_pTypeCombo->move(m_pTypeCombo->x(), all->geometry().center().y() - m_pTypeCombo->height() / 2);
    // The tile panel waits for the first resize because its area is bounded by controls that have
    // just been placed: it starts 5 pixels below the count label and ends 5 pixels above the
    // Select All button. The column, row and mode fields are filled in before Create.
    if (m_pPanel == nullptr && all != nullptr) {
        m_pPanel = new CSegmentSubPanelDlg(this);
        m_pPanel->m_nColumns = 1;
        m_pPanel->m_nRows = kBeatsPerPage;
        m_pPanel->m_nTilesPerPage = kBeatsPerPage;
        m_pPanel->m_nDisplayMode = 1;
        m_pPanel->Create(IDD_SEGMENT_PANEL, this);
        const int top = (m_pCount != nullptr ? m_pCount->geometry().bottom() + 1 : 20) + 5;
        m_pPanel->setGeometry(0, top, cx, std::max(0, all->geometry().top() - 5 - top));
        m_pPanel->show();
        m_pPanel->BuildTiles();
    }
    m_nDesignWidth = cx;
    m_nDesignHeight = cy;
}

// Shows a new list of beat positions. With reset the view returns to the first page; without it
// the current page is kept as far as the new list allows.
void CQorPlotSegMainDlg::ShowBeats(const std::vector<int>& rPos, bool reset)
{
    if (m_pPanel == nullptr)
        return;
    const int count = static_cast<int>(rPos.size());
    if (m_pCount != nullptr)
        m_pCount->setText(QString::fromStdString(FormatRcString(IDS_BEAT_COUNT, "%d", {count})));
    // Rounds up: 11 beats give (11 + 4) / 5 = 3 pages, and an empty list gives 0.
    const int pages = (count + kBeatsPerPage - 1) / kBeatsPerPage;
    if (reset) {
        m_nCurPage = 1;
        m_pPanel->m_nFirstShown = 0;
        m_pPanel->m_nScrollPos = 0;
        m_pPanel->m_nScrollTrackPos = 0;
    } else {
        // A shorter list can have fewer pages than the one being viewed: on page 4 with 11 beats
        // left, this falls back to page 3. An empty list gives 0 here, which the next check raises
        // to 1, so the text reads "1/1".
        m_nCurPage = std::min(pages, m_nCurPage);
    }
    if (m_nCurPage <= 0)
        m_nCurPage = 1;
    SetPageText(m_nCurPage, std::max(1, pages));
    m_pPanel->m_bKeepPage = true;
    m_pPanel->SetBeatList(rPos, true);
}

// Only remembers the type and updates the button's caption. Selected beats are relabelled when
// that button is pressed.
void CQorPlotSegMainDlg::OnTypeChoice(int row)
{
    if (m_pTypeCombo == nullptr || row < 0 || row >= m_pTypeCombo->count())
        return;
    m_nChosenType = m_pTypeCombo->itemData(row).toInt();
    if (CVelmoraBTN* chosen = Button(IDC_PLOTSEG_TYPE_CHOSEN))
        chosen->SetText(ShortName(m_nChosenType));
}

void CQorPlotSegMainDlg::OnCommand(int id)
{
    if (m_pPanel == nullptr)
        return;
    switch (id) {
    case IDC_PLOTSEG_SELECT_ALL:
        m_pPanel->SelectAll(0);
        break;
    case IDC_PLOTSEG_SELECT_PAGE:
        m_pPanel->SelectAll(1);
        break;
    case IDC_PLOTSEG_TYPE_N:
    case IDC_PLOTSEG_TYPE_V:
    case IDC_PLOTSEG_TYPE_S:
    case IDC_PLOTSEG_TYPE_X:
        // The tile panel relabels only with the editing right.
        m_pPanel->ChangeSelectedType(id - IDC_PLOTSEG_TYPE_N);
        break;
    case IDC_PLOTSEG_TYPE_CHOSEN:
        m_pPanel->ChangeSelectedType(m_nChosenType);
        break;
    case IDC_PLOTSEG_PAGE_UP:
        // The page text is not touched here or in the page-down case; it changes when
        // WM_HOLTER_PAGE_INFO arrives.
        m_pPanel->PageUp();
        break;
    case IDC_PLOTSEG_PAGE_DOWN:
        m_pPanel->PageDown();
        break;
    default:
        break;
    }
}

bool CQorPlotSegMainDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    // wParam is the current page and lParam the number of pages. The page is stored so that a
    // later ShowBeats without reset can stay on it.
    if (message == WM_HOLTER_PAGE_INFO) {
        m_nCurPage = std::max(1, static_cast<int>(wParam));
        SetPageText(static_cast<int>(wParam), static_cast<int>(lParam));
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

// ---- plot panel ----

CQorPlotPanelDlg::CQorPlotPanelDlg(QWidget* parent) : CVelmoraBaseWnd(IDD_QOR_PLOT_PANEL, parent)
{
    // The activated signal comes from user choices only, so filling the combos in OnInitDialog
    // does not trigger these handlers.
    if (QComboBox* c = Combo(IDC_PLOT_TEMPLATE_COMBO))
        connect(c, &QComboBox::activated, this, [this] { OnTemplateChoice(); });
    if (QComboBox* c = Combo(IDC_PLOT_SCALE_COMBO))
        connect(c, &QComboBox::activated, this, [this] { OnScaleChoice(); });
    if (QComboBox* c = Combo(IDC_PLOT_SELECT_MODE_COMBO))
        connect(c, &QComboBox::activated, this, [this] { OnSelectModeChoice(); });
    if (QComboBox* c = Combo(IDC_PLOT_BEAT_COMBO))
        connect(c, &QComboBox::activated, this, [this] { OnBeatChoice(); });
    if (auto* edit = platform::ui::FindChildById<QLineEdit>(this, IDC_PLOT_COUNT_EDIT))
        edit->installEventFilter(this);
}

CQorPlotPanelDlg::~CQorPlotPanelDlg() { DestroyWindow(); }

QComboBox* CQorPlotPanelDlg::Combo(int id) const { return platform::ui::FindChildById<QComboBox>(this, id); }

QString CQorPlotPanelDlg::CountText() const
{
    const auto* edit = platform::ui::FindChildById<QLineEdit>(this, IDC_PLOT_COUNT_EDIT);
    return edit != nullptr ? edit->text() : QString();
}

bool CQorPlotPanelDlg::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

// Nothing is read back from the analyser here. OnInitDialog and UpdateWnd both run this before
// they set the plot's template, so that the plot is drawn from fresh figures.
void CQorPlotPanelDlg::ComputeLorenzData()
{
    CHolterHRVShortAnalyse analyse;
    analyse.InitParam();
    analyse.CalcLorenzRRForPlot();
}

// Reads m_bEmbedded, m_bColorFlag and m_bShowBeatCombo, so the owner must set them before calling
// Create.
void CQorPlotPanelDlg::OnInitDialog()
{
    ComputeLorenzData();
    if (QComboBox* c = Combo(IDC_PLOT_TEMPLATE_COMBO)) {
        c->clear();
        // The value -1 is also what ChosenTemplate returns when there is no combo or no current
        // row, so both cases lead to the same plot.
        c->addItem(Text(19036), -1);
        for (int type = 0; type <= 17; ++type)
            c->addItem(ShortName(type), type);
        for (int key : UserTemplateKeys())
            c->addItem(ShortName(18 + key), 18 + key);
        c->setCurrentIndex(0);
    }
    if (QComboBox* c = Combo(IDC_PLOT_SCALE_COMBO)) {
        c->clear();
        for (const char* scale : {"1000*1000", "2000*2000", "4000*4000", "8000*8000"})
            c->addItem(QString::fromLatin1(scale));
        // Row 1 is 2000*2000. It must agree with the scale command sent to the new plot below and
        // with the fallback in ApplyTemplate, which both use an offset of 1.
        c->setCurrentIndex(1);
    }
    if (QComboBox* c = Combo(IDC_PLOT_SELECT_MODE_COMBO)) {
        c->clear();
        c->addItems({Text(55002), Text(55003)});
        c->setCurrentIndex(0);
    }
    if (QComboBox* c = Combo(IDC_PLOT_BEAT_COMBO)) {
        c->clear();
        c->addItems({Text(55004), Text(55005)});
        c->setCurrentIndex(0);
    }
    m_bInitialised = true;
    if (m_bEmbedded)
        if (QComboBox* c = Combo(IDC_PLOT_TEMPLATE_COMBO))
            c->hide();
    m_pPlot = new CDlgLorenzRRPoint();
    // Panel mode and colour mode are set before the plot's Create; template and scale follow it.
    m_pPlot->m_bPanelMode = true;
    m_pPlot->m_bColorMode = m_bColorFlag;
    m_pPlot->Create(this);
    m_pPlot->SetTemplate(-1, false);
    m_pPlot->OnCommandScale(ID_LORENZ_SCALE_1000 + 1);
    m_pPlot->show();
    if (auto* edit = platform::ui::FindChildById<QLineEdit>(this, IDC_PLOT_COUNT_EDIT))
        edit->setReadOnly(true);
    if (!m_bShowBeatCombo)
        if (QComboBox* c = Combo(IDC_PLOT_BEAT_COMBO))
            c->hide();
    // Needs both m_bInitialised and the plot, since it returns early without the first and places
    // the second.
    Layout();
}

void CQorPlotPanelDlg::DestroyWindow()
{
    if (m_pPlot != nullptr)
        m_pPlot->DestroyWindow();
    delete m_pPlot;
    m_pPlot = nullptr;
}

int CQorPlotPanelDlg::ChosenTemplate() const
{
    const QComboBox* c = Combo(IDC_PLOT_TEMPLATE_COMBO);
    if (c == nullptr || c->currentIndex() < 0)
        return -1;
    return c->currentData().toInt();
}

// Redraws the plot for the chosen template and then tells the page what to do with its beats.
// After a user's choice it sends an empty selection, which clears the list; after an engine update
// it sends zero, which keeps the list and refreshes the tiles.
void CQorPlotPanelDlg::ApplyTemplate(bool fromEngine)
{
    if (m_pPlot == nullptr)
        return;
    const QComboBox* scale = Combo(IDC_PLOT_SCALE_COMBO);
    m_pPlot->SetTemplate(ChosenTemplate(), true);
    // The scale command ids are consecutive and follow the combo's rows, so row 2 sends
    // ID_LORENZ_SCALE_1000 + 2.
    m_pPlot->OnCommandScale(ID_LORENZ_SCALE_1000 + (scale != nullptr ? std::max(0, scale->currentIndex()) : 1));
    m_emptySelection.clear();
    platform::ui::SendWindowMessage(parentWidget(), WM_HOLTER_LORENZ_SELECT,
                                    fromEngine ? 0 : reinterpret_cast<uintptr_t>(&m_emptySelection), 0);
}

void CQorPlotPanelDlg::OnTemplateChoice() { ApplyTemplate(false); }

// Recomputes first, because ApplyTemplate draws from the result.
void CQorPlotPanelDlg::UpdateWnd()
{
    ComputeLorenzData();
    ApplyTemplate(true);
}

void CQorPlotPanelDlg::OnScaleChoice()
{
    if (const QComboBox* c = Combo(IDC_PLOT_SCALE_COMBO); c != nullptr && m_pPlot != nullptr)
        m_pPlot->OnCommandScale(ID_LORENZ_SCALE_1000 + std::max(0, c->currentIndex()));
}

void CQorPlotPanelDlg::OnSelectModeChoice()
{
    if (const QComboBox* c = Combo(IDC_PLOT_SELECT_MODE_COMBO); c != nullptr && m_pPlot != nullptr)
        m_pPlot->SetSelectMode(c->currentIndex() != 0);
}

void CQorPlotPanelDlg::OnBeatChoice()
{
    const QComboBox* c = Combo(IDC_PLOT_BEAT_COMBO);
    if (c == nullptr || m_pPlot == nullptr)
        return;
    // Its address is sent in the message, so the receiver has to read the value during the call
    // and must not keep the pointer. Row 0 stands for the first beat of each RR period, any other
    // row for the second.
    int side = std::max(0, c->currentIndex());
    m_pPlot->SetColorMode(side != 0);
    platform::ui::SendWindowMessage(parentWidget(), WM_HOLTER_LORENZ_BEAT_SIDE, reinterpret_cast<uintptr_t>(&side), 0);
}

// Shows the beats of one subclass of a template. The lookup has two levels: the template index
// finds the map of classes, and the current class in the shared plot context finds the set of beat
// positions.
void CQorPlotPanelDlg::SelectSubTemplate(int templateIndex)
{
    if (m_pPlot == nullptr)
        return;
    m_pPlot->SetTemplate(templateIndex, true);
    HolterTemplateClassMap2* classes = CHolterDataManager::GetInstance()->GetSubTemplateClassify();
    CHolterMapData<CHolterSetData<int>>* subClasses = nullptr;
    if (classes == nullptr || !classes->FindKey(templateIndex, &subClasses) || subClasses == nullptr)
        return;
    CHolterSetData<int>* beats = nullptr;
    if (!subClasses->FindKey(GetLorenzPlotContext().CurrentClass, &beats) || beats == nullptr)
        return;
    std::vector<int> positions;
    for (int i = 0; i < beats->GetSize(); ++i) {
        int* r = nullptr;
        // Copies the value out of the set, so the list handed on does not depend on the engine's
        // storage.
        if (beats->GetAt(i, nullptr, &r) && r != nullptr)
            positions.push_back(*r);
    }
    SetBeatPositions(positions);
}

// The list is stored even when there is no plot yet; the plot and the count field are updated only
// when the plot exists.
void CQorPlotPanelDlg::SetBeatPositions(const std::vector<int>& rPos)
{
    m_vecBeats = rPos;
    if (m_pPlot == nullptr)
        return;
    m_pPlot->SetBeatPositions(m_vecBeats);
    if (auto* edit = platform::ui::FindChildById<QLineEdit>(this, IDC_PLOT_COUNT_EDIT))
        edit->setText(QString::number(m_vecBeats.size()));
}

// The same message id has two payloads. WM_HOLTER_LORENZ_SELECT coming from the plot points to an
// int count, while the one this panel sends to its parent points to a vector of SRRPeriod.
bool CQorPlotPanelDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    auto* edit = platform::ui::FindChildById<QLineEdit>(this, IDC_PLOT_COUNT_EDIT);
    switch (message) {
    case WM_HOLTER_LORENZ_SELECT:  // from the plot: its point count
        if (wParam != 0 && edit != nullptr)
            edit->setText(QString::number(*reinterpret_cast<const int*>(wParam)));
        return true;
    case WM_HOLTER_LORENZ_MARKED:
        // Passes wParam on unchanged under another id, so the plot must supply either a pointer to
        // a vector of SRRPeriod or zero, which the page takes as a refresh.
        platform::ui::SendWindowMessage(parentWidget(), WM_HOLTER_LORENZ_SELECT, wParam, 0);
        return true;
    case WM_HOLTER_LORENZ_PICKED:
        if (wParam != 0 && edit != nullptr)
            edit->setText(QString::number(*reinterpret_cast<const int*>(wParam)));
        // The plot's lParam becomes the wParam of the notification.
        if (m_pNotifyWnd != nullptr)
            platform::ui::SendWindowMessage(m_pNotifyWnd, WM_HOLTER_LORENZ_NOTIFY, static_cast<uintptr_t>(lParam), 3);
        return true;
    default:
        return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
    }
}

bool CQorPlotPanelDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the read-only count is swallowed.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        watched == platform::ui::FindChildById<QLineEdit>(this, IDC_PLOT_COUNT_EDIT))
        return true;
    return CVelmoraBaseWnd::eventFilter(watched, event);
}

// Lines the controls up along the top edge, keeping their x positions, and gives the rest of the
// height to the plot.
void CQorPlotPanelDlg::Layout()
{
    if (!m_bInitialised)
        return;
    int controlHeight = 0;
    for (int id : {IDC_PLOT_TEMPLATE_COMBO, IDC_PLOT_COUNT_EDIT, IDC_PLOT_SELECT_MODE_COMBO, IDC_PLOT_BEAT_COMBO,
                   IDC_PLOT_SCALE_COMBO}) {
        QWidget* w = platform::ui::FindChildById<QWidget>(this, id);
        if (w == nullptr)
            continue;
        w->move(w->x(), 0);
        controlHeight = std::max(controlHeight, w->height());
    }
    if (m_pPlot != nullptr) {
        // Leaves room for the controls and for the legend row that paintEvent draws below them.
        // With controls 24 high, the legend covers y 27 to 50 and the plot starts at 53.
        const int top = 2 * controlHeight + 5;
        m_pPlot->setGeometry(0, top, width(), std::max(0, height() - top));
    }
}

void CQorPlotPanelDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    Layout();
}

void CQorPlotPanelDlg::paintEvent(QPaintEvent* event)
{
    CVelmoraBaseWnd::paintEvent(event);
    const QComboBox* combo = Combo(IDC_PLOT_TEMPLATE_COMBO);
    // The legend is placed relative to the template combo, and an embedded panel hides that combo,
    // so no legend is drawn there.
    if (m_bEmbedded || combo == nullptr)
        return;
    // The legend row under the template combo: each type's short name and its colour.
    QPainter painter(this);
    QFont font(kFace);
    font.setPixelSize(16);
    painter.setFont(font);
    const QRect row(combo->x(), combo->geometry().bottom() + 1 + 3, width() - combo->x(), combo->height());
    int x = row.left();
    // Types 0 to 17 have an entry each. All user templates, whose types start at 18, share the
    // last entry, drawn with the colour of type 18.
    for (int i = 0; i <= 18; ++i) {
        const QString name = i == 18 ? Text(IDS_USER_TEMPLATE_LEGEND) : ShortName(i);
        const int textWidth = painter.fontMetrics().horizontalAdvance(name);
        painter.setPen(Qt::black);
        painter.drawText(QRect(x, row.top(), textWidth, row.height()), Qt::AlignVCenter | Qt::AlignLeft, name);
        x += textWidth + 5;
        // Makes the swatch half the row's height and centres it: a row of 24 gives an inset of 6
        // and a swatch of 12.
        const int inset = row.height() / 4;
        painter.fillRect(QRect(x, row.top() + inset, 10, row.height() - 2 * inset),
                         platform::ui::ColorFromColorref(
                             CEnvSingleton::Instance()->GetTemplateWaveColor(static_cast<ETemplateType>(i), 0)));
        x += 10 + 5;
    }
}

// ---- page ----

CVelmoraPlotDlg::CVelmoraPlotDlg(QWidget* parent) : CVelmoraBaseWnd(IDD_VELMORA_PLOT, parent) {}

CVelmoraPlotDlg::~CVelmoraPlotDlg() { DestroyWindow(); }

bool CVelmoraPlotDlg::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

// Creates no children; the flag lets the next resize do that.
void CVelmoraPlotDlg::OnInitDialog() { m_bInitialised = true; }

void CVelmoraPlotDlg::DestroyWindow()
{
    // Deleting is enough, because each child's destructor calls its own DestroyWindow.
    delete m_pPanel;
    m_pPanel = nullptr;
    delete m_pBeatPage;
    m_pBeatPage = nullptr;
}

// Creates both halves on the first resize after Create, when the page has a size to divide. A
// width of 900 puts the split at 600 and leaves 300 for the beat page.
void CVelmoraPlotDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    if (!m_bInitialised || m_pPanel != nullptr)
        return;
    const QRect c = rect();
    const int split = c.left() + (c.width() * 2) / 3;
    m_pBeatPage = new CQorPlotSegMainDlg(this);
    // Create has to come before setGeometry: the beat page ignores resizes until it is
    // initialised, and its tile panel is built in a resize. It is also created before the plot
    // panel, so it exists by the time the panel can send a selection.
    m_pBeatPage->Create(IDD_QOR_PLOT_SEG_MAIN, this);
    m_pBeatPage->setGeometry(split, c.top(), c.right() + 1 - split, c.height());
    m_pBeatPage->show();
    m_pPanel = new CQorPlotPanelDlg(this);
    m_pPanel->Create(IDD_QOR_PLOT_PANEL, this);
    m_pPanel->setGeometry(c.left(), c.top(), split - c.left(), c.height());
    m_pPanel->show();
}

// Derives one position for each selected period, in the same order. The periods themselves are
// kept, so switching sides needs no new selection from the plot.
void CVelmoraPlotDlg::RebuildPositions()
{
    m_vecBeats.clear();
    m_vecBeats.reserve(m_vecSelected.size());
    for (const SRRPeriod& p : m_vecSelected)
        m_vecBeats.push_back(m_nBeatSide == 0 ? p.FirstPos : p.SecondPos);
}

bool CVelmoraPlotDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    if (message == WM_HOLTER_LORENZ_SELECT) {
        if (m_pBeatPage == nullptr)
            return true;
        if (wParam != 0) {
            // Copied because the vector belongs to the sender, and because a later side change has
            // to read the periods again.
            m_vecSelected = *reinterpret_cast<const std::vector<SRRPeriod>*>(wParam);
            RebuildPositions();
            m_pBeatPage->ShowBeats(m_vecBeats, true);
        } else {
            // A zero pointer means the beats are the same but their data may have changed, so the
            // page is kept and the tiles are refreshed explicitly.
            m_pBeatPage->ShowBeats(m_vecBeats, false);
            if (CSegmentSubPanelDlg* tiles = m_pBeatPage->TilePanel())
                tiles->UpdateSubDlgs();
        }
        return true;
    }
    if (message == WM_HOLTER_LORENZ_BEAT_SIDE) {
        // Reduces the value to 0 or 1, the two sides RebuildPositions tells apart.
        if (wParam != 0)
            m_nBeatSide = *reinterpret_cast<const int*>(wParam) != 0 ? 1 : 0;
        RebuildPositions();
        // The list has as many beats as the selection on either side, so the current page stays
        // valid and no reset is needed.
        if (m_pBeatPage != nullptr)
            m_pBeatPage->ShowBeats(m_vecBeats, false);
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}
