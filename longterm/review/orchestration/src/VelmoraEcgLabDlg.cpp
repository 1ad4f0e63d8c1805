/*
 * Runs the full-screen case list: a paged, sortable table with query fields, ticks, a tool row and
 * a clock. OnInitDialog binds the controls, reads the settings, lays out the window and loads the
 * first page, in that order, because the layout computes the page size the database query needs.
 * Commands and window messages enter through OnEvent and OnWindowMessage, which pass them to the
 * handlers. LoadPage fills m_pageCases and UpdatePatientList draws those cases. Ticks belong to
 * the rows on screen, while m_selection holds case keys across pages, so code that changes one has
 * to keep the other in step.
 */
#include <HolterView/VelmoraEcgLabDlg.h>

#include <HolterView/AboutDlg.h>
#include <HolterView/CaseListColumns.h>

#include "CaseListText.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterBase/IniReadWrite.h>
#include <HolterBase/ThreadManager.h>
#include <HolterBase/VelmoraDateTime.h>
#include <HolterCases/VelmoraDataBaseEx.h>
#include <HolterEngine/HolterDataGetSingleton.h>
#include <HolterEngine/HolterDataManager.h>
#include <HolterEngine/HolterUpdate.h>
#include <HolterRecorderUi/RecorderRegDlg.h>
#include <HolterAnalysisManager/HolterAnalyseManager.h>
#include <HolterServices/HolterRstFileReadAndWrite.h>
#include <HolterRecorderUi/LeadFigure.h>
#include <HolterWidgets/DlgSystemSetting.h>
#include <HolterWidgets/ListCtrlCl.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraListWnd.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/VelmoraSplashDlg.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/MessageBox.h>

#include <QCheckBox>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <algorithm>

using caselist::FillIn;
using caselist::Text;

namespace {

// The buttons in the order of the members.
constexpr int kButtonIds[21] = {IDC_LAB_LEADPICTURE, IDC_LAB_REGISTER, IDC_LAB_EXIT,      IDC_LAB_SETTING,
                                IDC_LAB_CREATE,      IDC_LAB_IMPORT,   IDC_LAB_EXPORT,    IDC_LAB_OPEN,
                                IDC_LAB_DELETE,      IDC_LAB_ALL,      IDC_LAB_QUERY,     IDC_LAB_CLOCK,
                                IDC_LAB_LOGO,        IDC_LAB_CLOSE,    IDC_LAB_MINIMISE,  IDC_LAB_FIRST_PAGE,
                                IDC_LAB_PREV_PAGE,   IDC_LAB_NEXT_PAGE, IDC_LAB_LAST_PAGE, IDC_LAB_GO_PAGE,
                                IDC_LAB_PAGE_INFO};

// The tool row from right to left after the exit button; register takes what is left.
constexpr int kToolRowRightToLeft[] = {IDC_LAB_SETTING, IDC_LAB_DELETE, IDC_LAB_OPEN, IDC_LAB_EXPORT,
                                       IDC_LAB_IMPORT,  IDC_LAB_CREATE, IDC_LAB_LEADPICTURE};

// The skin of the buttons (the logo aside): style, caps, background and icon pictures ("%1" is
// the state), separator.
struct ButtonSkin {
    int id;
    int style;
    // InitUI hands left and right to SetBmpFormat as its two arguments.
    int left;
    int right;
    const char* background;
    // A name with %1 stands for four files, states 0 to 3; a name without it gives the same
    // picture to all four states.
    const char* icon;
    // Also picks the buttons that get a 13-point caption in InitUI, so changing it affects more
    // than the separator line.
    bool separator;
};
// InitUI takes styles and formats from this table and ReloadPictures takes the pictures. The logo
// is handled by LoadLogo because its file depends on the language.
constexpr ButtonSkin kButtonSkins[] = {
    {IDC_LAB_CLOSE, 4, 0, 0, "Main_Close_%1.bmp", nullptr, false},
    {IDC_LAB_MINIMISE, 4, 0, 0, "MinWnd_%1.bmp", nullptr, false},
    {IDC_LAB_CLOCK, 3, 1, 0, "title.bmp", nullptr, false},
    {IDC_LAB_ALL, 2, 4, 4, "button_%1.bmp", nullptr, false},
    {IDC_LAB_QUERY, 1, 4, 4, "button_%1.bmp", "quary_%1.bmp", false},
    {IDC_LAB_LEADPICTURE, 0, 1, 0, "MainBtn_%1.bmp", "LeadPicture_%1.bmp", true},
    {IDC_LAB_REGISTER, 0, 1, 0, "MainBtn_%1.bmp", "Register_%1.bmp", true},
    {IDC_LAB_EXIT, 0, 1, 0, "MainBtn_%1.bmp", "Exit_%1.bmp", true},
    {IDC_LAB_SETTING, 0, 1, 0, "MainBtn_%1.bmp", "Setting_%1.bmp", true},
    {IDC_LAB_CREATE, 0, 1, 0, "MainBtn_%1.bmp", "CreatCases_%1.bmp", true},
    {IDC_LAB_IMPORT, 0, 1, 0, "MainBtn_%1.bmp", "ImportCases_%1.bmp", true},
    {IDC_LAB_EXPORT, 0, 1, 0, "MainBtn_%1.bmp", "ExportCases_%1.bmp", true},
    {IDC_LAB_OPEN, 0, 1, 0, "MainBtn_%1.bmp", "PopCases_%1.bmp", true},
    {IDC_LAB_DELETE, 0, 1, 0, "MainBtn_%1.bmp", "DeleteCases_%1.bmp", true},
    {IDC_LAB_FIRST_PAGE, 2, 30, 0, "FirstPage_%1.bmp", nullptr, false},
    {IDC_LAB_PREV_PAGE, 2, 30, 0, "PrePage_%1.bmp", nullptr, false},
    {IDC_LAB_NEXT_PAGE, 2, 30, 0, "NextPage_%1.bmp", nullptr, false},
    {IDC_LAB_LAST_PAGE, 2, 30, 0, "LastPage_%1.bmp", nullptr, false},
    {IDC_LAB_GO_PAGE, 2, 30, 0, "JumpPage_%1.bmp", nullptr, false},
    {IDC_LAB_PAGE_INFO, 2, 60, 0, "BtnPageInfo_0.bmp", nullptr, false},
};

constexpr int kRowHeight = 25;
// COLORREF is laid out as 0x00BBGGRR, so 0xC3B2A1 means red A1, green B2, blue C3.
constexpr COLORREF kEditOuter = 0xC3B2A1;
constexpr COLORREF kEditHover = 0xFB7E15;
constexpr COLORREF kEditInner = 0xFFFFFF;
// Initialised with the program's other statics, normally before a QApplication exists, so
// ReviewFace has to work without one.
const QString kFace = holterwidgets::ReviewFace();

// Holds one observer for the whole program. Being a local static, it is created at the first call
// and does not depend on the order in which statics are initialised.
CVelmoraEcgLabDlg::ReleaseObserver& Observer()
{
    static CVelmoraEcgLabDlg::ReleaseObserver observer;
    return observer;
}

// Tells the observer, if one is set, which shared object has just been released. The destructor
// calls it right after each step, so the sequence of names shows the order of teardown.
void Released(const char* name)
{
    if (Observer())
        Observer()(name);
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Swaps the observer and hands back the previous one, so that a caller can restore it afterwards.
// The observer is shared by all instances of the dialog.
CVelmoraEcgLabDlg::ReleaseObserver CVelmoraEcgLabDlg::SetReleaseObserver(ReleaseObserver observer)
{
    ReleaseObserver previous = std::move(Observer());
    Observer() = std::move(observer);
    return previous;
}

CVelmoraEcgLabDlg::CVelmoraEcgLabDlg(QWidget* parent)
    : CVelmoraModalBaseDlg(caselist::RegisteredTemplate(IDD_VELMORA_ECGLAB), parent),
      m_db(std::make_unique<CVelmoraDataBaseEx>())
{
    // The window has its own exit and close buttons, which go through the question in
    // OnBnClickedExit.
    ShowExitBtn(false);
}

// Tears down in a fixed order: database and clock, thread pool, then the shared objects. Stopping
// the pool later would let its threads run while those objects are being released.
CVelmoraEcgLabDlg::~CVelmoraEcgLabDlg()
{
    DestroyWindow();
    // Skipped if RunThreadPool returned 0 in OnInitDialog, since there is then no pool to stop.
    if (m_poolStarted != 0) {
        CThreadManager::GetInstance()->QuitThreadPool();
        Released("ThreadPool");
    }
    CHolterGlobalParamSingleton::GetInstance();
    CHolterGlobalParamSingleton::ReleaseObject();
    Released("GlobalParam");
    CHolterDataManager::GetInstance();
    CHolterDataManager::ReleaseDM();
    Released("DataManager");
    CHolterDataGetSingleton::GetInstance();
    CHolterDataGetSingleton::ReleaseObject();
    Released("DataGet");
    CHolterRstFileReadAndWrite::GetInstance();
    CHolterRstFileReadAndWrite::ReleaseThis();
    Released("RstFile");
    CHolterUpdate::GetInstance();
    CHolterUpdate::ReleaseObject();
    Released("Update");
    CHolterAnalyseManager::GetInstance();
    CHolterAnalyseManager::ReleaseObject();
    Released("AnalyseManager");
}

// Does its work once. The destructor calls it even when the window was destroyed earlier, and the
// flag turns the second call into a no-op. Afterwards m_db is null, which LoadPage answers with an
// error code instead of a query.
void CVelmoraEcgLabDlg::DestroyWindow()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    m_db.reset();
    if (m_clock != nullptr)
        m_clock->stop();
}

// These lookups may yield null; the code that uses them treats that as a control that is absent
// and skips it.
CVelmoraBTN* CVelmoraEcgLabDlg::Button(int id) const { return FindChildById<CVelmoraBTN>(id); }
CVelmoraStatic* CVelmoraEcgLabDlg::QueryLabel(int id) const { return FindChildById<CVelmoraStatic>(id); }
CVelmoraEditEx* CVelmoraEcgLabDlg::Edit(int id) const { return FindChildById<CVelmoraEditEx>(id); }
QCheckBox* CVelmoraEcgLabDlg::CheckBox(int id) const { return FindChildById<QCheckBox>(id); }
QLabel* CVelmoraEcgLabDlg::Label(int id) const { return FindChildById<QLabel>(id); }

// Caches the child controls and connects their signals. It has to run before LayoutControls, which
// needs m_list for the page size, and just once: a second run would connect the signals again, and
// Enter would then start two queries.
void CVelmoraEcgLabDlg::BindControls()
{
    // The 21 has to match the length of kButtonIds, and m_buttons needs at least that many
    // entries.
    for (int i = 0; i < 21; ++i)
        m_buttons[i] = Button(kButtonIds[i]);
    m_label1 = QueryLabel(IDC_LAB_QUERY_LABEL1);
    m_label2 = QueryLabel(IDC_LAB_QUERY_LABEL2);
    m_query1 = Edit(IDC_LAB_QUERY_FIELD1);
    m_pageEntry = Edit(IDC_LAB_PAGE_ENTRY);
    m_query2 = Edit(IDC_LAB_QUERY_FIELD2);
    m_list = FindChildById<CListCtrlCl>(IDC_LAB_LIST);
    m_selectAllBox = CheckBox(IDC_LAB_SELECT_ALL);
    m_cancelBox = CheckBox(IDC_LAB_CANCEL_SELECTION);
    // Enter in a query field queries; Enter in the page-number entry goes to that page.
    for (CVelmoraEditEx* field : {m_query1, m_query2})
        if (field != nullptr)
            connect(field, &QLineEdit::returnPressed, this, [this] { OnBnClickedQuery(); });
    if (m_pageEntry != nullptr)
        connect(m_pageEntry, &QLineEdit::returnPressed, this, [this] { OnBnClickedBtnJumpPage(); });
    if (m_list != nullptr) {
        connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { OnColumnClick(c); });
        connect(m_list, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { OnNMDblclkListPatientlist(row); });
        // With this policy Qt emits customContextMenuRequested instead of handling the right click
        // itself.
        m_list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            // For a scroll area Qt reports the position in viewport coordinates, which rowAt
            // expects and which is why the viewport maps it to the screen. Below the last row
            // rowAt gives -1 and the click is dropped.
            const int row = m_list->rowAt(at.y());
            if (row >= 0)
                OnNMRclickListPatientlist(row, m_list->viewport()->mapToGlobal(at));
        });
    }
}

