// CClassicStripListPage: the frame of the older module's list pages (events, saved segments):
// a type list (left) naming each type with its number, a strip list (right) of the chosen type's
// strips with start time, duration and heart rate, and the beat browser below at the chosen
// strip's start. The pages fill the lists from the data controller and answer the lists' context
// menus; the frame keeps the rows, the choice and the layout.
#pragma once

#include <VelmoraEcgLab/ClassicViewData.h>
#include <VelmoraEcgLab/VelmoraEcgLabExport.h>

#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class CDlgQrs;
class QListWidget;
class QTableWidget;

namespace classichost {

class VELMORAECGLAB_EXPORT CClassicStripListPage : public QWidget {
    Q_OBJECT

public:
    ~CClassicStripListPage() override;

    // Reads the controller anew: the type list keeps its type where the type is still listed.
    virtual void Reload() = 0;

    QListWidget* TypeList() const { return m_types; }
    QTableWidget* StripList() const { return m_strips; }
    CDlgQrs* Browser() const { return m_pQrs; }
    // The types in list order, with their numbers.
    const std::vector<std::pair<int, int>>& TypeRows() const { return m_typeRows; }
    int CurrentType() const;

    void OnTypeChosen(int row);
    void OnStripChosen(int row);

protected:
    struct SStrip {
        int begin = 0;
        int end = 0;
        int heartRate = 0;
    };

    explicit CClassicStripListPage(QWidget* parent);

    // The type list's rows, each with its text; the type chosen before stays chosen.
    void SetTypeRows(std::vector<std::pair<int, int>> rows, const std::function<QString(int type, int count)>& text);
    // The strip list's rows; the first is chosen and the browser moves to it.
    void SetStrips(const std::vector<SStrip>& strips);
    // The chosen rows of the strip list, ascending (the current row when none is selected).
    std::vector<int> ChosenRows() const;
    // The controller's results read anew for the browser.
    void ReloadBrowser();
    // The chosen type's strips (SetStrips).
    virtual void FillStrips() = 0;
    virtual void TypeMenu(const QPoint& global) = 0;
    virtual void StripMenu(const QPoint& global) = 0;

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    CClassicViewData m_data;
    int m_nRate = 256;

private:
    void LayoutChildren();

    QListWidget* m_types = nullptr;
    QTableWidget* m_strips = nullptr;
    CDlgQrs* m_pQrs = nullptr;
    std::vector<std::pair<int, int>> m_typeRows;
    std::vector<SStrip> m_shownStrips;
};

}  // namespace classichost
