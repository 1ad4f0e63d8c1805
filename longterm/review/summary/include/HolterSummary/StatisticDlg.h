// CStatisticDlg: the hourly statistics page of the summary module. One row per clock hour of the
// analysed period, read from the engine's hourly records, in one of three modes: 0 beat counts
// and heart rates, 1 the class-V beats and the ventricular event types, 2 the class-S beats and
// the supraventricular event types. A double click on a cell shows its position and value in a
// small editor that accepts digits only; the page stores nothing back.
#pragma once

#include <HolterSummary/HolterSummaryExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

class QLabel;
class QLineEdit;
class QTableWidget;

inline constexpr unsigned IDD_STATISTIC_DLG = 47503;
inline constexpr int IDC_STATISTIC_CELLPOS = 48673;
inline constexpr int IDC_STATISTIC_LIST = 48674;
inline constexpr int IDC_STATISTIC_TITLE = 48675;
inline constexpr int IDC_STATISTIC_CELL = 48676;
inline constexpr int IDC_STATISTIC_BUTTON = 48678;
// Rebuilds the table (no part of the module sends it).
inline constexpr uint32_t WM_STATISTIC_REFRESH = 1188;
// The cell editor's complaint about a character other than a digit, and its caption.
inline constexpr unsigned IDS_STATISTIC_DIGITS_ONLY = 47520;
inline constexpr unsigned IDS_STATISTIC_DIGITS_CAPTION = 47521;

class HOLTERVIEW_EXPORT CStatisticDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CStatisticDlg(QWidget* parent = nullptr);
    ~CStatisticDlg() override;

    // 0, 1 or 2; set before OnInitDialog.
    void SetMode(int mode) { m_nMode = mode; }
    int GetMode() const { return m_nMode; }

    void OnInitDialog();
    // Columns of the mode; then one row per hourly record.
    void ShowHourTable();

    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override;

    // Double click at `pos` (viewport coordinates of the list) in column `column`.
    void OnDblclkList(const QPoint& pos, int column);
    void OnEnChangeCell();

    QTableWidget* List() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitList();
    void SetTitle();
    void InsertColumns();
    void LayoutControls();

    bool m_bInit = false;
    int m_nHeight = 0;
    int m_nWidth = 0;
    int m_nMode = 0;
    QTableWidget* m_list = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_cellPos = nullptr;
    QLineEdit* m_cell = nullptr;
};