// The order of the steps matters. Settings come before the date pattern, columns and texts that
// depend on them; the layout comes before LoadPage because it sets m_pageSize; CalcPage comes
// before UpdatePatientList because row numbers depend on m_pageIndex. With 8 processors the pool
// gets 2 x 8 + 2 = 18 threads, and with an unknown count it gets 4.
void CVelmoraEcgLabDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    // The full-screen list has no move: nothing takes it off the screen.
    EnableMove(false);
    BindControls();
    // 2. The long-term thread pool: 2 x processors + 2 threads.
    m_poolStarted = CThreadManager::GetInstance()->RunThreadPool(2 * std::max(QThread::idealThreadCount(), 1) + 2);
    // 3. Settings (the list's own language among them), pixels per millimetre, software type.
    CEnvSingleton::Instance()->KeepOwnLanguage();
    CEnvSingleton::Instance()->InitParam();
    // At 96 dpi, for example, one millimetre is 96 / 25.4, about 3.8 pixels.
    CHolterGlobalParamSingleton::GetInstance()->SetSizePerMMFromDpi(logicalDpiX(), logicalDpiY());
    CEnvSingleton::Instance()->SetSoftwareType(SOFTWARE_REVIEW);
    // 4. The screen's available area; the layout sets the page size.
    if (QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(0, 0);
        // The window starts at 0 even if the available area begins lower. With a 40-pixel bar at
        // the top and 1040 pixels below it, the height becomes 1080 and still reaches the bottom
        // of the area.
        resize(area.width(), area.y() + area.height());
    }
    // Called directly because Qt may hold back the resize event of a window that is not yet shown,
    // and the page load below needs m_pageSize now.
    LayoutControls(width(), height());
    // 5.-8. Date pattern, columns, first page, page count, rows, skin.
    ReadDateFormat();
    InitListCtrl();
    // A failed load is reported but the dialog goes on opening, so the steps below have to cope
    // with an empty m_pageCases.
    if (LoadPage(0) != 0)
        CVelmoraMessageBox(Text(IDS_LAB_QUERY_FAILED), QString(), VELMORA_MB_OK, 1, this).DoModal();
    CalcPage();
    UpdatePatientList();
    InitUI();
    // 9. The clock.
    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, [this] { OnTimer(); });
    // One tick a second. The timer is a child of the dialog, and DestroyWindow stops it before the
    // dialog goes.
    m_clock->start(1000);
    // 10.-12. Title, selection text, version text.
    setWindowTitle(QStringLiteral("Holter"));
    SetSelectionText();
    SetVersionText();
    // 13. The splash window.
    CVelmoraSplashDlg(this).DoModal();
}

