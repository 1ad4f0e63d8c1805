// CTileWaveDlg: the beat tile view of the template detail dialog. The beats of one beat list as a
// grid of single-lead strips, three tiles high and as many 12-mm tiles wide as fit, one page at a
// time: paging by scroll bar, wheel, buttons and keys; rectangle, column, row, page and all-beat
// selection with the mouse or the arrows; the modal QRS review on a double-click.
//
// On the selected beats the physician sets edit marks (deletion, new template type) from the
// context menu, the quick type buttons, the brush and the template match; they go into the
// dialog's one mark store (SetMarkStore) and are drawn until the dialog commits them. A template
// match into a sub-class moves the beats in the engine at once.
//
// Every mark and every class move passes the review's edit gate; on a case opened for viewing
// only there is no drag selection and no context menu, while clicks, keys and paging stay.
//
// Messages to the owner: WM_HOLTER_CLASS_BEATS (the column of the current beat, mode 0),
// WM_HOLTER_TILE_LEAD (posted, a lead command), WM_HOLTER_BEATS_EDITED (the QRS review ended),
// WM_HOLTER_LEAD_SELECT (the lead list) and WM_HOLTER_MATCH_MOVED (a template match moved beats).
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>
#include <HolterTemplates/TileMarks.h>

#include <HolterPageParts/TileMessages.h>

#include <CaseRecords.h>
#include <HolterBase/Kinds.h>
#include <HolterWidgets/DrawOneWaveEx.h>
#include <HolterWidgets/VelmoraBaseWnd.h>
#include <platform/ui/Menu.h>

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <vector>

class CDlgModuleQRS;
class CVelmoraBTN;
class CVelmoraListWnd;
class QComboBox;
class QScrollBar;

inline constexpr unsigned IDD_TILE_WAVE = 18510;

namespace holter_templates {

inline constexpr uint32_t WM_HOLTER_TILE_LEAD = 1162;
inline constexpr uint32_t WM_HOLTER_EDIT_MARKS = 1204;
inline constexpr uint32_t WM_HOLTER_LEAD_SELECT = 1213;
inline constexpr uint32_t WM_HOLTER_MATCH_MOVED = 1234;

// The record WM_HOLTER_MATCH_MOVED points to: four 32-bit fields, the last a pointer to the
// moved beats (valid during the call).
struct SMatchMovedRecord {
    int32_t Source = 0;
    int32_t Target = 0;
    int32_t Unused = 0;
    const std::vector<int>* Moved = nullptr;
};

// Controls of the tile view.
inline constexpr int IDC_TILE_TYPE_N = 19026;
inline constexpr int IDC_TILE_TYPE_S = 19027;
inline constexpr int IDC_TILE_TYPE_V = 19028;
inline constexpr int IDC_TILE_TYPE_X = 19029;
inline constexpr int IDC_TILE_BRUSH_STATE = 19030;
inline constexpr int IDC_TILE_TYPE_LIST_BUTTON = 19031;
inline constexpr int IDC_TILE_SELECT_RECT = 19032;
inline constexpr int IDC_TILE_SELECT_ROW = 19033;
inline constexpr int IDC_TILE_SELECT_COLUMN = 19034;
inline constexpr int IDC_TILE_SELECT_PAGE = 19035;
inline constexpr int IDC_TILE_SELECT_ALL = 19036;
inline constexpr int IDC_TILE_PAGE_UP = 19037;
inline constexpr int IDC_TILE_PAGE_DOWN = 19038;
inline constexpr int IDC_TILE_TYPE_LIST = 19039;
inline constexpr int IDC_TILE_BRUSH = 19042;
inline constexpr int IDC_TILE_LEAD_LIST = 10014;

// Commands of the tile view's menu.
inline constexpr unsigned ID_TILE_MARK_DELETE = 39068;
inline constexpr unsigned ID_TILE_UNMARK_DELETE = 39069;
inline constexpr unsigned ID_TILE_LEAD_FIRST = 39147;
inline constexpr unsigned ID_TILE_LEAD_LAST = 39158;
inline constexpr unsigned ID_TILE_MATCH_FIRST = 39161;
inline constexpr unsigned ID_TILE_MATCH_LAST = 39173;
inline constexpr unsigned ID_TILE_MATCH_CLASS = 39177;

// The template type of a template-match command 39161..39173; holter_review::kNoCommandType
// for other ids.
HOLTERVIEW_EXPORT int MatchTypeOfCommand(unsigned id);

// Selection modes of the tile view.
enum ETileSelection : int {
    TILE_SELECT_RECT = 0,
    TILE_SELECT_COLUMN = 1,
    TILE_SELECT_ROW = 2,
    TILE_SELECT_PAGE = 3,
    TILE_SELECT_ALL = 4,
};

}  // namespace holter_templates

