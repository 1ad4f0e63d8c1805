// CDlgTemplateClassify: the classification strip at the bottom of the template detail dialog.
// The sub-classes of one template type as a row of 28 cells (class k in cell k), each with its
// beat count and the wave of its first beat. A click in a cell's wave area makes it the current
// class (whose beats the dialog shows), a click in its label band the reference class (which
// receives moved beats); dragging one class onto another cell merges it there in the engine at
// once. Its menu marks the current class's beats for deletion or for a new type, into the
// dialog's one mark store.
//
// Every class move and every mark passes the review's edit gate; on a case opened for viewing
// only a drag moves nothing and the right button shows no menu.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>
#include <HolterTemplates/TileMarks.h>

#include <CaseRecords.h>
#include <HolterBase/Kinds.h>
#include <HolterWidgets/DrawOneWaveEx.h>
#include <HolterWidgets/VelmoraBaseWnd.h>
#include <platform/ui/Menu.h>

#include <QPoint>

#include <map>
#include <vector>

class QScrollBar;
class CTileWaveDlg;

inline constexpr unsigned IDD_TEMPLATE_CLASSIFY = 18520;

namespace holter_templates {

inline constexpr int kClassColumns = 28;
inline constexpr int kClassCaptionWidth = 50;
inline constexpr int kClassLabelBand = 20;

// What the strip tells its dialog after a release over a cell.
class HOLTERVIEW_EXPORT IClassStripOwner {
public:
    virtual ~IClassStripOwner();
    // The current and the reference class after the release.
    virtual void OnStripClasses(int currentClass, int referenceClass) = 0;
};

// The type menu of the detail dialog and of the strip: the eighteen built-in types (35001 + t),
// the custom templates (20750 + key) and, with the edit right, the deletion marks 39068 and
// 39069.
HOLTERVIEW_EXPORT std::vector<platform::ui::MenuItem> TemplateTypeMenu(bool withDeletions);

}  // namespace holter_templates

class HOLTERVIEW_EXPORT CDlgTemplateClassify : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CDlgTemplateClassify(QWidget* parent = nullptr);
    ~CDlgTemplateClassify() override;

    bool Create(unsigned templateId, QWidget* parent);
    void OnInitDialog();

    // ---- the dialog's calls ----
    // Reads the class map of the template type from the engine.
    void ReloadClasses();
    void GetCurrentClassBeats(std::vector<int>& out) const;
    // Sends the current class's beats to the parent (WM_HOLTER_CLASS_BEATS, mode 1).
    void NotifyCurrentClass();
    // Moves beats of the current class to the reference class in the engine.
    void MoveBeatsToReference(const std::vector<int>& rPositions);
    // Follows a move the tile view's template match made in the engine.
    void MirrorBeatMove(int source, int target, const std::vector<int>& rPositions);
    // -1: every class.
    void LoadClassWaves(int classNumber);
    void SetEngine(holter_templates::ITemplateEditEngine* engine) { m_pEngine = engine; }
    void SetMarkStore(holter_templates::CTileMarks* marks) { m_pMarks = marks; }
    void SetOwner(holter_templates::IClassStripOwner* owner, CTileWaveDlg* tiles)
    {
        m_pOwner = owner;
        m_pTiles = tiles;
    }

    // ---- pointer and commands (also for tests) ----
    void PressAt(QPoint point);
    void ReleaseAt(QPoint point);
    void OnCommand(unsigned id);
    void OnContextMenu(QPoint clientPoint);
    void ScrollTo(int position);

    // ---- what the strip holds ----
    const std::map<int, std::vector<int>>& Classes() const { return m_mapClasses; }
    int CurrentClass() const { return m_nCurrentClass; }
    int ReferenceClass() const { return m_nReferenceClass; }
    int TotalCells() const { return m_nTotalCells; }
    int FirstCell() const { return m_nFirstCell; }
    int ColumnWidth() const { return m_nColumnWidth; }
    const std::map<int, SWaveData>& ClassWaves() const { return m_mapWaves; }
    QScrollBar* ScrollBar() const { return m_pScroll; }
    // The centre of a cell's wave area or label band on the shown row; for tests and pointers.
    QPoint CellPoint(int cell, bool labelBand) const;

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // Written by the dialog before Create.
    ETemplateType m_nTemplateType = static_cast<ETemplateType>(0);
    EWaveType m_nWaveLead = static_cast<EWaveType>(7);
    EWaveType m_nCaptionLead = static_cast<EWaveType>(7);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The cell under a point; -1 outside the cells.
    int CellAt(QPoint point) const;
    void HitTest(QPoint point, bool press);
    void LocalMerge(int target, int source);
    void SetupGrid();
    void UpdateScale();
    void SendMarks();
    int WindowMs() const;
    QRect ClientArea() const;
    holter_templates::ITemplateEditEngine& Engine() const;

    std::map<int, std::vector<int>> m_mapClasses;
    std::map<int, SWaveData> m_mapWaves;
    std::vector<int> m_vecReported;
    int m_nCurrentClass = 0;
    int m_nReferenceClass = 0;
    int m_nDragSource = -1;
    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nFirstCell = 0;
    int m_nTotalCells = 0;
    int m_nRowHeight = 0;
    int m_nColumnWidth = 0;
    bool m_bButtonDown = false;
    SWaveInfo m_waveInfo;
    CDrawOneWaveEx m_painter;
    QScrollBar* m_pScroll = nullptr;
    holter_templates::CTileMarks m_ownMarks;
    holter_templates::CTileMarks* m_pMarks = &m_ownMarks;
    holter_templates::ITemplateEditEngine* m_pEngine = nullptr;
    holter_templates::IClassStripOwner* m_pOwner = nullptr;
    CTileWaveDlg* m_pTiles = nullptr;
};