void CVelmoraEcgLabDlg::OnSize(int sizeType)
{
    CVelmoraModalBaseDlg::OnSize(sizeType);
    // A size message can come before the controls exist; the exit button stands for all of them in
    // this test.
    if (Button(IDC_LAB_EXIT) != nullptr)
        LayoutControls(width(), height());
}

// Qt's own resize path beside OnSize. Both may run for one change of size, which does no harm
// because the layout gives the same result for the same width and height.
void CVelmoraEcgLabDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraModalBaseDlg::resizeEvent(event);
    if (Button(IDC_LAB_EXIT) != nullptr)
        LayoutControls(width(), height());
}

// Places the controls for the given window size and, on the way, derives m_pageSize from the
// height of the list. It does not load or redraw any cases itself.
void CVelmoraEcgLabDlg::LayoutControls(int width, int height)
{
    const int L = 0, T = 0, R = width, B = height;
    // Skips ids without a control and raises negative sizes to 0. In a window 200 pixels wide the
    // clock would get 200 - 84 - 160 = -44, so it becomes 0 wide.
    const auto place = [this](int id, int x, int y, int w, int h) {
        if (QWidget* control = FindChildById(id))
            control->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
    };
    // Title row.
    place(IDC_LAB_LOGO, L, T, 160, 32);
    // The clock fills the space between the logo and the two window buttons: 1920 - 84 - 160 =
    // 1676 pixels in a window 1920 wide.
    place(IDC_LAB_CLOCK, L + 160, T, R - 84 - (L + 160), 32);
    place(IDC_LAB_MINIMISE, R - 84, T, 42, 32);
    place(IDC_LAB_CLOSE, R - 42, T, 42, 32);
    // Tool row: nine equal slots from the right; register spans what is left.
    const int d = (R - L) / 9;
    int right = R;
    place(IDC_LAB_EXIT, right - d, T + 32, d, 86);
    right -= d;
    // Each pass puts a button to the left of the one before, so the order of the array is the
    // order on screen seen from the right.
    for (int id : kToolRowRightToLeft) {
        place(id, right - d, T + 32, d, 86);
        right -= d;
    }
    // At a width of 1920, d is 213. After eight buttons right is 1920 - 1704 = 216, so register
    // also takes the 3 pixels lost in the division.
    place(IDC_LAB_REGISTER, 0, T + 32, right, 86);
    // Query row.
    const int y0 = T + 128, y1 = T + 168;
    place(IDC_LAB_ALL, R - 150, y0, 120, 40);
    place(IDC_LAB_QUERY, R - 290, y0, 120, 40);
    // The row is 40 pixels high. The fields are inset by 6 at top and bottom, which leaves 28, and
    // the labels by 9, which leaves 22.
    place(IDC_LAB_QUERY_FIELD2, R - 430, y0 + 6, 120, y1 - 6 - (y0 + 6));
    place(IDC_LAB_QUERY_FIELD1, R - 665, y0 + 6, 120, y1 - 6 - (y0 + 6));
    place(IDC_LAB_QUERY_LABEL2, R - 535, y0 + 9, 100, y1 - 9 - (y0 + 9));
    place(IDC_LAB_QUERY_LABEL1, R - 800, y0 + 9, 130, y1 - 9 - (y0 + 9));
    // The list; the page size is the number of whole rows below its header, at least 1.
    const QRect list(L + 12, y1 + 10, std::max(R - 12 - (L + 12), 0), std::max(B - 54 - (y1 + 10), 0));
    // The list ends 54 pixels above the bottom edge: an 8-pixel gap, 30 pixels of paging controls
    // and 16 pixels left below them.
    place(IDC_LAB_LIST, list.x(), list.y(), list.width(), list.height());
    if (m_list != nullptr) {
        const QHeaderView* head = m_list->horizontalHeader();
        const int header = head->isHidden() ? 0 : head->sizeHint().height();
        // In a window 1080 high the list is 1080 - 54 - 178 = 848 high. With a 30-pixel header and
        // 25-pixel rows, 818 / 25 gives 32 whole rows. The inner limit prevents a division by
        // zero, and the outer one keeps the page size from reaching 0 in a very low window.
        m_pageSize = std::max((list.height() - header) / std::max(m_list->RowHeight(), 1), 1);
    }
    // Paging row.
    const int py = list.y() + list.height() + 8;
    // The paging controls span 290 pixels, from x0 to the right edge of the last button at x0 +
    // 260 + 30, so they start half of that, 145, before the middle of the list's width.
    const int x0 = list.width() / 2 - 145;
    place(IDC_LAB_FIRST_PAGE, x0, py, 30, 30);
    place(IDC_LAB_PREV_PAGE, x0 + 50, py, 30, 30);
    place(IDC_LAB_PAGE_ENTRY, x0 + 100, py, 60, 30);
    // Has the same rectangle as the page entry on purpose: the two take turns, swapped by
    // OnBnClickedBtnPageInfo and OnEnKillfocusEditPageInfo.
    place(IDC_LAB_PAGE_INFO, x0 + 100, py, 60, 30);
    place(IDC_LAB_GO_PAGE, x0 + 160, py, 30, 30);
    place(IDC_LAB_NEXT_PAGE, x0 + 210, py, 30, 30);
    place(IDC_LAB_LAST_PAGE, x0 + 260, py, 30, 30);
    int x = list.x() + 10;
    if (m_selectAllBox != nullptr) {
        m_selectAllBox->setGeometry(x, py, m_selectAllBox->width(), 30);
        // QRect::right() is the last pixel inside, hence the + 1; the 3 is the gap to the next
        // control. If a box is absent, x stays and the next control moves up to its place.
        x = m_selectAllBox->geometry().right() + 1 + 3;
    }
    if (m_cancelBox != nullptr) {
        m_cancelBox->setGeometry(x, py, m_cancelBox->width(), 30);
        x = m_cancelBox->geometry().right() + 1 + 3;
    }
    // Takes what is left between the boxes and the paging buttons, stopping 3 pixels short of
    // them.
    place(IDC_LAB_SELECTION_TEXT, x, py, x0 - 3 - x, 30);
    // Starts 10 pixels after the last paging button and ends 10 pixels inside the right edge of
    // the list.
    place(IDC_LAB_VERSION, x0 + 300, py, list.right() + 1 - 10 - (x0 + 300), 30);
    if (QLabel* version = Label(IDC_LAB_VERSION))
        version->show();
}

// --- commands and messages ---

