/*
 * Hosts a paged panel of beat tiles above a strip of buttons that select tiles, change their beat
 * type, turn pages and set a brush type. Button clicks arrive in OnCommand, which edits the
 * panel's selection and calls its paging and type-change methods directly. Choices from the brush
 * list come back as a window message and end in OnBrushChoice, which keeps the dialog's and the
 * panel's brush type equal, with -1 for no brush. Create must run before use, because it fills the
 * lists, sets the panel's grid and builds the tiles.
 */
#include <HolterTemplates/EditSegmentDlg.h>

#include <HolterPageParts/SegmentSubPanelDlg.h>
#include <HolterPageParts/TypeToolbar.h>

#include <HolterBase/ConvertString.h>
#include <HolterBase/EnvSingleton.h>
#include <HolterWidgets/UiText.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraListWnd.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>

#include <QComboBox>
#include <QKeyEvent>

#include <algorithm>

using namespace holter_templates;

using holter_ui::Text;

namespace {

constexpr unsigned IDS_EDITSEGMENT_NO_TYPE = 3500;
constexpr int kPanelColumns = 4;
constexpr int kPanelRows = 2;
// The buttons of the toolbar: control, caption text (0: set elsewhere), icon bitmaps (null:
// background only), the beat type of a coloured button (-1: bitmap button).
struct ToolButton {
    int id;
    unsigned caption;
    const char* icon;
    int type;
};
// The constructor and InitButtons both walk this table, so an entry gives a button its click
// handler and its look. A new button also needs a case in OnCommand and a position in Layout.
constexpr ToolButton kEditSegmentButtons[] = {
    {IDC_SEG_SELECT_ROW, 19033, nullptr, -1},    {IDC_SEG_SELECT_COLUMN, 19034, nullptr, -1},
    {IDC_SEG_SELECT_PAGE, 19035, nullptr, -1},   {IDC_SEG_SELECT_ALL, 19036, nullptr, -1},
    {IDC_SEG_TYPE_N, 19026, nullptr, 0},         {IDC_SEG_TYPE_V, 19028, nullptr, 1},
    {IDC_SEG_TYPE_S, 19027, nullptr, 2},         {IDC_SEG_TYPE_X, 0, nullptr, 3},
    {IDC_SEG_BRUSH_STATE, 19030, nullptr, -1},   {IDC_SEG_TYPE_COMBO, 0, nullptr, 4},
    {IDC_SEG_PAGE_UP, 0, "PageUp_%1.bmp", -1},   {IDC_SEG_PAGE_DOWN, 0, "PageDown_%1.bmp", -1},
    {IDC_SEG_BRUSH, 0, "Brush_%1.bmp", -1},
};

}  // namespace

CEditSegmentDlg::CEditSegmentDlg(QWidget* parent)
    : CVelmoraBaseWnd(IDD_EDIT_SEGMENT, parent), m_pPanel(new CSegmentSubPanelDlg(this)),
      m_pBrushList(new CVelmoraListWnd(this))
{
    m_pCombo = platform::ui::FindChildById<QComboBox>(this, IDC_SEG_COMBO);
    for (const ToolButton& b : kEditSegmentButtons)
        if (CVelmoraBTN* button = Button(b.id))
            connect(button, &QAbstractButton::clicked, this, [this, id = b.id] { OnCommand(id); });
    // QComboBox emits activated only for a user's choice, so filling the list later from code does
    // not run OnComboChanged.
    if (m_pCombo != nullptr)
        connect(m_pCombo, &QComboBox::activated, this, &CEditSegmentDlg::OnComboChanged);
}

// Deleting a QObject child removes it from its parent, so the base destructor does not delete the
// list a second time.
CEditSegmentDlg::~CEditSegmentDlg()
{
    // The list window goes first, then the panel with its tiles.
    delete m_pBrushList;
    m_pBrushList = nullptr;
}

CVelmoraBTN* CEditSegmentDlg::Button(int id) const { return platform::ui::FindChildById<CVelmoraBTN>(this, id); }

