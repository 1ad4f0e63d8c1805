// CSummaryAovDlg: the page of the summary module: a row of four page buttons above a sub-page
// area. 48501 shows the summary tables page, 48502, 48503 and 48504 the hourly statistics page in
// its modes 0, 1 and 2. A sub-page is made the first time its button is pressed and afterwards
// only hidden and shown; the pressed button shows the selected look.
#pragma once

#include <HolterSummary/HolterSummaryExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QRect>

#include <array>

class CVelmoraBTN;
class CSummaryMainDlg;
class CStatisticDlg;

inline constexpr unsigned IDD_SUMMARY_AOV_DLG = 47501;
inline constexpr int IDC_SUMMARY_PAGE1 = 48501;
inline constexpr int IDC_SUMMARY_PAGE2 = 48502;
inline constexpr int IDC_SUMMARY_PAGE3 = 48503;
inline constexpr int IDC_SUMMARY_PAGE4 = 48504;
inline constexpr int IDC_SUMMARY_AREA = 48505;
inline constexpr int IDC_SUMMARY_FRAME = 48507;

class HOLTERVIEW_EXPORT CSummaryAovDlg : public CVelmoraBaseWnd {
    Q_OBJECT

public:
    explicit CSummaryAovDlg(QWidget* parent = nullptr);
    ~CSummaryAovDlg() override;

    void OnInitDialog();
    // Shows sub-page `page` (1 to 4); nothing when it is already shown.
    void OnBnClickedPage(int page);
    // Destroys the sub-pages, 1 to 4, then the page itself.
    void DestroyWindow();

    int CurrentPage() const { return m_nCurPage; }
    // Sub-page 1..4 or null when not made yet.
    QWidget* SubPage(int page) const;
    CVelmoraBTN* PageButton(int page) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowSubPage(int page, const QRect& area);
    void HideSubPage(int page);
    void Layout(int cx, int cy);

    CSummaryMainDlg* m_pMainDlg = nullptr;
    std::array<CStatisticDlg*, 3> m_pStatisticDlg{};
    int m_nCurPage = -1;
    bool m_bInit = false;
    // The size and the control rectangles of the page as laid out: every resize scales from
    // these, so repeated resizes never move the button row further.
    int m_nHeight = 0;
    int m_nWidth = 0;
    std::array<QRect, 6> m_originalRects{};
    std::array<CVelmoraBTN*, 4> m_buttons{};
};
