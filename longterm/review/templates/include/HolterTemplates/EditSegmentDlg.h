// CEditSegmentDlg: the middle band of the beat-type RR histogram page. It holds the beat tile
// panel (four columns, two rows, eight beats a page) and under it a toolbar that selects tiles
// by row, column, page or all, relabels the selected beats to N, V, S, X or a type chosen in its
// combo box, sets a brush type that relabels every beat clicked afterwards, and pages. Every
// change goes through the tile panel, which calls the analysis engine.
#pragma once

#include <HolterTemplates/HolterTemplatesExport.h>

#include <HolterPageParts/TileMessages.h>

#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QString>

class CSegmentSubPanelDlg;
class CVelmoraBTN;
class CVelmoraListWnd;
class QComboBox;

inline constexpr unsigned IDD_EDIT_SEGMENT = 18542;
inline constexpr int IDC_SEG_SELECT_ROW = 19054;
inline constexpr int IDC_SEG_SELECT_COLUMN = 19055;
inline constexpr int IDC_SEG_SELECT_PAGE = 19056;
inline constexpr int IDC_SEG_SELECT_ALL = 19057;
inline constexpr int IDC_SEG_TYPE_N = 19058;
inline constexpr int IDC_SEG_TYPE_V = 19059;
inline constexpr int IDC_SEG_TYPE_S = 19060;
inline constexpr int IDC_SEG_TYPE_X = 19061;
inline constexpr int IDC_SEG_BRUSH_STATE = 19062;
inline constexpr int IDC_SEG_TYPE_COMBO = 19063;
inline constexpr int IDC_SEG_PAGE_UP = 19064;
inline constexpr int IDC_SEG_PAGE_DOWN = 19065;
inline constexpr int IDC_SEG_COMBO = 19066;
inline constexpr int IDC_SEG_BRUSH = 19067;

class HOLTERVIEW_EXPORT CEditSegmentDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CEditSegmentDlg(QWidget* parent = nullptr);
    ~CEditSegmentDlg() override;

    // Makes the dialog a child of `parent` and runs OnInitDialog.
    bool Create(unsigned templateId, QWidget* parent);
    // Brush list, buttons, combo box, then the tile panel (4 x 2, display mode 1) over the client
    // area and its tiles.
    void OnInitDialog();

    // A toolbar command (19054..19065, 19067).
    void OnCommand(int id);
    // The combo box chose row `row`.
    void OnComboChanged(int row);
    // A brush type picked in the list (-1 none), with its text.
    void OnBrushChoice(int type, const QString& text);

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    CSegmentSubPanelDlg* Panel() const { return m_pPanel; }
    CVelmoraListWnd* BrushList() const { return m_pBrushList; }
    CVelmoraBTN* Button(int id) const;
    QComboBox* Combo() const { return m_pCombo; }
    int BrushType() const { return m_nBrushType; }
    int ComboType() const { return m_nComboType; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Layout();
    void InitButtons();
    void BrushOff();
    void Relabel(int type);
    void OpenBrushList();
    void SelectRow();
    void SelectColumn();
    void ShowComboType();

    CSegmentSubPanelDlg* m_pPanel = nullptr;
    CVelmoraListWnd* m_pBrushList = nullptr;
    QComboBox* m_pCombo = nullptr;
    int m_nBrushType = -1;
    int m_nComboType = 4;
    bool m_bInitialised = false;
    bool m_bBrushListMade = false;
};