bool CEditSegmentDlg::Create(unsigned, QWidget* parent)
{
    // With a null parent the one given to the constructor stays in force.
    if (parent != nullptr)
        setParent(parent);
    OnInitDialog();
    return true;
}

void CEditSegmentDlg::OnInitDialog()
{
    // Lets resizeEvent call Layout from here on; earlier resizes are ignored.
    m_bInitialised = true;
    FillBrushList(m_pBrushList, this);
    InitButtons();
    FillTypeList(m_pCombo);
    m_nComboType = 4;
    ShowComboType();
    // The grid values must be in place before BuildTiles: 4 columns by 2 rows give 8 tiles per
    // page.
    m_pPanel->m_nColumns = kPanelColumns;
    m_pPanel->m_nRows = kPanelRows;
    m_pPanel->m_nTilesPerPage = kPanelColumns * kPanelRows;
    m_pPanel->m_nDisplayMode = 1;
    m_pPanel->Create(IDD_SEGMENT_PANEL, this);
    // Gives the panel its size before its tiles are built.
    Layout();
    m_pPanel->show();
    m_pPanel->BuildTiles();
}

void CEditSegmentDlg::InitButtons()
{
    for (const ToolButton& b : kEditSegmentButtons) {
        // Type 0 is a real beat type, so the test is for -1, not for zero. A coloured button
        // without a caption id, such as type 3, takes its short type name instead.
        if (b.type >= 0)
            SkinTypeButton(Button(b.id), b.type, b.caption != 0 ? Text(b.caption) : TypeShortName(b.type));
        else
            SkinBarButton(Button(b.id), b.icon, b.caption != 0 ? Text(b.caption) : QString());
    }
}

void CEditSegmentDlg::ShowComboType()
{
    SkinTypeButton(Button(IDC_SEG_TYPE_COMBO), m_nComboType, TypeShortName(m_nComboType));
}

void CEditSegmentDlg::Layout()
{
    const QRect client = rect();
    // QRect::right() is left + width - 1, so a client 1000 wide gives L = 1 and R = 999.
    const int L = client.left() + 1, T = client.top() + 1, R = client.right(), B = client.bottom();
    // x L..R, y T..client bottom - 33 (right and bottom exclusive, as rectangles are kept).
    m_pPanel->setGeometry(L, T, std::max(0, R - L), std::max(0, client.height() - 33 - T));
    // Equals client height - 33, which is exactly where the panel above ends.
    const int stripTop = B - 32;
    const int stripHeight = 32;
    const int y = stripTop + stripHeight / 2 - 13;
    const auto place = [&](int id, int x, int w) {
        if (CVelmoraBTN* button = Button(id))
            button->setGeometry(x, y, w, 26);
    };
    place(IDC_SEG_PAGE_DOWN, R - 33, 30);
    place(IDC_SEG_PAGE_UP, R - 64, 30);
    place(IDC_SEG_BRUSH, R - 105, 30);
    place(IDC_SEG_BRUSH_STATE, R - 155, 50);
    place(IDC_SEG_SELECT_ROW, L + 3, 50);
    place(IDC_SEG_SELECT_COLUMN, L + 54, 50);
    place(IDC_SEG_SELECT_PAGE, L + 105, 50);
    place(IDC_SEG_SELECT_ALL, L + 156, 50);
    // Centres the type buttons between the end of the select buttons (L + 206) and the brush
    // indicator (R - 155). With L = 1 and R = 999, m is (844 + 207) / 2 = 525, so the N button
    // starts at 372 and the combo box at 627.
    const int m = ((R - 155) + (L + 206)) / 2;
    place(IDC_SEG_TYPE_X, m, 50);
    place(IDC_SEG_TYPE_S, m - 51, 50);
    place(IDC_SEG_TYPE_V, m - 102, 50);
    place(IDC_SEG_TYPE_N, m - 153, 50);
    place(IDC_SEG_TYPE_COMBO, m + 51, 50);
    if (m_pCombo != nullptr)
        m_pCombo->setGeometry(m + 102, stripTop + 2, 75, B - stripTop - 2);
}

