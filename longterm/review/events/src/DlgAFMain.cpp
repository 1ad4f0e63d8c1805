/*
 * Builds the atrial fibrillation review page: a color map of RR intervals, a table of AF episodes,
 * an RR curve, an RR histogram and an ECG strip, tied together by one current sample position.
 * Clicking an episode or a color column arrives at CDlgAFMain as a window message, and MoveTo then
 * reloads five minutes of RR intervals and hands them to the other panels. Edits and printing
 * start in the episode table. An adapter at the end registers the page with the analysis panel; it
 * must be constructed before SetUp creates the panels.
 */
#include <HolterEvents/DlgAFMain.h>

#include <HolterPageParts/ModulePage.h>
#include <HolterCases/PatientManager.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterPageParts/DlgQrs.h>
#include <HolterPageParts/ReviewCommon.h>
#include <HolterBase/Globe.h>
#include <HolterReport/HolterReportFactory.h>
#include <HolterReport/PrintFrame.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>

#include <QEvent>
#include <QHeaderView>
#include <QResizeEvent>
#include <QTableWidget>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace holter_review;
using holter_ui::Text;

namespace {

constexpr COLORREF kAFMainAFBackground = RGB(245, 246, 250);
// Length of the RR stretch that LoadRRPeriods fetches from the current position; at 250 samples
// per second it spans 75000 samples.
constexpr int kAFMainWindowSeconds = 300;
constexpr unsigned IDS_AF_BEGIN = 2002;
constexpr unsigned IDS_AF_END = 2003;
constexpr unsigned IDS_AF_DURATION = 2004;
constexpr unsigned IDS_AF_NO_SELECTION = 2005;
constexpr unsigned IDS_AF_NO_SELECTION_CAPTION = 2006;

// Turns a sample index into wall-clock time by counting from the start of the recording. The text
// has no date, so in a recording longer than a day the same time can stand for two different
// samples.
std::string ClockOf(int sample, int rate)
{
    CVelmoraDateTime begin;
    CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
    std::string text;
    CGlobe::Point2Time(text, begin, sample, rate, "%H:%M:%S");
    return text;
}

}  // namespace

// ---- CDlgAFEventList ----

CDlgAFEventList::CDlgAFEventList(QWidget* parent) : CVelmoraBaseWnd(IDD_AF_EVENT_LIST, parent)
{
    SetBKColor(kAFMainAFBackground);
}

CDlgAFEventList::~CDlgAFEventList() = default;

// Runs OnInitDialog itself, so the widget is filled before Create returns. The id argument is
// ignored because the constructor already passed the dialog id.
bool CDlgAFEventList::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

// Looked up by id on every call and null when the layout has no such child, which is why callers
// test the result.
QTableWidget* CDlgAFEventList::List() const
{
    return platform::ui::FindChildById<QTableWidget>(this, IDC_AF_LIST);
}

CVelmoraBTN* CDlgAFEventList::Button(int id) const
{
    return platform::ui::FindChildById<CVelmoraBTN>(this, id);
}

