// The lower part of the segment page: the saved segments of one event type as a 4 x 4 grid of
// segment tiles (CDlgSegmentWavePanel) with paging, click, Ctrl, Shift and drag selection,
// deletion of the selected tiles, the page or the whole list with one level of undo, a move of
// the selected segments to another event type and a switch to chronological order; and its
// container with the button bar (CDlgSegmentWidget). Every change of the saved segments goes to
// the analysis engine through the review's edit gate; the engine's notification makes the
// segment page reload the panel.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>

#include <HolterPageParts/TileMessages.h>

#include <HolterResults.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <map>
#include <set>
#include <vector>

class CSegmentSubDlg;
class CVelmoraBTN;
class QScrollBar;

inline constexpr unsigned IDD_SEGMENT_WAVE_PANEL = 31005;
inline constexpr unsigned IDD_SEGMENT_WIDGET = 51694;
inline constexpr int IDC_SEGW_PAGE_UP = 52791;
inline constexpr int IDC_SEGW_DELETE_SELECTED = 52792;
inline constexpr int IDC_SEGW_DELETE_PAGE = 52793;
inline constexpr int IDC_SEGW_DELETE_ALL = 52794;
inline constexpr int IDC_SEGW_PAGE_DOWN = 52795;
// Panel commands (accelerators) and widget commands.
inline constexpr unsigned ID_SEGP_PAGE_UP = 30006;
inline constexpr unsigned ID_SEGP_PAGE_DOWN = 30007;
inline constexpr unsigned ID_SEGP_UNDO = 30008;
inline constexpr unsigned ID_SEGP_DELETE_SELECTED = 39068;
inline constexpr unsigned ID_SEGW_UNDO = 39180;
inline constexpr unsigned ID_SEGW_PAGE_UP = 39181;
inline constexpr unsigned ID_SEGW_PAGE_DOWN = 39182;

class HOLTERVIEW_EXPORT CDlgSegmentWavePanel : public CVelmoraBaseWnd, public holter_templates::ISegmentStripHost {
    Q_OBJECT

public:
    explicit CDlgSegmentWavePanel(QWidget* parent = nullptr);
    ~CDlgSegmentWavePanel() override;

    // Makes the panel a child of `parent` and runs OnInitDialog.
    bool Create(unsigned templateId, QWidget* parent);
    // 4 x 4, first index 0, no selection anchor, engine order, scroll range over the list.
    void OnInitDialog();
    // Reloads both lists for `type` (0 = all types); with `refresh` resets the selection, the
    // scroll range and the first index, reports the page and refreshes the tiles.
    void SetSegmentType(int type, bool refresh);
    // Reloads the lists of the current type and refreshes the tiles without a page report.
    void ReloadSegments();
    // Makes the 16 tiles over the client area and reports the page.
    void CreateSubWnd();
    // Gives every tile its segment (with `reload` its wave) and its selected look.
    void UpdateSubDlgs(bool reload);
    void DestroyWindow();

    void PageUp();
    void PageDown();
    // A tile press (phase 0) or release (phase 2) with the keys held.
    void OnTileClick(int index, int phase, bool ctrl, bool shift);
    // 0 the selected segments, 1 the page, 2 all; the deleted ones become the undo store.
    void DeleteSegments(int what);
    // Puts the last deleted segments back.
    void Undo();
    // Moves the selected segments to `type`; with nothing selected shows a message.
    void ChangeSelectedType(int type);
    void ClearSelection();
    // 1 chronological, 0 engine order; only while tiles are selected.
    void SwitchOrder(int chronological);
    // The first index of the page for the current scroll position (the list selection of the
    // segment page goes back to the first page).
    void ResetToFirstPage();

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;
    bool SegmentPanelFlag() const override { return m_bEngineOrder; }

    // What the panel holds, for hosts and tests.
    const std::vector<CSegmentSubDlg*>& Tiles() const { return m_vecTiles; }
    const std::set<int>& Selection() const { return m_setSelection; }
    const std::vector<SSegment>& ListInUse() const { return m_bEngineOrder ? m_vecSegments : m_vecSorted; }
    const std::map<int, SSegment>& UndoStore() const { return m_mapDeleted; }
    int SegmentType() const { return m_nSegmentType; }
    int FirstIndex() const { return m_nFirstIndex; }
    bool EngineOrder() const { return m_bEngineOrder; }
    int CurrentPage() const;
    int PageCount() const;
    QScrollBar* ScrollBar() const { return m_pScroll; }

    static constexpr int kColumns = 4;
    static constexpr int kRows = 4;
    static constexpr int kPageSize = kColumns * kRows;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LoadLists(int type);
    int LastPage() const;
    void ScrollTo(int position);
    void ReportPage();
    std::vector<SSegment> SegmentsOfTiles(const std::set<int>& tiles) const;
    void LayoutScrollBar();

    std::vector<CSegmentSubDlg*> m_vecTiles;
    int m_nFirstIndex = 0;
    int m_nAnchor = -1;
    int m_nCurrent = -1;
    int m_nSegmentType = 0;
    std::vector<SSegment> m_vecSegments;
    std::vector<SSegment> m_vecSorted;
    std::set<int> m_setSelection;
    std::map<int, SSegment> m_mapDeleted;
    bool m_bEngineOrder = true;
    bool m_bSelecting = false;
    bool m_bAdding = false;
    int m_nScrollPos = 0;
    QScrollBar* m_pScroll = nullptr;
};

class HOLTERVIEW_EXPORT CDlgSegmentWidget : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgSegmentWidget(QWidget* parent = nullptr);
    ~CDlgSegmentWidget() override;

    bool Create(unsigned templateId, QWidget* parent);
    void OnInitDialog();
    // Makes the panel over all but the bottom 46 pixels and lays out the button bar.
    void CreateSubWnd();
    void DestroyWindow();
    // A button or a command (39180 undo, 39181 page up, 39182 page down).
    void OnCommand(int id);

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    CDlgSegmentWavePanel* Panel() const { return m_pPanel; }
    CVelmoraBTN* Button(int id) const;

    // Set by the segment page before the panel exists.
    int m_nSegmentType = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void InitButtons();

    CDlgSegmentWavePanel* m_pPanel = nullptr;
    bool m_bInitialised = false;
};