bool CVelmoraEcgLabDlg::OnEvent(const platform::ui::KitEvent& event)
{
    // Events of other kinds, and commands with an id not listed below, go on to the base class.
    if (event.id != platform::ui::EventId::Command)
        return CVelmoraModalBaseDlg::OnEvent(event);
    switch (event.senderId) {
    case IDC_LAB_EXIT:
    case IDC_LAB_CLOSE: OnBnClickedExit(); return true;
    case IDC_LAB_MINIMISE: showMinimized(); return true;
    case IDC_LAB_LEADPICTURE: OnBnClickedLeadpicture(); return true;
    case IDC_LAB_REGISTER: OnBnClickedRegister(); return true;
    case IDC_LAB_SETTING: OnBnClickedSeting(); return true;
    case IDC_LAB_LOGO: OnBnClickedButtonLogo(); return true;
    case IDC_LAB_QUERY: OnBnClickedQuery(); return true;
    case IDC_LAB_ALL: OnBnClickedAll(); return true;
    case IDC_LAB_FIRST_PAGE: OnBnClickedBtnFirstPage(); return true;
    case IDC_LAB_PREV_PAGE: OnBnClickedBtnPrePage(); return true;
    case IDC_LAB_NEXT_PAGE: OnBnClickedBtnNextPage(); return true;
    case IDC_LAB_LAST_PAGE: OnBnClickedBtnLastPage(); return true;
    case IDC_LAB_GO_PAGE: OnBnClickedBtnJumpPage(); return true;
    case IDC_LAB_PAGE_INFO: OnBnClickedBtnPageInfo(); return true;
    case IDC_LAB_SELECT_ALL: OnBnClickedCheckSelallEcgdlg(); return true;
    case IDC_LAB_CANCEL_SELECTION: OnBnClickedCheckCancelselEcg(); return true;
    case IDC_LAB_OPEN: OnBnClickedPopcases(); return true;
    case IDC_LAB_CREATE: OnBnClickedCreatcases(); return true;
    case IDC_LAB_IMPORT: OnBnClickedImportcases(); return true;
    case IDC_LAB_EXPORT: OnBnClickedExpotrcases(); return true;
    case IDC_LAB_DELETE: OnBnClickedDeletecases(); return true;
    default: return CVelmoraModalBaseDlg::OnEvent(event);
    }
}

bool CVelmoraEcgLabDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    // Messages handled here answer 0; the base class may set another value for the rest.
    result = 0;
    switch (message) {
    case WM_LAB_SHOW_ALL: OnBnClickedAll(); return true;
    case WM_LAB_REBUILD_COLUMNS: OnUpdatePatientListAll(); return true;
    case WM_LAB_CLEAR_SELECTION: OnExportCanselSelCase(); return true;
    case WM_LAB_EXPORT_DELETE: OnExportDeleteCase(); return true;
    case WM_LAB_LOCK_STATE: OnUpdatePatientLockState(static_cast<int>(lParam)); return true;
    // Does nothing unless the page entry is open, so a query field that loses focus has no effect
    // here.
    case WM_VELMORA_EDIT_LOSTFOCUS: OnEnKillfocusEditPageInfo(); return true;
    case WM_LISTCTRL_CHECK_CLICK:
        // wParam is the new tick and lParam the row. The selection is updated first, then
        // OnListClick brings the select-all box in line with the ticks.
        OnSetSelState(static_cast<int>(wParam), static_cast<int>(lParam));
        OnListClick();
        return true;
    case WM_LISTCTRL_ROW_CLICK:
        // A click on the row moves the current row but leaves m_selection alone; a click on the
        // tick changes both.
        m_selectedRow = static_cast<int>(lParam);
        OnListClick();
        return true;
    case WM_HOLTER_LANGUAGE_CHANGED: UpdateWindowStrings(); return true;
    case WM_HOLTER_THEME_CHANGED: UpdateWindowTheme(); return true;
    default: return CVelmoraModalBaseDlg::OnWindowMessage(message, wParam, lParam, result);
    }
}

// The user's answer in OnBnClickedExit decides whether the dialog ends, so the returned true does
// not mean that it is closing.
bool CVelmoraEcgLabDlg::OnClose()
{
    OnBnClickedExit();
    return true;
}

// Swallows Escape and Enter, which the base class would otherwise receive and a dialog commonly
// takes as cancel or the default button. Enter in an edit field still works, because QLineEdit
// emits returnPressed before the key reaches the dialog.
void CVelmoraEcgLabDlg::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    CVelmoraModalBaseDlg::keyPressEvent(event);
}

void CVelmoraEcgLabDlg::OnOK() { OnBnClickedExit(); }

void CVelmoraEcgLabDlg::OnCancel() { OnBnClickedExit(); }

// The exit and close buttons, OnOK, OnCancel and OnClose lead here, so leaving the list goes
// through one question. OK ends the dialog with IDCANCEL; other answers keep it open.
void CVelmoraEcgLabDlg::OnBnClickedExit()
{
    CVelmoraMessageBox box(Text(IDS_LAB_EXIT_QUESTION), Text(IDS_LAB_EXIT_CAPTION), VELMORA_MB_OKCANCEL, 0, this);
    if (box.DoModal() == platform::ui::IDOK)
        EndDialog(platform::ui::IDCANCEL);
}

void CVelmoraEcgLabDlg::OnBnClickedLeadpicture() { CLeadFigure(this).DoModal(); }

void CVelmoraEcgLabDlg::OnBnClickedRegister() { CRecorderRegDlg(this).DoModal(); }

void CVelmoraEcgLabDlg::OnBnClickedSeting()
{
    CDlgSystemSetting dialog(this);
    dialog.m_hNotifyWnd = this;
    dialog.DoModal();
    // A new date format changes how times are written, not the cases, so the time cells are
    // rewritten without a query.
    if (dialog.m_bDateFormatChanged != 0) {
        ReadDateFormat();
        UpdatePatientListTime();
    }
}

void CVelmoraEcgLabDlg::OnBnClickedButtonLogo() { CAboutDlg().DoModal(); }

// Reads m_datePattern at each tick, so a new date format shows in the clock within a second.
void CVelmoraEcgLabDlg::OnTimer()
{
    if (CVelmoraBTN* clock = Button(IDC_LAB_CLOCK)) {
        clock->SetText(Q(CVelmoraDateTime::GetCurrentDateTime().Format(m_datePattern.c_str(), nullptr)));
        clock->update();
    }
}

// DatePattern may return null for a format number; the pattern in use then stays, so the clock and
// the time cells still have one.
void CVelmoraEcgLabDlg::ReadDateFormat()
{
    if (const char* pattern = caselist::DatePattern(CEnvSingleton::Instance()->GetDateFormatW()))
        m_datePattern = pattern;
}

// --- list, pages and selection ---

std::string CVelmoraEcgLabDlg::NotAnalysedText() const { return Text(IDS_LAB_NOT_ANALYSED).toStdString(); }