// Prepares the table, then loads the episodes, then wires the buttons. The episode pointer has to
// be fetched before FillEventList, which reads only the stored member.
int CDlgAFEventList::OnInitDialog()
{
    if (QTableWidget* list = List()) {
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setShowGrid(true);
        list->verticalHeader()->hide();
        list->setColumnCount(3);
        list->setHorizontalHeaderLabels({Text(IDS_AF_BEGIN), Text(IDS_AF_END), Text(IDS_AF_DURATION)});
        for (int column = 0; column < 3; ++column) {
            list->setColumnWidth(column, 110);
            if (QTableWidgetItem* header = list->horizontalHeaderItem(column))
                header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        // Mouse events of a Qt item view go to its viewport, not to the view, so the filter has to
        // sit there for eventFilter to see the clicks.
        list->viewport()->installEventFilter(this);
    }
    m_pAFEvents = CHolterDataManager::GetInstance()->GetAFEventRst();
    FillEventList();
    SkinButtons();
    if (CVelmoraBTN* refresh = Button(IDC_AF_REFRESH))
        refresh->hide();
    // Client type 0 gets no editing buttons. The two handlers check CanEditCase as well, so hiding
    // is not the only barrier.
    if (CPatientManager::GetPatientInInstance()->GetClientType() == 0) {
        for (int id : {IDC_AF_DELETE, IDC_AF_S_TO_N})
            if (CVelmoraBTN* button = Button(id))
                button->hide();
    }
    return 1;
}

void CDlgAFEventList::SkinButtons()
{
    using Handler = void (CDlgAFEventList::*)();
    // Pairs a button id with its handler. The id also serves as the text id of the caption, so a
    // new entry needs a string under the same number.
    const std::pair<int, Handler> buttons[] = {{IDC_AF_DELETE, &CDlgAFEventList::OnDeleteEvent},
                                               {IDC_AF_S_TO_N, &CDlgAFEventList::OnResetSBeatsInAF},
                                               {IDC_AF_PRINT, &CDlgAFEventList::OnPrint},
                                               {IDC_AF_REFRESH, &CDlgAFEventList::OnRefresh}};
    for (const auto& [id, handler] : buttons) {
        CVelmoraBTN* button = Button(id);
        if (button == nullptr)
            continue;
        button->SetFontSize(10, 600, holterwidgets::ReviewFace());
        for (int state = 0; state < 4; ++state)
            button->SetOneBmp(state, QStringLiteral("button_%1.bmp").arg(state), 0);
        button->SetText(Text(static_cast<unsigned>(id)));
        // The handler is copied by an init-capture because a structured binding cannot be captured
        // directly before C++20. With this as context object, Qt drops the connection when the
        // widget is destroyed.
        connect(button, &QAbstractButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
    }
}

// Rebuilds the table from m_pAFEvents. Row i always stands for entry i of the map, since
// OnClickList and OnDeleteEvent use the row number as the index.
void CDlgAFEventList::FillEventList()
{
    QTableWidget* list = List();
    if (list == nullptr)
        return;
    // Emptied before the early return, so a missing or empty episode map leaves a blank table
    // instead of old rows.
    list->setRowCount(0);
    if (m_pAFEvents == nullptr || m_pAFEvents->IsEmpty())
        return;
    const int rate = CPatientManager::GetPatientInInstance()->GetSampleRate();
    const int count = m_pAFEvents->GetSize();
    list->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        SPVCEvent* episode = nullptr;
        // A failed entry leaves its row blank rather than closing the gap, which keeps the later
        // rows matched to their indexes. A blank row has no items, so clicking it counts as no
        // selection.
        if (!m_pAFEvents->GetAt(i, nullptr, &episode) || episode == nullptr)
            continue;
        // Whole seconds, with the fraction cut off. At 250 samples per second, Begin 1000 and End
        // 912250 give 3645 seconds, shown as 01:00:45. A rate of zero or less yields 00:00:00
        // instead of a division by zero.
        const int seconds = rate > 0 ? (episode->End - episode->Begin) / rate : 0;
        char duration[32];
        std::snprintf(duration, sizeof duration, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
        list->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(ClockOf(episode->Begin, rate))));
        list->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(ClockOf(episode->End, rate))));
        list->setItem(i, 2, new QTableWidgetItem(QString::fromLatin1(duration)));
    }
}

bool CDlgAFEventList::eventFilter(QObject* watched, QEvent* event)
{
    QTableWidget* list = List();
    if (list != nullptr && watched == list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // After the list has taken the click (and changed the selection).
        QMetaObject::invokeMethod(this, [this] { OnClickList(); }, Qt::QueuedConnection);
    }
    // The click is passed on to the base class and not consumed here, so the table still gets to
    // change its selection before the queued call reads it.
    return CVelmoraBaseWnd::eventFilter(watched, event);
}

