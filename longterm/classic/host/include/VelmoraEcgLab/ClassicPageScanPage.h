// CClassicPageScanPage: the page scan of the older review module (module 4 of the module window
// while the module's window is up). One lead of the recording in rows of 30 s, twelve rows a
// page, paged by its previous and next buttons and led by its lead box; above each row the bars
// of the events the data controller's page scan finds there (GetPageScanEvent: atrial
// fibrillation, ST episodes of the shown lead, tachycardia, bradycardia and AV block), each
// named. A row's context menu deletes the event under the pressed place (DeleteEvent by records
// through the controller; the case is marked changed). Edits pass the case's edit gate.
#pragma once

#include <VelmoraEcgLab/VelmoraEcgLabExport.h>

#include <VelmoraDrawWave/ClassicRecords.h>

#include <HolterRecording/WaveData.h>

#include <QWidget>

#include <vector>

class QComboBox;
class QPushButton;

namespace classichost {

inline constexpr unsigned ID_CLASSIC_PAGE_SCAN_DELETE = 42503;

class VELMORAECGLAB_EXPORT CClassicPageScanPage final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRows = 12;
    static constexpr int kRowSeconds = 30;

    // An event bar of a row: the samples it covers there and the event.
    struct SBar {
        int from = 0;
        int to = 0;
        classic::SEvent event;
    };

    explicit CClassicPageScanPage(QWidget* parent = nullptr);
    ~CClassicPageScanPage() override;

    // Reads the page's rows and bars anew.
    void Reload();

    int Page() const { return m_nPage; }
    int PageCount() const;
    // The page that shows sample `position`.
    int PageOf(int position) const;
    int Lead() const { return m_nLead; }
    // The first sample of row `row` of the page.
    int RowStart(int row) const;
    const std::vector<SBar>& Bars(int row) const { return m_bars[static_cast<size_t>(row)]; }
    QPushButton* PreviousButton() const { return m_previous; }
    QPushButton* NextButton() const { return m_next; }
    QComboBox* LeadBox() const { return m_leadBox; }
    // The widget point of sample `position` on the page (its row's middle), (-1, -1) off the page.
    QPoint PointOf(int position) const;

    void OnPrevious();
    void OnNext();
    void OnLeadChosen(int lead);
    // A command of a row's menu on the event at sample `position`.
    void OnPositionCommand(int position, unsigned id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect RowRect(int row) const;
    // The sample under a widget point, kNoPosition outside the rows.
    static constexpr int kNoPosition = -1;
    [[nodiscard]] int PositionAt(const QPoint& point) const;
    int64_t Frames() const;

    QComboBox* m_leadBox = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    int m_nPage = 0;
    int m_nLead = 0;
    int m_nRate = 256;
    std::vector<SWaveData> m_rows;
    std::vector<std::vector<SBar>> m_bars;
};

}  // namespace classichost