// Adds the shown columns in the configured order and records the kind of each, so that
// m_columnKinds[c] is the kind in table column c. If the order starts with kinds 0, 1, 5 and kind
// 1 is hidden, kind 5 lands in column 1. It appends, so m_columnKinds has to be empty before a
// rebuild, and m_list must not be null; both callers test that.
void CVelmoraEcgLabDlg::AddShownColumns()
{
    SCaseListCfg cfg;
    CEnvSingleton::Instance()->GetCaseListCfg(cfg);
    for (int place = 0; place < caselist::kColumnKinds; ++place) {
        const int kind = cfg.Order[place];
        // The range is tested first because kind is then used as an index into cfg.Columns.
        if (kind < 0 || kind >= caselist::kColumnKinds || !cfg.Columns[kind].Shown)
            continue;
        // Pushed before InsertColumn, whose index is the new size minus 1.
        m_columnKinds.push_back(kind);
        m_list->InsertColumn(static_cast<int>(m_columnKinds.size()) - 1, Text(caselist::KindInfo(kind).titleId), 2,
                             cfg.Columns[kind].Width);
    }
}

void CVelmoraEcgLabDlg::InitListCtrl()
{
    // The control ids double as text ids, so one number names both a control and its caption.
    for (CVelmoraStatic* label : {m_label1, m_label2})
        if (label != nullptr)
            label->SetText(Text(label == m_label1 ? IDC_LAB_QUERY_LABEL1 : IDC_LAB_QUERY_LABEL2));
    if (m_selectAllBox != nullptr)
        m_selectAllBox->setText(Text(IDC_LAB_SELECT_ALL));
    if (m_cancelBox != nullptr)
        m_cancelBox->setText(Text(IDC_LAB_CANCEL_SELECTION));
    if (m_list == nullptr)
        return;
    m_list->SetRowHeigt(kRowHeight);
    AddShownColumns();
}

// Rebuilds the table after a change to the column settings, from the cases already loaded and
// without a query. Painting is off meanwhile so that the half-built table does not show.
void CVelmoraEcgLabDlg::OnUpdatePatientListAll()
{
    if (m_list == nullptr)
        return;
    m_list->setUpdatesEnabled(false);
    // Deleting from the end keeps the indexes of the remaining columns valid.
    while (m_list->columnCount() > 0)
        m_list->DeleteColumn(m_list->columnCount() - 1);
    m_columnKinds.clear();
    AddShownColumns();
    UpdatePatientList();
    m_list->setUpdatesEnabled(true);
    m_list->viewport()->update();
}

// Loads one page for the stored query patterns and passes m_total along so that the count of
// matching cases comes from the same call. Returns 0 on success, and 1 when DestroyWindow has
// already dropped the database. The old cases are cleared first, so a failed load cannot leave
// them behind.
int CVelmoraEcgLabDlg::LoadPage(int pageIndex)
{
    m_pageCases.clear();
    if (m_db == nullptr)
        return 1;
    return m_db->GetDiagnosisInfoLike(m_pageCases, m_total, m_queryText1, m_queryText2, std::max(m_pageSize, 1),
                                      pageIndex);
}

// Starts over at the first page after a new query. GoToPage works out the count itself instead,
// because it has to keep its page index. Without pages the index becomes -1, which
// SetPageIndicator shows as 0/0.
void CVelmoraEcgLabDlg::CalcPage()
{
    m_pageCount = caselist::PageCount(m_total, m_pageSize);
    m_pageIndex = m_pageCount > 0 ? 0 : -1;
    SetPageIndicator();
    if (m_selectAllBox != nullptr)
        m_selectAllBox->setChecked(false);
}

// The index counts from 0 and the display from 1: index 2 of 7 pages reads 3/7.
void CVelmoraEcgLabDlg::SetPageIndicator()
{
    if (CVelmoraBTN* indicator = Button(IDC_LAB_PAGE_INFO))
        indicator->SetText(QStringLiteral("%1/%2").arg(m_pageIndex + 1).arg(m_pageCount));
}

// Counts the selected cases on all pages, not just the one shown, against m_total. Needs
// m_selectionPattern, which is fetched anew when the language changes.
void CVelmoraEcgLabDlg::SetSelectionText()
{
    if (QLabel* label = Label(IDC_LAB_SELECTION_TEXT))
        label->setText(FillIn(m_selectionPattern, {QString::number(m_selection.size()), QString::number(m_total)}));
}

void CVelmoraEcgLabDlg::SetVersionText()
{
    std::string version;
    CIniReadWrite::LoadStringW("GlobeParam", "Version", version, INI_LAB);
    if (QLabel* label = Label(IDC_LAB_VERSION))
        label->setText(FillIn(Text(IDS_LAB_VERSION), {Q(version)}));
}

// Draws m_pageCases without a query, so sorting, paging and changes of language or columns can all
// use it. Rows are reused between pages; state tied to a row is therefore wiped first and then
// rebuilt from the case that now stands there. Ticks come back from m_selection by case key, which
// is how they outlive paging and sorting.
void CVelmoraEcgLabDlg::UpdatePatientList()
{
    if (m_list == nullptr)
        return;
    // Marks belong to cell positions, not cases; left in place, they would colour cells of
    // whichever case comes next in that row.
    m_list->ClearMarkCell();
    m_list->GetLockFlag().clear();
    m_list->GetLButtonClick().clear();
    SetAllTicks(0);
    // An empty page drops the rows and their ticks and returns, leaving the selection text as it
    // was.
    if (m_pageCases.empty()) {
        m_list->GetItemSelFlag().clear();
        m_list->DeleteAllItems();
        return;
    }
    m_selectionPattern = Text(IDS_LAB_SELECTION);
    SetSelectionText();
    const int count = static_cast<int>(m_pageCases.size());
    // Just the difference in rows is added or removed, which spares rebuilding the table for each
    // page.
    while (m_list->rowCount() < count)
        m_list->InsertItem(m_list->rowCount(), QStringLiteral(" "));
    while (m_list->rowCount() > count)
        m_list->DeleteItem(m_list->rowCount() - 1);
    m_list->clearSelection();
    // With page index 2 and a page size of 32, base is 64 and the first row shows number 65. The
    // limit to 0 covers the index -1 that stands for no pages.
    const long base = static_cast<long>(std::max(m_pageIndex, 0)) * m_pageSize;
    const long end = std::min<long>(m_total, base + count);
    for (long g = base; g < end; ++g) {
        const int row = static_cast<int>(g - base);
        m_list->SetItemText(row, 0, QString::number(g + 1));
        const SDiagnosisInfo& info = m_pageCases[static_cast<size_t>(row)];
        // One entry is appended per row in row order to the lists emptied above, so the position
        // in both lists equals the row.
        m_list->GetLockFlag().push_back(info.LockFlag != 0);
        m_list->GetLButtonClick().push_back(false);
        if (!m_selection.empty() && m_selection.count(caselist::CaseKey(info)) != 0) {
            auto& ticks = m_list->GetItemSelFlag();
            // The tick list belongs to the list control, so its length is checked before writing
            // to it.
            if (row < static_cast<int>(ticks.size()))
                ticks[static_cast<size_t>(row)].check = 1;
        }
        ShowPatientListRow(row);
    }
    m_list->viewport()->update();
}