// Stores the selected row and tells the parent which episode was picked. The message carries the
// map key, which CDlgAFMain::OnAFEventSelect takes as the sample position to move to.
void CDlgAFEventList::OnClickList()
{
    QTableWidget* list = List();
    const QList<QTableWidgetItem*> selected = list != nullptr ? list->selectedItems() : QList<QTableWidgetItem*>{};
    if (selected.isEmpty()) {
        // -1 means no selection; OnDeleteEvent tests for it.
        m_nSelRow = -1;
        return;
    }
    m_nSelRow = selected.front()->row();
    if (m_pAFEvents != nullptr && m_nSelRow < m_pAFEvents->GetSize()) {
        int key = 0;
        if (m_pAFEvents->GetAt(m_nSelRow, &key, nullptr)) {
            m_nSelKey = key;
            if (QWidget* parent = parentWidget())
                platform::ui::PostWindowMessage(parent, WM_HOLTER_AF_EVENT_SELECT, 0, key);
        }
    }
}

// Deletes the selected episode through the data singleton. It needs an editable case and a
// selected row; without a row the user gets a message and nothing changes.
void CDlgAFEventList::OnDeleteEvent()
{
    if (!CanEditCase())
        return;
    if (m_nSelRow < 0) {
        CVelmoraMessageBox box(Text(IDS_AF_NO_SELECTION), Text(IDS_AF_NO_SELECTION_CAPTION), VELMORA_MB_OK, 0, this);
        box.DoModal();
        return;
    }
    SPVCEvent* episode = nullptr;
    if (m_pAFEvents != nullptr && m_pAFEvents->GetAt(m_nSelRow, nullptr, &episode) && episode != nullptr) {
        SEvent copy;
        copy.Type = episode->Type;
        copy.Begin = episode->Begin;
        copy.End = episode->End;
        copy.HeartRate = episode->HeartRate;
        // The vector points to a local copy, so these pointers are valid only during the
        // DeleteEvent call.
        std::vector<SEvent*> events{&copy};
        CHolterDataGetSingleton::GetInstance()->DeleteEvent(events, static_cast<EWaveType>(-1));
    }
    // Rows shift after a deletion, so the old row number would point to a different episode.
    m_nSelRow = -1;
    FillEventList();
}

// Depends on there being at least one episode, not on which row is selected. The table is not
// refilled, but the stored row is dropped.
void CDlgAFEventList::OnResetSBeatsInAF()
{
    if (!CanEditCase())
        return;
    if (m_pAFEvents != nullptr && !m_pAFEvents->IsEmpty())
        CHolterDataGetSingleton::GetInstance()->DeleteTemplateS();
    m_nSelRow = -1;
}

// Fetches the episode map again before refilling, because FillEventList works on whatever pointer
// is stored.
void CDlgAFEventList::OnRefresh()
{
    m_pAFEvents = CHolterDataManager::GetInstance()->GetAFEventRst();
    FillEventList();
}

// The print figures are gathered first because OnPrintPage only reads the members that
// PreparePrintData fills.
void CDlgAFEventList::OnPrint()
{
    PreparePrintData();
    // The frame deletes itself, also when it cannot be made (no default printer).
    auto* frame = new CPrintFrame();
    // A zero result means there is no frame to show; the pointer must not be used or deleted after
    // that.
    if (frame->CreateFrame(this) != 0)
        frame->DoPrintView();
}

// Both parameters carry pointers: wParam the device context, lParam the print info. The sender has
// to keep both alive until the call returns.
intptr_t CDlgAFEventList::OnPrintPage(uintptr_t wParam, intptr_t lParam)
{
    auto* dc = reinterpret_cast<platform::ui::DeviceContext*>(wParam);
    auto* info = reinterpret_cast<CPrintInfo*>(lParam);
    if (CHolterReportInterface* pages = CHolterReportFactory::GetInstance(PRINT_TYPE_GDI))
        pages->PrintAFReport(dc, info, m_afMinutes, m_nAFTotal, m_nAFEpisodes, 1);
    return 0;
}

bool CDlgAFEventList::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    if (message == WM_HOLTER_PRINT_PAGE) {
        result = OnPrintPage(wParam, lParam);
        return true;
    }
    return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
}