class HOLTERVIEW_EXPORT CTileWaveDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CTileWaveDlg(QWidget* parent = nullptr);
    ~CTileWaveDlg() override;

    // Makes the view a child of `parent` and initialises its controls.
    bool Create(unsigned templateId, QWidget* parent);
    void OnInitDialog();

    // Tile width in pixels at `dpi`: the pixels of 12 mm.
    static int TileWidth(double dpi);
    // Columns of a tile area `clientWidth` wide at `dpi`.
    static int ColumnsOf(int clientWidth, double dpi);

    // ---- the owner's calls ----
    void SetBeatPositions(const std::vector<int>& rPositions);
    // The store the marks go into (the detail dialog's); null: the view's own.
    void SetMarkStore(holter_templates::CTileMarks* marks);
    holter_templates::CTileMarks& Marks() { return *m_pMarks; }
    const holter_templates::CTileMarks& Marks() const { return *m_pMarks; }
    // The engine of the marks' commit and of the class moves (default: the analysis engine).
    void SetEngine(holter_templates::ITemplateEditEngine* engine);
    // Commits the marks through the engine and goes back to the first page; the marks stay.
    void CommitMarks();
    // The strip amplitude factor; the loaded strips are rescaled from the samples as read.
    void SetGain(float gain);
    float Gain() const { return m_fGain; }
    void SetColouredWaves(bool on);
    bool ColouredWaves() const { return m_bColoured; }
    void LoadPageStrips();
    // Back to the first page (the owner's refresh).
    void ResetPosition();
    // Where the view stands: page, focus, current beat and selection, kept by the owner over a
    // refresh and put back afterwards (clamped to the beat list then shown).
    struct SPosition {
        int FirstIndex = 0;
        int ScrollPage = 0;
        int FocusTile = -1;
        int CurrentBeat = -1;
        std::vector<int> Selection;
    };
    SPosition Position() const;
    void RestorePosition(const SPosition& position);

    // ---- commands, keys and pointer (also for tests) ----
    void OnCommand(unsigned id);
    // The marking rule of the quick type buttons and the brush.
    void MarkSelected(int type);
    void GoToPage(int page);
    void PressAt(QPoint point, bool ctrl);
    void DragTo(QPoint point);
    void ReleaseAt(QPoint point);
    void DoubleClickAt(QPoint point);
    // Opens the context menu at a client point (only with the edit right and a selection).
    void OnContextMenu(QPoint clientPoint);
    // The menu the view would show now.
    std::vector<platform::ui::MenuItem> ContextMenuItems() const;
    // The brush choice of the brush list: type -1 is no brush.
    void OnBrushChoice(int type, const QString& text);
    void OnTypeListChanged(int row);

    using ReviewRunner = std::function<void(CDlgModuleQRS& review)>;
    // Test hook: runs the QRS review instead of showing it; returns the previous runner.
    static ReviewRunner SetReviewRunner(ReviewRunner runner);

    // ---- what the view holds ----
    const std::vector<int>& BeatList() const { return m_vecBeats; }
    const std::vector<int>& Selection() const { return m_vecSelection; }
    // The beats the commands act on: those of the selected tiles that lie in the beat list.
    std::vector<int> SelectedBeats() const;
    int Columns() const { return m_nColumns; }
    int TilesPerPage() const { return m_nTilesPerPage; }
    int FirstIndex() const { return m_nFirstIndex; }
    int FocusTile() const { return m_nFocusTile; }
    int CurrentBeat() const { return m_nCurrentBeat; }
    int ColumnPosition() const { return m_nColumnPosition; }
    int ScrollPage() const { return m_nScrollPage; }
    int BrushType() const { return m_nBrushType; }
    int ListType() const { return m_nListType; }
    int SelectionMode() const { return m_nSelectionMode; }
    const std::vector<SWaveData>& PageStrips() const { return m_vecStrips; }
    QScrollBar* ScrollBar() const { return m_pScroll; }
    CVelmoraBTN* Button(int id) const;
    // "page/pages" of the header.
    QString PageText() const;
    // The client area the tiles use (the view less its scroll bar).
    QRect ClientArea() const;
    QRect TileRect(int tile) const;
    QRect StripRect(int tile) const;
    // The tile under a point above the footer band (clamped to the grid); -1 in the footer.
    int TileAt(QPoint point) const;

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // Written by the owner before Create and by the classification strip.
    ETemplateType m_nTemplateType = static_cast<ETemplateType>(0);
    EWaveType m_nLead = static_cast<EWaveType>(7);
    int m_nCurrentClass = 0;
    int m_nReferenceClass = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void InitControls();
    void Layout();
    // Columns, tiles per page, scroll range and painter scale for the present size.
    void UpdateGrid();
    void ResetScrollRange();
    void UpdateSelection();
    void NotifyCurrentColumn();
    void OnScrollAction(int action);
    void OnKeyCommand(unsigned command);
    void OnSelectionButton(unsigned id);
    void OnTypeButton(unsigned id);
    void OnLeadListChanged(int row);
    void SetLead(int lead);
    void ApplyGain();
    void ShowListType();
    void OpenBrushList();
    void MatchToType(int type);
    void MatchToClass();
    int ReferenceBeat() const;
    void Draw(platform::ui::DeviceContext& dc);
    QRect TileArea() const;
    QPoint ColumnRowAt(QPoint point) const;

    std::vector<int> m_vecBeats;
    QSize m_gridSize;
    int m_nFirstIndex = 0;
    int m_nColumns = 0;
    int m_nRows = 3;
    int m_nTilesPerPage = 0;
    SWaveInfo m_waveInfo;
    std::vector<SWaveData> m_vecStrips;
    std::vector<SWaveData> m_vecReadStrips;
    float m_fReadGain = 0.5f;
    int m_nCurrentBeat = -1;
    int m_nStripMs = 400;
    CDrawOneWaveEx m_painter;
    int m_nFocusTile = -1;
    std::vector<int> m_vecSelection;
    QPoint m_ptDown;
    QPoint m_ptCurrent;
    bool m_bDragging = false;
    bool m_bCtrl = false;
    bool m_bLeaveArmed = false;
    int m_nSelectionMode = holter_templates::TILE_SELECT_RECT;
    int m_nScrollPage = 0;
    float m_fGain = 0.5f;
    bool m_bColoured = true;
    int m_nColumnPosition = 0;
    int m_nBrushType = -1;
    int m_nListType = 4;
    bool m_bInitialised = false;
    bool m_bBrushListMade = false;
    std::vector<int> m_vecReported;
    holter_templates::CTileMarks m_ownMarks;
    holter_templates::CTileMarks* m_pMarks = &m_ownMarks;
    holter_templates::ITemplateEditEngine* m_pEngine = nullptr;
    QScrollBar* m_pScroll = nullptr;
    QComboBox* m_pLeadList = nullptr;
    QComboBox* m_pTypeList = nullptr;
    CVelmoraListWnd* m_pBrushList = nullptr;
};
