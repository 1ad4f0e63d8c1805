// Two small controls of the ABP review.
//
// CAbpListCtrl: a report list that paints chosen rows on their own background colour and, when
// it is owner-drawn, chosen cells in their own text colour. The owner stores the colours in the
// two maps and asks for the rows to be painted again (RedrawItems); a colour stored without that
// shows the next time the row is painted for any reason. The control never removes entries.
//
// CAbpWaveModHrDlg (template 51510, "修改心率"): the modal dialog in which a new heart rate of one
// reading is typed. The caller sets m_hr, runs DoModal and reads m_hr on IDOK. OK accepts only a
// text of digits whose value lies in 15..350; anything else shows "有效范围为15至350" and the
// dialog stays open with the entry unchanged.
#pragma once

#include <VelmoraAbpMajor/VelmoraAbpMajorExport.h>

#include <HolterWidgets/VelmoraBaseWnd.h>

#include <GdiTypes.h>

#include <QTableWidget>

#include <cstdint>
#include <unordered_map>

class QLineEdit;

inline constexpr unsigned IDD_ABP_MOD_HR = 51510;
inline constexpr int IDC_ABP_MOD_HR_EDIT = 52680;
inline constexpr int kAbpHrMin = 15;
inline constexpr int kAbpHrMax = 350;

class VELMORAABPMAJOR_EXPORT CAbpListCtrl : public QTableWidget {
    Q_OBJECT

public:
    explicit CAbpListCtrl(QWidget* parent = nullptr);
    ~CAbpListCtrl() override;

    // The key of a cell in m_mapCellTextColor: the column in the low 16 bits, the row above.
    static uint32_t CellKey(int row, int column)
    {
        return (static_cast<uint32_t>(row) << 16) | (static_cast<uint32_t>(column) & 0xFFFFu);
    }

    // Owner-drawn mode: cells are painted by DrawItem (white or highlighted fill, stored text
    // colours); otherwise the list paints its rows itself with the stored row backgrounds.
    void SetOwnerDraw(bool ownerDraw);
    bool IsOwnerDraw() const { return m_ownerDraw; }
    // Paints rows first..last again (LVM_REDRAWITEMS).
    void RedrawItems(int first, int last);

    // Report-list operations over the table.
    int InsertColumn(int column, const QString& heading, int width);
    int InsertItem(int row, const QString& text);
    bool SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    void DeleteAllItems();
    void DeleteAllColumns();


    std::unordered_map<uint32_t, COLORREF> m_mapRowBkColor;
    std::unordered_map<uint32_t, COLORREF> m_mapCellTextColor;

private:
    class Delegate;
    friend class Delegate;
    bool m_ownerDraw = false;
};

class VELMORAABPMAJOR_EXPORT CAbpWaveModHrDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    CAbpWaveModHrDlg();
    ~CAbpWaveModHrDlg() override;

    QLineEdit* Entry() const;
    int m_hr = 0;

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;
    // Accepts the entry (digits only, 15 to 350) and ends with IDOK, or shows the range message.
    void OnOK() override;
};