// Maps minutes, counted from the start of the recording, to the covered share in thousandths. At
// 250 samples per second an episode from 22500 to 41250 runs from second 90 to 165: minute 1 gets
// 30 seconds, or 500, and minute 2 gets 45 seconds, or 750. Minutes without coverage have no
// entry, and a rate of zero or less gives an empty map.
std::map<int, int> CDlgAFEventList::AFMinuteShares(const std::vector<std::pair<int, int>>& episodes, int rate)
{
    std::map<int, int> minutes;
    if (rate <= 0)
        return minutes;
    for (const auto& [begin, end] : episodes) {
        const int bs = begin / rate;
        const int es = end / rate;
        if (es < bs)
            continue;
        // Each minute gets the seconds of it the episode covers; shares of several episodes
        // add up, to at most the whole minute.
        for (int minute = bs / 60; minute <= es / 60; ++minute) {
            const int from = std::max(bs, minute * 60);
            const int to = std::min(es, minute * 60 + 60);
            // An episode ending exactly on a minute boundary, say at second 120, reaches minute 2
            // with nothing to cover; skipping it avoids a zero entry.
            if (to <= from)
                continue;
            int& share = minutes[minute];
            // A new map entry starts at 0. The cap matters when episodes overlap, since their
            // shared seconds are added twice.
            share = std::min(1000, share + (to - from) * 1000 / 60);
        }
    }
    return minutes;
}

// Fills the three members that the report page reads. The episode count is the size of the map, so
// it includes entries that the loop skips.
void CDlgAFEventList::PreparePrintData()
{
    m_afMinutes.clear();
    m_nAFTotal = 0;
    m_nAFEpisodes = m_pAFEvents != nullptr ? m_pAFEvents->GetSize() : 0;
    const int rate = CPatientManager::GetPatientInInstance()->GetSampleRate();
    std::vector<std::pair<int, int>> episodes;
    int64_t total = 0;
    for (int i = 0; i < m_nAFEpisodes; ++i) {
        SPVCEvent* episode = nullptr;
        if (!m_pAFEvents->GetAt(i, nullptr, &episode) || episode == nullptr)
            continue;
        // End counts as part of the episode, hence the + 1. The sum is kept in 64 bits and divided
        // by the rate only once at the end, so fractions of a second are not lost per episode.
        total += int64_t{episode->End} - episode->Begin + 1;
        episodes.emplace_back(episode->Begin, episode->End);
    }
    m_afMinutes = AFMinuteShares(episodes, rate);
    m_nAFTotal = rate > 0 ? static_cast<int>(total / rate) : 0;
}

// Puts the table on top and three buttons in a row below it. 240 pixels are set aside for the
// buttons and the rest is split into four gaps. With a width of 400, e is (392 - 240) / 4 = 38,
// which puts the buttons at x = 44, 150 and 266 with 40 pixels between neighbors.
void CDlgAFEventList::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    QTableWidget* list = List();
    CVelmoraBTN* remove = Button(IDC_AF_DELETE);
    if (list == nullptr || remove == nullptr)
        return;
    const int l = 4;
    const int t = 4;
    const int r = width() - 4;
    const int b = height();
    // The table ends 40 pixels above the bottom and the buttons start at 36, leaving a 4 pixel
    // gap. The lower bound of 0 prevents a negative height in a very small window.
    list->setGeometry(l, t, r - l, std::max(0, b - 40 - t));
    const int e = (r - l - 240) / 4;
    const int y = b - 36;
    remove->setGeometry(l + e + 2, y, 66, 36);
    if (CVelmoraBTN* sToN = Button(IDC_AF_S_TO_N))
        sToN->setGeometry(l + 2 * e + 70, y, 76, 36);
    if (CVelmoraBTN* print = Button(IDC_AF_PRINT))
        print->setGeometry(l + 3 * e + 148, y, 76, 36);
}

// ---- CDlgAFMain ----