// Fills the cells of one row from its case. Marks for red cells are added here but not taken away;
// UpdatePatientList clears them before it calls this for the rows.
void CVelmoraEcgLabDlg::ShowPatientListRow(int row)
{
    if (m_list == nullptr || row < 0 || row >= static_cast<int>(m_pageCases.size()))
        return;
    const SDiagnosisInfo& info = m_pageCases[static_cast<size_t>(row)];
    const caselist::CellTexts texts{m_datePattern, NotAnalysedText(), Text(IDS_LAB_NOT_PRINTED).toStdString()};
    // Starts at column 2 because the first two are not filled from CellOf here; column 0 holds the
    // running number set by UpdatePatientList.
    for (int column = 2; column < static_cast<int>(m_columnKinds.size()); ++column) {
        const auto cell = caselist::CellOf(info, m_columnKinds[static_cast<size_t>(column)], texts);
        if (!cell)
            continue;
        if (cell->red)
            m_list->AddMarkCell(column, row);
        m_list->SetItemText(row, column, Q(cell->text));
    }
}

// Rewrites just the cells of the four time kinds, leaving ticks, marks and the order of rows as
// they are.
void CVelmoraEcgLabDlg::UpdatePatientListTime()
{
    if (m_list == nullptr)
        return;
    const caselist::CellTexts texts{m_datePattern, NotAnalysedText(), Text(IDS_LAB_NOT_PRINTED).toStdString()};
    // The smaller count is used so that neither m_pageCases nor the table is read past its end if
    // the two differ.
    const int rows = std::min(static_cast<int>(m_pageCases.size()), m_list->rowCount());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < static_cast<int>(m_columnKinds.size()); ++column) {
            const int kind = m_columnKinds[static_cast<size_t>(column)];
            if (kind != caselist::COL_START_TIME && kind != caselist::COL_NO_BATTERY &&
                kind != caselist::COL_ANALYSIS_TIME && kind != caselist::COL_PRINT_TIME)
                continue;
            if (const auto cell = caselist::CellOf(m_pageCases[static_cast<size_t>(row)], kind, texts))
                m_list->SetItemText(row, column, Q(cell->text));
        }
    }
}

// Sorts the loaded page in memory; cases on other pages take no part.
bool CVelmoraEcgLabDlg::SortList(int kind, int direction) { return caselist::SortCases(m_pageCases, kind, direction); }

// The direction is shared by the columns and flips between 0 and 1 at each click. The table is
// redrawn only if SortList returns true; the redraw finds the ticks again by case key in the new
// order.
void CVelmoraEcgLabDlg::OnColumnClick(int column)
{
    m_sortDirection = (m_sortDirection + 1) % 2;
    if (column >= 0 && column < static_cast<int>(m_columnKinds.size()) &&
        SortList(m_columnKinds[static_cast<size_t>(column)], m_sortDirection))
        UpdatePatientList();
}

// Changes the tick flags alone. The caller has to bring m_selection into line and repaint the
// list.
void CVelmoraEcgLabDlg::SetAllTicks(int tick)
{
    if (m_list == nullptr)
        return;
    for (ITEM_CHECK& check : m_list->GetItemSelFlag())
        check.check = tick;
}

// Also true for an empty page or a missing list, since all_of over nothing is true. OnListClick
// and AfterPaging therefore test for rows as well before they set select-all.
bool CVelmoraEcgLabDlg::AllTicked() const
{
    if (m_list == nullptr)
        return true;
    return std::all_of(m_list->GetItemSelFlag().begin(), m_list->GetItemSelFlag().end(),
                       [](const ITEM_CHECK& c) { return c.check == 1; });
}

bool CVelmoraEcgLabDlg::IsSelPage() const { return AllTicked(); }

// Derives m_selectAll from the ticks: ticking the last open row of a page checks the select-all
// box, and clearing one row unchecks it.
void CVelmoraEcgLabDlg::OnListClick()
{
    m_selectAll = AllTicked() && m_list != nullptr && !m_list->GetItemSelFlag().empty();
    if (m_selectAllBox != nullptr)
        m_selectAllBox->setChecked(m_selectAll);
}

// The patterns are stored, not read from the fields at each load, so paging stays within the same
// query even if the user has typed something new since.
void CVelmoraEcgLabDlg::OnBnClickedQuery()
{
    m_queryText1 = caselist::QueryPattern(m_query1 != nullptr ? m_query1->text().toStdString() : std::string());
    m_queryText2 = caselist::QueryPattern(m_query2 != nullptr ? m_query2->text().toStdString() : std::string());
    m_pageIndex = 0;
    ReloadFirstPage();
}

// Drops the selection because the result may hold other cases. CalcPage has to come before
// UpdatePatientList, which numbers the rows from m_pageIndex.
void CVelmoraEcgLabDlg::ReloadFirstPage()
{
    m_selectAll = false;
    m_selection.clear();
    SetSelectionText();
    if (LoadPage(0) == 0) {
        CalcPage();
        UpdatePatientList();
    }
}

// Clears the stored patterns but leaves the text in the query fields, so the next query uses that
// text again.
void CVelmoraEcgLabDlg::OnBnClickedAll()
{
    m_queryText1.clear();
    m_queryText2.clear();
    SetAllTicks(0);
    // The new database object is built before the old one is destroyed, so for a moment both
    // exist.
    m_db = std::make_unique<CVelmoraDataBaseEx>();
    ReloadFirstPage();
}

// Shows another page of the same query and keeps m_selection. The caller has to pass an index from
// 0 to m_pageCount - 1. The page count is worked out again because m_total may have changed with
// this load.
void CVelmoraEcgLabDlg::GoToPage(int pageIndex)
{
    m_pageIndex = pageIndex;
    if (LoadPage(m_pageIndex) == 0) {
        UpdatePatientList();
        m_pageCount = caselist::PageCount(m_total, m_pageSize);
        SetPageIndicator();
        // Unchecked for now; the paging handlers call AfterPaging next, which checks it again if
        // the new page is fully ticked.
        if (m_selectAllBox != nullptr)
            m_selectAllBox->setChecked(false);
    }
}

// Sets the select-all state for the page now shown, for example when the user returns to a page
// that was ticked as a whole. It has to follow GoToPage, whose UpdatePatientList restores the
// ticks.
void CVelmoraEcgLabDlg::AfterPaging()
{
    m_selectAll = false;
    if (m_list != nullptr && AllTicked() && !m_list->GetItemSelFlag().empty()) {
        if (m_selectAllBox != nullptr)
            m_selectAllBox->setChecked(true);
        m_selectAll = true;
    }
}

void CVelmoraEcgLabDlg::OnBnClickedBtnFirstPage()
{
    // An index of 0 is already the first page and -1 means no pages; neither loads anything.
    if (m_total > 0 && m_pageIndex > 0)
        GoToPage(0);
    AfterPaging();
}

void CVelmoraEcgLabDlg::OnBnClickedBtnPrePage()
{
    if (m_total > 0 && m_pageIndex > 0)
        GoToPage(m_pageIndex - 1);
    AfterPaging();
}

void CVelmoraEcgLabDlg::OnBnClickedBtnNextPage()
{
    // With 3 pages the last index is 2, and 2 < 2 stops a step past the end.
    if (m_total > 0 && m_pageIndex < m_pageCount - 1)
        GoToPage(m_pageIndex + 1);
    AfterPaging();
}

