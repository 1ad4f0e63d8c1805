// Choosing stored examinations for the map tools: the stored-map selection ("选择图谱") that
// returns the record file of a picked examination, and the association dialogs that give a
// map's record the patient of another examination ("关联图谱": existing reports, existing
// patients, a new patient).
//
// The two list dialogs and the selection share one query: request kind 13, 50 rows a page, the
// newest advice first, every examination item and state, over a time range. An examination is
// used only after it was fetched in full (kind 34), is not refused (state 2 while online) and is
// not locked by another workstation (kind 41).
#pragma once

#include <CaseQuery.h>
#include <WorkstationCases/ItCaseRecord.h>
#include <WorkstationControls/ListPageBar.h>

#include <platform/ui/HostWindow.h>

#include <QDate>
#include <QPointer>
#include <QString>
#include <QTableWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace workstation {

inline constexpr int kMapQueryPageSize = 50;
// Pages of a query total (rounded up; none for a total below 1).
int MapQueryPages(int total);
// The query of the map pickers: `begin` 00:00:00 to `end` 23:59:59, page `page`, 50 rows, order
// "AdviceTime" "DESC", every item and state. Nothing else is set.
void MakeMapQuery(tagQueryConditon& condition, const QDate& begin, const QDate& end, int page);
// The sex cell: "未知", "男", "女" for 0, 1, 2 (translated); empty otherwise.
QString SexText(int sex);
// Asks for the examination in full (kind 34) and whether it may be used: refused in state 2
// while online, or when locked by another workstation (kind 41 with the logged-in user). True
// when usable; the fetched records are filled.
bool FetchUsableExamination(const std::u16string& appId, ECGCheckListEx& row, tagECGPatient& patient,
                            tagDeviceSet& deviceSet);

// A dialog that lists one page of examinations (list, page bar) and acts on a double-clicked row.
class CMapCaseListDlg : public platform::ui::HostDialog {
public:
    CMapCaseListDlg(const QString& layout, const QString& listName, QWidget* parent);
    ~CMapCaseListDlg() override;

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;

    // Runs the query for the page bar's current page; false when the request failed (the list is
    // left as it was).
    bool RunQuery();
    // Empties the list.
    void ClearList();
    // Acts on row `row` of the list (a double click).
    virtual void ChooseRow(int row) = 0;

    int RowCount() const { return rows_; }
    int TotalRows() const { return total_; }
    const ECGCheckListEx& Row(int i) const { return checkLists_[size_t(i)]; }
    QTableWidget* List() const { return list_.data(); }
    SListPageBar* PageBar() const { return pageBar_.data(); }
    // The condition of the last query (for tests and the log).
    const tagQueryConditon& LastQuery() const { return lastQuery_; }

protected:
    // The query's time range.
    virtual void QueryRange(QDate& begin, QDate& end) const = 0;
    // The column titles and widths, and the texts of row i.
    virtual std::vector<std::pair<QString, int>> Columns() const = 0;
    virtual QStringList RowTexts(int i) const;
    // Named closing buttons (EndDialog with 1 and the hide animation).
    virtual bool IsCloseButton(const QString& name) const = 0;
    void CloseAnimated();

private:
    QString listName_;
    QPointer<QTableWidget> list_;
    QPointer<SListPageBar> pageBar_;
    int rows_ = 0, total_ = 0;
    std::vector<ECGCheckListEx> checkLists_;
    std::vector<tagECGPatient> patients_;
    std::vector<tagDeviceSet> deviceSets_;
    std::vector<tagECGResult> results_;
    tagQueryConditon lastQuery_{};
};

// "选择图谱": picks a stored examination and returns its record file and acquisition time.
class CSelectMapDlg : public CMapCaseListDlg {
public:
    explicit CSelectMapDlg(int value = 0, QWidget* parent = nullptr);
    bool OnEvent(const platform::ui::KitEvent& event) override;
    void ChooseRow(int row) override;
    // The chosen record file and acquisition text; an empty path means nothing was chosen.
    void GetSelection(std::filesystem::path& path, std::u16string& acquired) const;
    int CallerValue() const { return value_; }

protected:
    void QueryRange(QDate& begin, QDate& end) const override;
    std::vector<std::pair<QString, int>> Columns() const override;
    QStringList RowTexts(int i) const override;
    bool IsCloseButton(const QString& name) const override;

private:
    int value_ = 0;
    std::filesystem::path path_;
    std::u16string acquired_;
};

// The list dialogs of the association: a double-clicked examination gives the map's record its
// patient block, after the physician confirmed it, and the record file is written again.
class CAssociateListDlg : public CMapCaseListDlg {
public:
    CAssociateListDlg(CItCaseRecord& record, const QString& layout, const QString& listName, QWidget* parent);
    void OnInitDialog() override;
    void ChooseRow(int row) override;
    // Whether the last ChooseRow associated the map.
    bool Associated() const { return associated_; }

private:
    CItCaseRecord& record_;
    bool associated_ = false;
};

// "现有病人": every examination from 1900-01-01 to today.
class CAssociateExistingPatientsDlg : public CAssociateListDlg {
public:
    explicit CAssociateExistingPatientsDlg(CItCaseRecord& record, QWidget* parent = nullptr);

protected:
    void QueryRange(QDate& begin, QDate& end) const override;
    std::vector<std::pair<QString, int>> Columns() const override;
    QStringList RowTexts(int i) const override;
    bool IsCloseButton(const QString& name) const override;
};

// "现有报告列表": the examinations between the two pickers' dates.
class CAssociateExistingReportsDlg : public CAssociateListDlg {
public:
    explicit CAssociateExistingReportsDlg(CItCaseRecord& record, QWidget* parent = nullptr);
    bool OnEvent(const platform::ui::KitEvent& event) override;

protected:
    void QueryRange(QDate& begin, QDate& end) const override;
    std::vector<std::pair<QString, int>> Columns() const override;
    QStringList RowTexts(int i) const override;
    bool IsCloseButton(const QString& name) const override;
};

// "新病人": the form is shown; every button closes it and nothing is stored.
class CAssociateNewPatientDlg : public platform::ui::HostDialog {
public:
    explicit CAssociateNewPatientDlg(QWidget* parent = nullptr);
    bool OnEvent(const platform::ui::KitEvent& event) override;
};

// "关联图谱": the chooser of the three ways.
class CAssociateMapDlg : public platform::ui::HostDialog {
public:
    explicit CAssociateMapDlg(CItCaseRecord& record, QWidget* parent = nullptr);
    bool OnEvent(const platform::ui::KitEvent& event) override;
    // How a way is run (modal over the chooser); replaced by tests.
    std::function<void(platform::ui::HostDialog& dialog)> RunWay;

private:
    CItCaseRecord& record_;
};

}  // namespace workstation