CDlgAFMain::CDlgAFMain(QWidget* parent) : CVelmoraBaseWnd(IDD_AF_MAIN, parent)
{
    SetBKColor(kAFMainAFBackground);
}

CDlgAFMain::~CDlgAFMain()
{
    DestroyWindow();
}

bool CDlgAFMain::Create(unsigned, QWidget* parent)
{
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

// The rate stored here is used for the RR window and the clock times, so this has to run before
// CreateSubWnd or MoveTo.
int CDlgAFMain::OnInitDialog()
{
    m_nSampleRate = CPatientManager::GetPatientInInstance()->GetSampleRate();
    return 1;
}

// Refills m_vRRPeriods for the window starting at m_nCurPos. The list is cleared first, so it
// stays empty when there are no beats or none follow the position.
void CDlgAFMain::LoadRRPeriods()
{
    m_vRRPeriods.clear();
    CHolterMapData<tagDecResult>* beats = CHolterDataManager::GetInstance()->GetQrsRst();
    if (beats == nullptr)
        return;
    // The window starts at the first beat at or after the position (the start of the recording
    // for a position before it).
    int first = 0;
    // The search looks past the given key, so one is subtracted to include a beat lying exactly on
    // the position: for 5000 it searches after 4999.
    if (!beats->FindAfter(std::max(m_nCurPos, 0) - 1, &first, nullptr))
        return;
    // Computed in 64 bits and then limited to INT32_MAX, because a position near the top of the
    // int range plus the window would overflow.
    const int64_t last = int64_t{std::max(m_nCurPos, 0)} + int64_t{kAFMainWindowSeconds} * m_nSampleRate;
    CHolterDataGetSingleton::GetInstance()->GetRRPeriod(m_vRRPeriods, first,
                                                        static_cast<int>(std::min<int64_t>(last, INT32_MAX)));
}

// Creates the five panels once; a second call returns at the check below. They are placed from the
// current width and height, so the page should have its size by then. The last column and the
// bottom row take the rounding remainder: a width of 1000 gives 333, 333 and 334.
void CDlgAFMain::CreateSubWnd()
{
    if (m_pColorHis != nullptr)
        return;
    const int l = 0, t = 0, r = width(), b = height();
    const int h3 = (b - t) / 3;
    const int w3 = (r - l) / 3;

    m_pColorHis = new CDlgAFRRColorHis(this);
    m_pColorHis->setGeometry(l, t, r - l, h3);
    m_pColorHis->Create(IDD_AF_RR_COLOR, this);
    m_pColorHis->show();
    m_pColorHis->StartCalcRRColor(false);

    // The color map supplies the starting position, so it has to be set up before the RR intervals
    // are loaded and before the panels that show them.
    m_nCurPos = m_pColorHis->m_nSelRPos;
    LoadRRPeriods();

    m_pEventList = new CDlgAFEventList(this);
    m_pEventList->Create(IDD_AF_EVENT_LIST, this);
    m_pEventList->setGeometry(l, t + h3, w3, h3);
    m_pEventList->show();

    m_pRRWave = new CDlgAFRRWave(this);
    m_pRRWave->Create(IDD_AF_RR_WAVE, this);
    m_pRRWave->setGeometry(l + w3, t + h3, w3, h3);
    m_pRRWave->show();
    // The tachogram's clock starts at the window's first sample.
    int64_t start = 0;
    CVelmoraDateTime begin;
    CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
    CGlobe::Point2Time(start, begin, std::max(m_nCurPos, 0), m_nSampleRate);
    m_pRRWave->m_startTime = CVelmoraDateTime(start, 0);
    m_pRRWave->m_vRRPeriods = m_vRRPeriods;
    m_pRRWave->CalcScale();
    m_pRRWave->update();

    m_pRRHistogram = new CDlgAFRRHistogram(this);
    m_pRRHistogram->Create(IDD_AF_RR_HISTOGRAM, this);
    m_pRRHistogram->setGeometry(l + 2 * w3, t + h3, r - (l + 2 * w3), h3);
    m_pRRHistogram->show();
    m_pRRHistogram->SetRRData(m_vRRPeriods);

    m_pQrs = new CDlgQrs(this);
    m_pQrs->m_eventType = EVENT_AF;
    m_pQrs->Create(IDD_QRS_PANEL, this);
    if (CDlgShowQrs* wave = m_pQrs->Wave())
        wave->SetShowEventType(EVENT_AF);
    m_pQrs->setGeometry(l, t + 2 * h3, r - l, b - (t + 2 * h3));
    m_pQrs->show();
    if (CDlgShowQrs* wave = m_pQrs->Wave())
        wave->JumpToPos(std::max(m_nCurPos, 0), false);
    m_pQrs->m_nPosition = m_nCurPos;
}

// In normal mode the ECG strip takes about the bottom third of the page, otherwise the whole page.
void CDlgAFMain::PlaceBrowser(bool normal)
{
    if (m_pQrs == nullptr)
        return;
    const int top = normal ? 2 * height() / 3 : 0;
    m_pQrs->setGeometry(0, top, width(), height() - top);
}

// Common path for a picked episode and a picked color column. The position is stored first because
// LoadRRPeriods reads it from the member. The color map is left alone here; OnAFEventSelect
// updates it separately.
void CDlgAFMain::MoveTo(int position)
{
    m_nCurPos = position;
    LoadRRPeriods();
    if (m_pRRWave != nullptr) {
        int64_t start = 0;
        CVelmoraDateTime begin;
        CPatientManager::GetPatientInInstance()->GetBeginTime(begin);
        CGlobe::Point2Time(start, begin, position, m_nSampleRate);
        m_pRRWave->m_startTime = CVelmoraDateTime(start, 0);
        m_pRRWave->m_vRRPeriods = m_vRRPeriods;
        m_pRRWave->CalcScale();
        m_pRRWave->update();
    }
    if (m_pRRHistogram != nullptr)
        m_pRRHistogram->SetRRData(m_vRRPeriods);
    if (m_pQrs != nullptr) {
        if (CDlgShowQrs* wave = m_pQrs->Wave())
            wave->JumpToPos(position, false);
        m_pQrs->m_nPosition = position;
    }
}

intptr_t CDlgAFMain::OnAFEventSelect(uintptr_t, intptr_t lParam)
{
    const int key = static_cast<int>(lParam);
    if (m_pColorHis != nullptr) {
        m_pColorHis->m_nSelRPos = key;
        // Samples per color column. If a column covered 5 minutes at 250 samples per second, that
        // would be 75000 samples, and key 160000 would fall into column 2. A rate of zero selects
        // column 0 instead of dividing by zero.
        const int columnSamples = m_pColorHis->SampleRate() * CDlgAFRRColorHis::kColumnMinutes * 60;
        m_pColorHis->m_nSelColumn = columnSamples > 0 ? key / columnSamples : 0;
        m_pColorHis->update();
    }
    MoveTo(key);
    return 0;
}

intptr_t CDlgAFMain::OnRRColorSelect(uintptr_t, intptr_t lParam)
{
    MoveTo(static_cast<int>(lParam));
    return 0;
}

// A wParam of 1 restores the normal layout; other values enlarge the strip and hide the four
// remaining panels.
intptr_t CDlgAFMain::OnQrsScreenMode(uintptr_t wParam, intptr_t)
{
    const bool normal = wParam == 1;
    PlaceBrowser(normal);
    for (QWidget* child : std::initializer_list<QWidget*>{m_pColorHis, m_pEventList, m_pRRWave, m_pRRHistogram})
        if (child != nullptr)
            child->setVisible(normal);
    return 0;
}

// Reloads the data at the unchanged position, so the start time of the RR curve can stay as it is.
void CDlgAFMain::UpdateWnd()
{
    LoadRRPeriods();
    if (m_pColorHis != nullptr)
        m_pColorHis->StartCalcRRColor(true);
    if (m_pEventList != nullptr) {
        // The list keeps a raw pointer to the episode map, so it is fetched again before the
        // refill.
        m_pEventList->m_pAFEvents = CHolterDataManager::GetInstance()->GetAFEventRst();
        m_pEventList->FillEventList();
    }
    if (m_pRRWave != nullptr) {
        m_pRRWave->m_vRRPeriods = m_vRRPeriods;
        m_pRRWave->CalcScale();
        m_pRRWave->update();
    }
    if (m_pRRHistogram != nullptr)
        m_pRRHistogram->SetRRData(m_vRRPeriods);
    if (m_pQrs != nullptr && m_pQrs->Wave() != nullptr) {
        m_pQrs->Wave()->ReloadFromFile();
        m_pQrs->Wave()->update();
    }
}

// Does nothing unless the strip is playing; then it calls the auto-play handler that matches the
// running direction, with -1 meaning left.
void CDlgAFMain::Rest()
{
    if (m_pQrs != nullptr && m_pQrs->IsPlaying()) {
        if (m_pQrs->PlayDirection() == -1)
            m_pQrs->OnAutoPlayLeft();
        else
            m_pQrs->OnAutoPlayRight();
    }
}

// May run more than once: AFModulePage calls it and then the destructor does again. The members
// are guarded pointers that become null when their panel is deleted, so the second pass deletes
// nothing.
bool CDlgAFMain::DestroyWindow()
{
    delete m_pColorHis.data();
    delete m_pEventList.data();
    delete m_pRRWave.data();
    delete m_pRRHistogram.data();
    delete m_pQrs.data();
    m_vRRPeriods.clear();
    return true;
}

// Speed and gain are loaded and applied on every show, not just when the strip is created.
void CDlgAFMain::showEvent(QShowEvent* event)
{
    CVelmoraBaseWnd::showEvent(event);
    if (m_pQrs != nullptr) {
        m_pQrs->LoadShowSpeedAndGain();
        m_pQrs->ApplyShowSpeedAndGain();
    }
}

// Returning true marks the message as handled, with the answer in result; other messages go to the
// base class.
bool CDlgAFMain::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    switch (message) {
    case WM_HOLTER_AF_EVENT_SELECT: result = OnAFEventSelect(wParam, lParam); return true;
    case WM_HOLTER_RRCOLOR_SELECT: result = OnRRColorSelect(wParam, lParam); return true;
    case WM_HOLTER_QRS_SCREEN_MODE: result = OnQrsScreenMode(wParam, lParam); return true;
    default: return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
    }
}