void CVelmoraEcgLabDlg::OnBnClickedBtnLastPage()
{
    // Does nothing on the last page: with 3 pages and index 2, 2 + 1 equals 3.
    if (m_total > 0 && m_pageIndex + 1 != m_pageCount && m_pageCount > 0)
        GoToPage(m_pageCount - 1);
    AfterPaging();
}

// Pages are typed from 1, so 3 goes to index 2. Text that is not a number counts as 0 and gets the
// same message as a page out of range. An empty entry is ignored while there are cases; without
// cases it also ends in the message.
void CVelmoraEcgLabDlg::OnBnClickedBtnJumpPage()
{
    const QString text = m_pageEntry != nullptr ? m_pageEntry->text() : QString();
    if (m_total >= 1 && text.isEmpty())
        return;
    bool ok = false;
    int n = text.trimmed().toInt(&ok);
    if (!ok)
        n = 0;
    if (n > m_pageCount || n < 1) {
        CVelmoraMessageBox(Text(IDS_LAB_BAD_PAGE), QString(), VELMORA_MB_OK, 1, this).DoModal();
    } else {
        GoToPage(n - 1);
    }
    AfterPaging();
}

// Swaps the page indicator for the entry at the same place. Its text is selected so that typing
// replaces the old number.
void CVelmoraEcgLabDlg::OnBnClickedBtnPageInfo()
{
    m_pageEntryShown = true;
    if (CVelmoraBTN* indicator = Button(IDC_LAB_PAGE_INFO))
        indicator->hide();
    if (m_pageEntry != nullptr) {
        m_pageEntry->show();
        m_pageEntry->setFocus();
        m_pageEntry->selectAll();
    }
}

void CVelmoraEcgLabDlg::OnEnKillfocusEditPageInfo()
{
    // The handler does not learn which edit lost focus; this flag, set when the entry opens, tells
    // whether there is anything to swap back.
    if (!m_pageEntryShown)
        return;
    if (m_pageEntry != nullptr)
        m_pageEntry->hide();
    if (CVelmoraBTN* indicator = Button(IDC_LAB_PAGE_INFO))
        indicator->show();
    m_pageEntryShown = false;
}

// Records the tick of one row in m_selection by case key, not by row, because a row holds another
// case after sorting or paging. A row outside the page changes no key, though it does become the
// current row.
void CVelmoraEcgLabDlg::OnSetSelState(int tick, int row)
{
    if (m_cancelBox != nullptr)
        m_cancelBox->setChecked(false);
    m_selectedRow = row;
    if (row >= 0 && row < static_cast<int>(m_pageCases.size())) {
        const std::string key = caselist::CaseKey(m_pageCases[static_cast<size_t>(row)]);
        if (tick != 0)
            m_selection.insert(key);
        else
            m_selection.erase(key);
    }
    SetSelectionText();
}

// Toggles the ticks of the page shown, going by m_selectAll and not by the box, which it sets
// itself. Keys from other pages stay: with 32 cases selected here and 5 elsewhere, clearing the
// page leaves 5.
void CVelmoraEcgLabDlg::OnBnClickedCheckSelallEcgdlg()
{
    if (m_cancelBox != nullptr)
        m_cancelBox->setChecked(false);
    if (m_selectAll) {
        if (m_selectAllBox != nullptr)
            m_selectAllBox->setChecked(false);
        SetAllTicks(0);
        m_selectedRow = -1;
        for (const SDiagnosisInfo& info : m_pageCases)
            m_selection.erase(caselist::CaseKey(info));
    } else {
        if (m_selectAllBox != nullptr)
            m_selectAllBox->setChecked(true);
        if (m_list != nullptr) {
            auto& ticks = m_list->GetItemSelFlag();
            // Bounded by both lengths, since the tick list belongs to the control and m_pageCases
            // to the dialog.
            for (size_t i = 0; i < ticks.size() && i < m_pageCases.size(); ++i)
                ticks[i].check = 1;
        }
        for (const SDiagnosisInfo& info : m_pageCases)
            m_selection.insert(caselist::CaseKey(info));
        // The last row becomes the current one; on an empty page this gives -1, the value for no
        // row.
        m_selectedRow = static_cast<int>(m_pageCases.size()) - 1;
    }
    SetSelectionText();
    // Flipped at the end because the branches above depend on the old state.
    m_selectAll = !m_selectAll;
    if (m_list != nullptr)
        m_list->viewport()->update();
}

// Clears the selection on all pages, whereas unticking select-all removes just the cases of the
// page shown.
void CVelmoraEcgLabDlg::OnBnClickedCheckCancelselEcg()
{
    if (m_selectAllBox != nullptr)
        m_selectAllBox->setChecked(false);
    SetAllTicks(0);
    m_selectedRow = -1;
    m_selectAll = false;
    if (m_list != nullptr)
        m_list->viewport()->update();
    m_selection.clear();
    SetSelectionText();
}

// Reached through WM_LAB_CLEAR_SELECTION. It empties the selection across pages as the cancel box
// does, but touches the select-all box only if m_selectAll is set.
void CVelmoraEcgLabDlg::OnExportCanselSelCase()
{
    if (m_selectAll) {
        if (m_selectAllBox != nullptr)
            m_selectAllBox->setChecked(false);
        m_selectAll = false;
    }
    SetAllTicks(0);
    m_selectedRow = -1;
    m_selection.clear();
    SetSelectionText();
    if (m_list != nullptr)
        m_list->viewport()->update();
}

// --- skin, language and theme ---

void CVelmoraEcgLabDlg::SetButtonPictures(int id, const QString& background, const QString& icon, bool separator)
{
    // An empty background or icon name leaves that layer alone, so one layer can be set without
    // the other.
    CVelmoraBTN* button = Button(id);
    if (button == nullptr)
        return;
    // A file that does not load leaves the picture as it was.
    for (int state = 0; state < 4; ++state) {
        // For example, Main_Close_%1.bmp becomes Main_Close_0.bmp to Main_Close_3.bmp. Names
        // without %1 skip arg, which would otherwise log a warning for the missing place marker.
        if (!background.isEmpty())
            button->SetOneBmp(state, background.contains(QLatin1String("%1")) ? background.arg(state) : background,
                              VELMORA_BMP_BACKGROUND);
        // Icon names go straight to arg, so each one needs a %1.
        if (!icon.isEmpty())
            button->SetOneBmp(state, icon.arg(state), VELMORA_BMP_ICON);
    }
    // The separator has a single picture, stored under state 0.
    if (separator)
        button->SetOneBmp(0, QStringLiteral("SeperatLine.bmp"), VELMORA_BMP_SEPARATOR);
}

// Sets pictures without styles, formats or captions, so a change of theme can use it without
// repeating InitUI.
void CVelmoraEcgLabDlg::ReloadPictures()
{
    for (const auto& skin : kButtonSkins)
        SetButtonPictures(skin.id, QString::fromLatin1(skin.background),
                          skin.icon != nullptr ? QString::fromLatin1(skin.icon) : QString(), skin.separator);
}

