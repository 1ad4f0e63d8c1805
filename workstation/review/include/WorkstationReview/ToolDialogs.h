// The tool-menu dialogs of the diagnosis page: assisted diagnosis (choose doctors from the
// hospital organisation tree), diagnosis review and the follow-up mark; and two helpers other
// kit dialogs use too.
#pragma once

#include <platform/ui/HostWindow.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTreeWidget>

#include <functional>
#include <vector>

namespace workstation {

// Closes a host window: the system close, then the 200 ms hide-and-blend animation.
void CloseHostWindowAnimated(platform::ui::HostBase& host);
// The size handling of several kit dialogs: once initialised, size type 2 (maximised) shows
// "btn_restore" and hides "btn_max", size type 0 (restored) the reverse.
void UpdateMaxRestoreButtons(platform::ui::HostBase& host, bool initialised, int sizeType);

class CInnerAssistDiagnosisDlg : public platform::ui::HostDialog {
public:
    // Fills the doctor tree (the hospital organisation); set by the program, none leaves it
    // empty.
    using TreeFiller = std::function<void(QTreeWidget* tree)>;
    static void SetTreeFiller(TreeFiller filler);
    // Openings in this run (every second one offers to cancel the assisted diagnosis).
    static int OpeningCount();

    explicit CInnerAssistDiagnosisDlg(QWidget* parent = nullptr);
    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;
    void OnSize(int sizeType) override;

    // The checked doctors: checked items without children, depth first.
    std::vector<QTreeWidgetItem*> CheckedDoctors() const;
    QTreeWidget* Tree() const;

private:
    void OnTreeItemClicked(QTreeWidgetItem* item);
    QPointer<QTreeWidget> tree_;
    bool initialised_ = false;
    bool handled_ = false;
};

class CDiagnosisReviewDlg : public platform::ui::HostDialog {
public:
    explicit CDiagnosisReviewDlg(QWidget* parent = nullptr);
    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;

private:
    bool initialised_ = false;
    bool handled_ = false;
};

class CFollowupMarkDlg : public platform::ui::HostDialog {
public:
    static constexpr int kCollapsedHeight = 176;
    static constexpr int kExpandedHeight = 500;

    explicit CFollowupMarkDlg(QWidget* parent = nullptr);
    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;

    QTableWidget* Permitted() const { return permitted_.data(); }
    QTableWidget* Executing() const { return executing_.data(); }
    bool Expanded() const { return expanded_; }

private:
    void ApplyHeight();
    void MoveRow(QTableWidget* from, int row, QTableWidget* to, int at);
    QPointer<QTableWidget> permitted_;
    QPointer<QTableWidget> executing_;
    QPointer<QAbstractButton> right_;
    QPointer<QAbstractButton> left_;
    QPointer<QLineEdit> predefined_;
    bool initialised_ = false;
    bool expanded_ = false;
};

}  // namespace workstation