// ---- module 4 of the analysis-module panel ----

namespace {

// Adapts CDlgAFMain to the panel's page interface. The constructor creates only the empty page;
// the panels follow in SetUp.
class AFModulePage final : public IModulePage {
public:
    explicit AFModulePage(QWidget* parent) : m_page(new CDlgAFMain(parent)) { m_page->Create(IDD_AF_MAIN, parent); }
    ~AFModulePage() override
    {
        // The page is a child of the parent widget, which may have deleted it already. The
        // QPointer is null in that case, and this check prevents a second delete.
        if (m_page != nullptr) {
            m_page->DestroyWindow();
            delete m_page.data();
        }
    }
    QWidget* Window() override { return m_page; }
    void SetUp() override { m_page->CreateSubWnd(); }
    void UpdateWnd() override { m_page->UpdateWnd(); }
    void Rest() override { m_page->Rest(); }

private:
    QPointer<CDlgAFMain> m_page;
};

// Installed while this library is loaded.
struct AFPageInstaller {
    // The constructor of the global object below registers the factory when the library is loaded.
    AFPageInstaller()
    {
        SetPanelPageFactory(PANEL_AF, [](QWidget* parent) { return std::make_unique<AFModulePage>(parent); });
    }
    // Replaces the factory with an empty one on unload, so the panel does not keep a callback
    // whose code is gone.
    ~AFPageInstaller() { SetPanelPageFactory(PANEL_AF, {}); }
} g_afPageInstaller;

}  // namespace