void CVelmoraEcgLabDlg::LoadLogo()
{
    const int language = CEnvSingleton::Instance()->GetLanguage();
    QString file;
    if (language == LANGUAGE_CHINESE)
        file = QStringLiteral("logo.bmp");
    else if (language == LANGUAGE_ENGLISH || language == LANGUAGE_GERMAN || language == LANGUAGE_CZECH ||
             language == LANGUAGE_TURKISH)
        file = QStringLiteral("logo_EN.bmp");
    if (file.isEmpty())
        return;  // other languages keep what the logo had
    // Remembered so that UpdateWindowTheme can load the same logo again without asking for the
    // language.
    m_logoFile = file;
    if (CVelmoraBTN* logo = Button(IDC_LAB_LOGO)) {
        logo->SetStyle(4);
        logo->SetBmpFormat(0, 0);
    }
    SetButtonPictures(IDC_LAB_LOGO, file, QString(), false);
}

// The query labels get the same colour as the window so that they blend in. For a theme other than
// these two, the present colours stay.
void CVelmoraEcgLabDlg::ApplyTheme()
{
    const int theme = CEnvSingleton::Instance()->GetSoftWareTheme();
    COLORREF colour = 0;
    if (theme == THEME_0)
        colour = 0xFCF6EE;
    else if (theme == THEME_1)
        colour = 0xDEDEDE;
    else
        return;
    m_backColour = colour;
    for (CVelmoraStatic* label : {m_label1, m_label2})
        if (label != nullptr)
            label->SetBkColor(colour);
    SetBackColor(colour);
}

// Gives the controls their first look. Styles and formats are set before the pictures, and the
// theme colour before the query labels, which repaint themselves over the background.
void CVelmoraEcgLabDlg::InitUI()
{
    LoadLogo();
    if (CVelmoraBTN* logo = Button(IDC_LAB_LOGO))
        logo->SetClickDown(0);
    for (const auto& skin : kButtonSkins)
        if (CVelmoraBTN* button = Button(skin.id)) {
            button->SetStyle(skin.style);
            button->SetBmpFormat(skin.left, skin.right);
        }
    ReloadPictures();
    if (CVelmoraBTN* clock = Button(IDC_LAB_CLOCK)) {
        clock->SetFontSize(10, 400, kFace);
        clock->SetClickDown(0);
        // Set here as well as in OnTimer, so the clock is not blank until the first tick.
        clock->SetText(Q(CVelmoraDateTime::GetCurrentDateTime().Format(m_datePattern.c_str(), nullptr)));
    }
    for (CVelmoraEditEx* edit : {m_query1, m_query2, m_pageEntry}) {
        if (edit == nullptr)
            continue;
        edit->SetEdgColor(kEditOuter, kEditHover, kEditInner);
        edit->SetMargin(QMargins(2, 2, 2, 2));
    }
    // The page indicator occupies the same place and is what shows until it is clicked.
    if (m_pageEntry != nullptr)
        m_pageEntry->hide();
    for (int id : {IDC_LAB_ALL, IDC_LAB_QUERY})
        if (CVelmoraBTN* button = Button(id)) {
            button->SetFontSize(10, 600, kFace);
            button->SetText(Text(static_cast<unsigned>(id)));
        }
    for (const auto& skin : kButtonSkins)
        if (skin.separator)
            if (CVelmoraBTN* button = Button(skin.id)) {
                button->SetFontSize(13, 600, kFace);
                button->SetText(Text(static_cast<unsigned>(skin.id)));
            }
    if (CVelmoraBTN* go = Button(IDC_LAB_GO_PAGE))
        go->SetText(Text(IDC_LAB_GO_PAGE));
    ApplyTheme();
    SetQueryLabelTexts();
    update();
}

// Forgets the current row whenever the window is hidden; Qt can also send a hide event when the
// window is minimised. Ticks and m_selection are kept.
void CVelmoraEcgLabDlg::hideEvent(QHideEvent* event)
{
    CVelmoraModalBaseDlg::hideEvent(event);
    m_selectedRow = -1;
}

void CVelmoraEcgLabDlg::SetQueryLabelTexts()
{
    // Each label is hidden and shown again so that it repaints over the background.
    for (CVelmoraStatic* label : {m_label1, m_label2}) {
        if (label == nullptr)
            continue;
        QFont font(kFace);
        font.setPointSize(10);
        font.setWeight(QFont::DemiBold);  // 600
        label->setFont(font);
        label->SetText(Text(label == m_label1 ? IDC_LAB_QUERY_LABEL1 : IDC_LAB_QUERY_LABEL2));
        label->hide();
        label->show();
    }
}

// Replaces the texts after a change of language without a query, so page and selection stay. The
// button list names those with a caption; the rest show pictures or text set elsewhere.
void CVelmoraEcgLabDlg::UpdateWindowStrings()
{
    for (int id : {IDC_LAB_LEADPICTURE, IDC_LAB_REGISTER, IDC_LAB_EXIT, IDC_LAB_SETTING, IDC_LAB_CREATE,
                   IDC_LAB_IMPORT, IDC_LAB_EXPORT, IDC_LAB_OPEN, IDC_LAB_DELETE, IDC_LAB_ALL, IDC_LAB_QUERY,
                   IDC_LAB_GO_PAGE})
        if (CVelmoraBTN* button = Button(id)) {
            button->SetText(Text(static_cast<unsigned>(id)));
            button->update();
        }
    SetQueryLabelTexts();
    if (m_selectAllBox != nullptr)
        m_selectAllBox->setText(Text(IDC_LAB_SELECT_ALL));
    if (m_cancelBox != nullptr)
        m_cancelBox->setText(Text(IDC_LAB_CANCEL_SELECTION));
    // Fetched before SetSelectionText, which fills in whatever pattern is stored.
    m_selectionPattern = Text(IDS_LAB_SELECTION);
    SetSelectionText();
    SetVersionText();
    // Column titles in place: widths and the page stay.
    SCaseListCfg cfg;
    CEnvSingleton::Instance()->GetCaseListCfg(cfg);
    // Rebuilt by the same rule as in AddShownColumns so that kinds and table columns line up. The
    // loop below is bounded by both counts, in case the settings now show more or fewer columns
    // than the table has.
    m_columnKinds.clear();
    for (int place = 0; place < caselist::kColumnKinds; ++place) {
        const int kind = cfg.Order[place];
        if (kind >= 0 && kind < caselist::kColumnKinds && cfg.Columns[kind].Shown)
            m_columnKinds.push_back(kind);
    }
    if (m_list != nullptr)
        for (int column = 0; column < static_cast<int>(m_columnKinds.size()) && column < m_list->columnCount(); ++column)
            m_list->SetColumn(column, Text(caselist::KindInfo(m_columnKinds[static_cast<size_t>(column)]).titleId));
    // The cells hold translated texts too, such as the one for cases not analysed, so the rows are
    // written again.
    UpdatePatientList();
    LoadLogo();
}

// Loads the pictures again and applies the colour for the two known themes; with another value the
// window is just repainted.
void CVelmoraEcgLabDlg::UpdateWindowTheme()
{
    const int theme = CEnvSingleton::Instance()->GetSoftWareTheme();
    if (theme == THEME_0 || theme == THEME_1) {
        // The logo is not in kButtonSkins, so it is reloaded separately, provided LoadLogo has
        // found a file for the language.
        if (!m_logoFile.isEmpty())
            SetButtonPictures(IDC_LAB_LOGO, m_logoFile, QString(), false);
        ReloadPictures();
        ApplyTheme();
    }
    update();
}
