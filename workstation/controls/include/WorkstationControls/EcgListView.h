// The case list view ("ecglistview") and its adapter: one page of case rows (ECGCheckListEx) in
// columns chosen by column code, a check box per row, sorting by a column header and the kit's
// list events.
//
// The owner feeds the adapter (the view's own, Adapter()): the case rows and their diagnosis
// texts (one block of the owner's, in list order), the item count, the page size and index and
// the column codes. Sorting reorders the owner's rows in place, each diagnosis text with its row.
//
// Events fired on the view: 13001 selection changed (the kit's), 13004 right click (index, screen
// point; the item is selected first), 13003 double click (index, fired on the adapter's owner
// view, none without one).
#pragma once

#include <EcgCheckList.h>

#include <platform/ui/Layout.h>

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>

#include <vector>

namespace workstation {

// One diagnosis text per case row, UTF-16, zero-terminated when shorter than the array.
inline constexpr int kDiagnosisTextUnits = 3072;
using DiagnosisText = char16_t[kDiagnosisTextUnits];

// Column codes of the case list.
namespace ListColumn {
inline constexpr int PrintStatus = 101;
inline constexpr int PatientName = 102;
inline constexpr int Sex = 103;
inline constexpr int Age = 104;
inline constexpr int CheckType = 105;
inline constexpr int DeviceId = 106;
inline constexpr int CollectTime = 107;
inline constexpr int ReportTime = 108;
inline constexpr int UploadTime = 109;
inline constexpr int MedicalRecordNo = 110;
inline constexpr int PatientNo = 111;
inline constexpr int AdviceDoctor = 112;
inline constexpr int AdviceDept = 113;
inline constexpr int HospitalizedNo = 114;
inline constexpr int OutpatientNo = 115;
inline constexpr int BedNo = 116;
inline constexpr int ReportDoctor = 117;
inline constexpr int Diagnosis = 118;
inline constexpr int AdviceDept2 = 119;
inline constexpr int RowNumber = 120;
inline constexpr int AdviceDept3 = 121;
}  // namespace ListColumn

inline constexpr int kListCellMaxChars = 127;

class EcgListAdapterFix : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit EcgListAdapterFix(QObject* parent = nullptr);
    ~EcgListAdapterFix() override;

    // The owner's data block: `rows` and `diagnoses` hold at least the item count entries each
    // (diagnoses may be null: the diagnosis column is then empty). Not owned.
    void SetRows(ECGCheckListEx* rows, DiagnosisText* diagnoses);
    void SetItemCount(int count);
    // Rows per page; the check states follow it (one per row of the page, new ones unchecked).
    void SetPageSize(int size);
    void SetPageIndex(int index);
    void SetColumnCodes(std::vector<int> codes);
    void SetOwnerView(QWidget* view) { ownerView_ = view; }

    int ItemCount() const { return itemCount_; }
    int PageSize() const { return pageSize_; }
    int PageIndex() const { return pageIndex_; }
    const std::vector<int>& ColumnCodes() const { return codes_; }
    QWidget* OwnerView() const { return ownerView_; }
    int SelectedItem() const { return selected_; }
    int RightClickedItem() const { return rightClicked_; }
    void SetSelectedItem(int item) { selected_ = item; }
    void SetRightClickedItem(int item) { rightClicked_ = item; }

    bool IsRowChecked(int row) const;
    void SetRowChecked(int row, bool checked);

    // The text of column code `code` for page row `row` (at most 127 characters).
    QString CellText(int row, int code) const;
    // "col%d" with the column index.
    static QString ColumnName(int column);

    // Sorts by column `column`: its flag goes 0/2 -> 1 (descending) and 1 -> 2 (ascending), the
    // other columns' flags become 0. Nothing happens without items. Always reports success.
    bool SortColumn(int column);
    const std::vector<int>& SortFlags() const { return flags_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int selected_ = -1;
    int itemCount_ = 0;
    int pageSize_ = 0;
    int pageIndex_ = 0;
    int rightClicked_ = -1;
    ECGCheckListEx* rows_ = nullptr;
    DiagnosisText* diagnoses_ = nullptr;
    QPointer<QWidget> ownerView_;
    std::vector<int> codes_;
    std::vector<int> checkStates_;
    std::vector<int> flags_;
};

class SEcgListView : public QTableView, public platform::ui::KitControl {
    Q_OBJECT

public:
    explicit SEcgListView(QWidget* parent = nullptr);
    ~SEcgListView() override;

    EcgListAdapterFix* Adapter() const { return adapter_; }
    bool SetAttribute(const QString& name, const QString& value) override;
    int SelectedRow() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    EcgListAdapterFix* adapter_;
};

}  // namespace workstation