void CEditSegmentDlg::resizeEvent(QResizeEvent* event)
{
    CVelmoraBaseWnd::resizeEvent(event);
    // Qt can deliver a resize before OnInitDialog has prepared the panel and buttons.
    if (m_bInitialised)
        Layout();
}

void CEditSegmentDlg::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageUp)
        m_pPanel->PageUp();
    else if (event->key() == Qt::Key_PageDown)
        m_pPanel->PageDown();
    CVelmoraBaseWnd::keyReleaseEvent(event);
}

// ---- commands ----

void CEditSegmentDlg::SelectRow()
{
    CSegmentSubPanelDlg& p = *m_pPanel;
    p.m_nSelectionMode = PANEL_SELECT_ROW;
    const int pageEnd = p.m_nFirstShown + p.m_nTilesPerPage;
    const auto first = p.Selection().lower_bound(p.m_nFirstShown);
    // Copies the index out before the clear below, which invalidates the iterator.
    const int index = first != p.Selection().end() && *first < pageEnd ? *first : p.m_nFirstShown;
    const int row = index / std::max(1, p.m_nColumns);
    p.Selection().clear();
    for (int c = 0; c < p.m_nColumns; ++c)
        p.Selection().insert(row * p.m_nColumns + c);
}

// Works like SelectRow but stays within the visible page: with first shown 8 and tile 13 selected,
// the column is 13 % 4 = 1 and tiles 9 and 13 are selected. The sum below matches that column only
// while the first shown index is a multiple of the column count.
void CEditSegmentDlg::SelectColumn()
{
    CSegmentSubPanelDlg& p = *m_pPanel;
    p.m_nSelectionMode = PANEL_SELECT_COLUMN;
    const int pageEnd = p.m_nFirstShown + p.m_nTilesPerPage;
    const auto first = p.Selection().lower_bound(p.m_nFirstShown);
    const int column = first != p.Selection().end() && *first < pageEnd ? *first % std::max(1, p.m_nColumns) : 0;
    p.Selection().clear();
    for (int row = 0; row < p.m_nRows; ++row)
        p.Selection().insert(p.m_nFirstShown + row * p.m_nColumns + column);
}

void CEditSegmentDlg::BrushOff()
{
    m_nBrushType = -1;
    m_pPanel->m_nBrushType = -1;
}

void CEditSegmentDlg::Relabel(int type)
{
    // The brush is off in both objects before the panel changes the selected beats; the
    // OnBrushChoice call afterwards resets the indicator's text and look as well.
    BrushOff();
    m_pPanel->ChangeSelectedType(type);
    OnBrushChoice(-1, Text(IDS_EDITSEGMENT_NO_TYPE));
}

