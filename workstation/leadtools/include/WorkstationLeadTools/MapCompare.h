// Map comparison ("图谱对比"): up to four stored ECGs of a patient side by side, each as a full
// lead layout under one speed, gain and grid, each column scrolling on its own from the record's
// start, with a text line per ECG (patient, diagnosis, description). Up to 20 maps are listed
// (the data menu), at most four shown.
#pragma once

#include <WorkstationLeadTools/NaviDrawWave.h>

#include <platform/ui/HostWindow.h>

#include <QPointer>
#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;

namespace workstation {

inline constexpr int kCompareMaps = 20;
inline constexpr int kCompareShown = 4;
inline constexpr int kCompareFirstChildId = 5071;
inline constexpr int kCompareFirstDataId = 5076;
inline constexpr const char* kCompareMapAreaClass = "CompareMapWaveArea";

// One listed map.
struct SCompareEntry {
    std::filesystem::path Path;
    std::u16string Name;
    int Selected = 0;
    int Index = kCompareMaps;  // list position; 20 for a free entry
};

// Adds a map to the list: selected while fewer than four are listed, unselected from four to 19,
// not at all at 20. False when it was not added.
bool AddCompareEntry(std::array<SCompareEntry, kCompareMaps>& entries, int& count, const std::filesystem::path& path,
                     const std::u16string& name);
// Toggles entry e: a selected one is deselected; an unselected one is selected, after the
// selected entry with the lowest number was deselected when four were selected already.
void ToggleCompareEntry(std::array<SCompareEntry, kCompareMaps>& entries, int e);
// Column i of n over `width` pixels: [i * (width / n), (i + 1) * (width / n)); empty for n < 1.
std::pair<int, int> CompareColumn(int width, int n, int i);
// The text line of a record: "姓名:%s %s  性别:%s  年龄:%d  诊断:%s  描述:%s\r\n" (age in years).
QString CompareTextLine(const CItCaseRecord& record);

// One column: a strip with a hidden scroll bar, dragged to scroll.
class CCompareMapWaveWnd : public CNaviStripWindow {
public:
    explicit CCompareMapWaveWnd(QWidget* parent = nullptr);
    void ShowRecord(float speed, float gain, CItCaseRecord* record, int gridType, int chestHalving);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceWave();
};

// The wave area: the four columns.
class CCompareMapWnd : public QWidget {
public:
    explicit CCompareMapWnd(QWidget* parent = nullptr);
    // Lays out the records (null: an empty column) in n columns and shows them.
    void LayoutRecords(float speed, CItCaseRecord* const* records, int n, float gain, int gridType, int chestHalving);
    CCompareMapWaveWnd* Column(int i) const;
    int Shown() const { return shown_; }

private:
    std::array<QPointer<CCompareMapWaveWnd>, kCompareShown> children_{};
    std::array<CItCaseRecord*, kCompareShown> records_{};
    int shown_ = 0;
};

class CCompareMapDlg : public platform::ui::HostDialog {
public:
    // The page's record (not owned), the map of the current tab and its name (entry 0, selected).
    CCompareMapDlg(CItCaseRecord* current, const std::filesystem::path& path, const std::u16string& name,
                   QWidget* parent = nullptr);
    ~CCompareMapDlg() override;

    void OnInitDialog() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;
    void OnMenuCommand(int id);

    // Loads the selected maps (at most four, in list order), lays them out, rebuilds the texts.
    void Refresh();

    std::array<SCompareEntry, kCompareMaps> Entries{};
    int MapCount = 0;
    float Speed = 25.0f;
    float Gain = 10.0f;
    int GridType = 1;
    int ChestHalving = 0;
    int SpeedItem = 457, GainItem = 462, GridItem = 502;
    CCompareMapWnd* WaveArea() const { return area_.data(); }
    // The records of the shown columns (null for a map that could not be loaded).
    std::array<CItCaseRecord*, kCompareShown> ShownRecords() const;
    int ShownCount() const { return shown_; }
    // How the stored-map selection and the calipers are run; replaced by tests.
    std::function<bool(std::filesystem::path& path, std::u16string& acquired)> PickMap;
    std::function<void()> OpenCalipers;

private:
    void Popup(const QString& menu, const QString& anchor, const std::vector<int>& disabled, int marked, bool chest);
    void PopupData();

    CItCaseRecord* current_ = nullptr;
    std::array<std::unique_ptr<CItCaseRecord>, kCompareShown> records_;
    std::array<bool, kCompareShown> loaded_{};
    int shown_ = 0;
    QPointer<CCompareMapWnd> area_;
    QPointer<QLabel> text_, title_;
};

}  // namespace workstation
