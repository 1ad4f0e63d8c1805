// CSegmentSubPanelDlg: the beat tile panel. A grid of beat tiles (columns x rows) over a list of
// beats, paged by its scroll bar, the mouse wheel, Page Up and Page Down; a multiple selection
// by click, Ctrl, Shift and drag; a brush type that relabels every clicked beat; relabelling and
// deleting the selected beats through the analysis engine.
//
// Hosts: the segment edit dialog of the beat-type RR histogram page (4 x 2, display mode 1), the
// template detail dialog (1 x 3, display mode 0) and the segment page of the scatter-plot module
// (1 x 5, display mode 1). The host sets the grid and the display mode before Create.
//
// Every edit passes the review's edit gate (holter_review::CanEditCase). The panel never
// redirects the engine's change notification: the module window keeps receiving it.
#pragma once

#include <HolterPageParts/HolterPagePartsExport.h>
#include <HolterPageParts/TileMessages.h>

#include <HolterWidgets/VelmoraBaseWnd.h>

#include <set>
#include <vector>

class CSegmentSubDlg;
class QScrollBar;

inline constexpr unsigned IDD_SEGMENT_PANEL = 18508;
// Paging commands.
inline constexpr unsigned ID_PANEL_PAGE_UP = 30006;
inline constexpr unsigned ID_PANEL_PAGE_DOWN = 30007;
// Relabel commands 39053..39064 and the deletions.
inline constexpr unsigned ID_PANEL_RELABEL_FIRST = 39053;
inline constexpr unsigned ID_PANEL_RELABEL_LAST = 39064;
inline constexpr unsigned ID_PANEL_DELETE = 39068;
inline constexpr unsigned ID_PANEL_DELETE_ALL = 39069;

// Selection modes.
enum EPanelSelection : int {
    PANEL_SELECT_NONE = -1,
    PANEL_SELECT_CLICK = 0,
    PANEL_SELECT_COLUMN = 1,
    PANEL_SELECT_ROW = 2,
    PANEL_SELECT_PAGE = 3,
    PANEL_SELECT_ALL = 4,
};

class HOLTERVIEW_EXPORT CSegmentSubPanelDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CSegmentSubPanelDlg(QWidget* parent = nullptr);
    ~CSegmentSubPanelDlg() override;

    // Makes the panel a child of `parent` and marks it initialised.
    bool Create(unsigned templateId, QWidget* parent);
    void OnInitDialog();
    // Destroys every tile.
    void DestroyWindow();

    void BuildTiles();
    void SetBeatList(const std::vector<int>& rPositions, bool refresh);
    void UpdateSubDlgs();
    void RefreshTiles();
    void UpdateSelectionMarks();
    // 0: every beat of the list; 1: the beats of the current page.
    void SelectAll(int mode);
    void ChangeSelectedType(int type);
    void ShowSingleBeat(int rPos, bool single);
    void ShowBeatGrid();
    void SetWaveGain(float gain);
    void PageUp();
    void PageDown();
    // Relabels (39053..39064) or deletes (39068, 39069) the selected beats.
    void OnCommand(unsigned id);
    // The panel's right-click menu at a client point.
    void OnContextMenu(QPoint clientPoint);
    // The beat type of a relabel command 39053..39064; holter_review::kNoCommandType for
    // other ids.
    static int TypeOfCommand(unsigned id);

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // What the panel holds, for hosts and tests.
    const std::vector<int>& BeatList() const { return m_vecBeats; }
    const std::vector<int>& RateList() const { return m_vecRates; }
    const std::vector<CSegmentSubDlg*>& Tiles() const { return m_vecTiles; }
    const std::set<int>& Selection() const { return m_setSelection; }
    std::set<int>& Selection() { return m_setSelection; }
    QScrollBar* ScrollBar() const { return m_pScroll; }
    int PageCount() const;

    // Members that hosts write directly.
    int m_nColumns = 0;
    int m_nRows = 0;
    int m_nTilesPerPage = 0;
    int m_nDisplayMode = 0;
    int m_nSelectionMode = PANEL_SELECT_NONE;
    int m_nScrollPos = 0;
    int m_nScrollTrackPos = 0;
    bool m_bKeepPage = false;
    int m_nFirstShown = 0;
    int m_nPrecedingType = -2;
    int m_nCurrentType = -2;
    int m_nBrushType = -1;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnTileClick(int index, int phase);
    void RectangleRule();
    void RangeRule(const std::set<int>& before);
    void GoToPage(int page);
    void OnScrollAction(int action);
    std::vector<int> SelectedPositions() const;
    // The beats at `positions` become `type` in the engine; false when there are none.
    bool Relabel(const std::vector<int>& positions, int type);
    void FillTile(CSegmentSubDlg* tile, int index, bool withSelection);
    void ApplyDisplayMode(CSegmentSubDlg* tile, int index) const;
    QRect GridArea() const;

    std::vector<int> m_vecBeats;
    std::vector<int> m_vecRates;
    std::vector<CSegmentSubDlg*> m_vecTiles;
    std::set<int> m_setSelection;
    QScrollBar* m_pScroll = nullptr;
    bool m_bInitialised = false;
    int m_nAnchor = -1;
    int m_nCurrent = -1;
    bool m_bPressed = false;
    bool m_bCtrl = false;
    bool m_bShift = false;
};