void CEditSegmentDlg::OnCommand(int id)
{
    CSegmentSubPanelDlg& p = *m_pPanel;
    switch (id) {
    case IDC_SEG_SELECT_ROW:
    case IDC_SEG_SELECT_COLUMN:
    case IDC_SEG_SELECT_PAGE:
    case IDC_SEG_SELECT_ALL:
        if (id == IDC_SEG_SELECT_ROW) {
            SelectRow();
        } else if (id == IDC_SEG_SELECT_COLUMN) {
            SelectColumn();
        } else if (id == IDC_SEG_SELECT_PAGE) {
            p.m_nSelectionMode = PANEL_SELECT_PAGE;
            // Page and all add to the existing selection, while row and column replace it.
            for (int i = p.m_nFirstShown; i < p.m_nFirstShown + p.m_nTilesPerPage; ++i)
                p.Selection().insert(i);
        } else {
            p.m_nSelectionMode = PANEL_SELECT_ALL;
            for (int i = 0; i < static_cast<int>(p.BeatList().size()); ++i)
                p.Selection().insert(i);
        }
        // The cases above change only the index set, so the tile marks are refreshed once here for
        // all four.
        p.UpdateSelectionMarks();
        p.setFocus(Qt::OtherFocusReason);
        break;
    case IDC_SEG_TYPE_N:
        Relabel(0);
        break;
    case IDC_SEG_TYPE_V:
        Relabel(1);
        break;
    case IDC_SEG_TYPE_S:
        Relabel(2);
        break;
    case IDC_SEG_TYPE_X:
        Relabel(3);
        break;
    case IDC_SEG_TYPE_COMBO:
        // Applies the type last picked in the combo box; picking alone changes no beat.
        Relabel(m_nComboType);
        break;
    case IDC_SEG_BRUSH_STATE:
        BrushOff();  // the indicator keeps its look until the next choice
        break;
    case IDC_SEG_PAGE_UP:
        p.PageUp();
        break;
    case IDC_SEG_PAGE_DOWN:
        p.PageDown();
        break;
    case IDC_SEG_BRUSH:
        OpenBrushList();
        break;
    default:
        break;
    }
}

void CEditSegmentDlg::OnComboChanged(int row)
{
    const int type = TypeOfListRow(m_pCombo, row);
    // Returning here keeps the previous type and the button's caption.
    if (type < 0)
        return;  // no user template has that name any more
    m_nComboType = type;
    ShowComboType();
}

void CEditSegmentDlg::OnBrushChoice(int type, const QString& text)
{
    // Numbers up to 17 are used as they are; from 18 on the type is looked up by the entry's name,
    // so the text must accompany the choice. Relabel passes -1, which skips the lookup and makes
    // the text a mere label.
    if (type > 17)
        type = CustomTypeOfName(text);
    m_nBrushType = type;
    m_pPanel->m_nBrushType = type;
    if (CVelmoraBTN* button = Button(IDC_SEG_BRUSH_STATE))
        button->SetText(text);
    SetBrushIndicatorLook(Button(IDC_SEG_BRUSH_STATE), type != -1);
}

void CEditSegmentDlg::OpenBrushList()
{
    // The list is placed on first opening, not at start, because its rectangle comes from button
    // geometry that Layout sets.
    if (!m_bBrushListMade) {
        CVelmoraBTN* indicator = Button(IDC_SEG_BRUSH_STATE);
        CVelmoraBTN* brush = Button(IDC_SEG_BRUSH);
        if (indicator != nullptr && brush != nullptr) {
            const QRect anchor = indicator->geometry();
            m_pBrushList->SetListRect(QRect(anchor.left(), anchor.top(), brush->width(), anchor.height()));
        }
        m_pBrushList->UpdateSizeAndPosition();
        m_bBrushListMade = true;
    }
    m_pPanel->Selection().clear();
    m_pPanel->UpdateSubDlgs();
    m_pBrushList->show();
    m_pBrushList->raise();
}

bool CEditSegmentDlg::OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result)
{
    result = 0;
    switch (message) {
    case WM_HOLTER_LIST_CHOICE: {
        const auto* text = reinterpret_cast<const wchar_t*>(lParam);
        // Going through the signed type of the same width keeps -1, which arrives as the largest
        // unsigned value, equal to -1.
        OnBrushChoice(static_cast<int>(static_cast<intptr_t>(wParam)),
                      text != nullptr ? QString::fromWCharArray(text) : QString());
        return true;
    }
    case WM_HOLTER_PAGE_INFO:
    case WM_HOLTER_SHOW_BEAT:
    case WM_HOLTER_RECOMPUTE:
        // The page behind the band hears what the panel reports.
        if (QWidget* parent = parentWidget())
            platform::ui::PostWindowMessage(parent, message, wParam, lParam);
        // Counts as handled even when there is no parent to pass the message to.
        return true;
    default:
        return CVelmoraBaseWnd::OnWindowMessage(message, wParam, lParam, result);
    }
}
