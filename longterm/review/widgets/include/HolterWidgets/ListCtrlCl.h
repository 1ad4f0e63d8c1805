// CListCtrlCl: the owner-drawn report list of the review's case list. Striped rows, a selection
// colour, a tick box at the start of every row, a lock icon in the second column, single cells
// painted red (mark cells), a configurable row height and cell font, and the gradient header
// CHeaderCtrlCl with per-column caption alignment. Presses on a row's tick box, lock icon or the
// rest of the row are posted as window messages to the list's message parent.
//
// The owner keeps the lock flags and the clicked flags in step with the rows itself (through
// GetLockFlag and GetLButtonClick); InsertItem only appends a tick record. Row numbers in the
// messages are absolute row indexes.
#pragma once

#include <GdiTypes.h>
#include <HolterWidgets/HolterWidgetsExport.h>

#include <QHeaderView>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace platform::ui {
class DeviceContext;
}

// Posted to the parent: a press on a row's tick box (wParam the new tick value, lParam the row).
inline constexpr uint32_t WM_LISTCTRL_CHECK_CLICK = 1194;
// Posted to the parent: a press on a row's lock icon (wParam 0, lParam the row).
inline constexpr uint32_t WM_LISTCTRL_LOCK_CLICK = 1177;
// Posted to the parent: a left press elsewhere on a row (wParam 0, lParam the row, or -1 below
// the last row that has a clicked flag).
inline constexpr uint32_t WM_LISTCTRL_ROW_CLICK = 1230;

// One tick record a row, in insertion order: the row index given at insertion and the tick value
// (0 unticked, 1 ticked, anything else an inactive box).
struct ITEM_CHECK {
    int item = 0;
    int check = 0;
};

// The colour of pixel row `row` (0 = the top) of a header gradient: each component starts at its
// start value and loses `step` a row, never going below 0.
HOLTERWIDGETS_EXPORT COLORREF HeaderGradientColour(int startRed, int startGreen, int startBlue, int step, int row);

// The header of CListCtrlCl: a gradient per column over a grey background, captions in a fixed
// 10-point face with per-column alignment ('0' left, '1' centred, '2' right, other centred), and
// a height of the platform's header height times a factor, truncated.
class HOLTERWIDGETS_EXPORT CHeaderCtrlCl : public QHeaderView {
    Q_OBJECT

public:
    explicit CHeaderCtrlCl(QWidget* parent = nullptr);
    ~CHeaderCtrlCl() override;

    QStringList& Texts() { return texts_; }
    QString& AlignmentCodes() { return alignment_; }
    void SetBKColor(int red, int green, int blue, int step);
    void SetHeightFactor(float factor);
    void SetFontHW(int height, int width);
    void SetTextColor(COLORREF colour);
    // The height of the last layout (0 before the first).
    int HeaderHeight() const { return headerHeight_; }
    // Platform height x factor, truncated.
    static int ScaledHeight(int platformHeight, float factor);
    // Paints the header onto `dc` over `width` x `height` pixels (what paintEvent shows).
    void PaintHeader(platform::ui::DeviceContext& dc, int width, int height) const;
    // The visible sections whose text is wider than the room the paint leaves it (the section,
    // 3 pixels less at an aligned edge), each as "<column> (<text width> > <room>)".
    QStringList CutSections() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList texts_;
    QString alignment_;
    int startRed_ = 242, startGreen_ = 247, startBlue_ = 254;
    int step_ = 2;
    float heightFactor_ = 1.5f;
    int fontHeight_ = 20, fontWidth_ = 0;
    mutable int headerHeight_ = 0;
    COLORREF textColour_ = 0;
};

class HOLTERWIDGETS_EXPORT CListCtrlCl : public QTableWidget {
    Q_OBJECT

public:
    // Where a press on a row lands.
    enum class PressZone { Outside, CheckBox, LockIcon, LockCellSide, Rest };

    explicit CListCtrlCl(QWidget* parent = nullptr);
    ~CListCtrlCl() override;

    // Appends the heading and one alignment code (format 0 '0', 2 '1', 1 '2', else '1'), then
    // inserts the column. Returns the column's index, -1 when it is out of range.
    int InsertColumn(int column, const QString& heading, int format, int width, int subItem = -1);
    // Replaces the header text of `column` and the column's heading. False when out of range.
    bool SetColumn(int column, const QString& heading);
    // Removes the header text of `column` and the column. False when out of range.
    bool DeleteColumn(int column);
    // Inserts a row (text in column 0) at `index` and appends the tick record {index, 0}.
    bool InsertItem(int index, const QString& text);
    // Sets the text of a cell; false when it is outside the list.
    bool SetItemText(int row, int column, const QString& text);
    QString GetItemText(int row, int column) const;
    // Deletes the row, the tick record at position `index` (later records keep their item
    // numbers) and bit `index` of the lock and clicked flags where it exists.
    bool DeleteItem(int index);
    bool DeleteAllItems();

    void AddMarkCell(int column, int row);
    // Removes the earliest-added mark of `row`, whatever its column.
    void DeleteMarkCell(int column, int row);
    void ClearMarkCell();
    // Red (0x0000FF) for a marked cell, else the text colour.
    COLORREF FindTextColor(int column, int row) const;

    std::vector<ITEM_CHECK>& GetItemSelFlag() { return checks_; }
    std::vector<bool>& GetLockFlag() { return lockFlags_; }
    std::vector<bool>& GetLButtonClick() { return clickedFlags_; }
    void ResetVectCheck();
    // Item number of the last record ticked 1; -1 when none.
    int GetItemFinalSelPosFlag() const;
    // The folder the lock bitmaps ("res/…") are read from, ending with a separator. Unset (or
    // empty), the icons come from the skin folder of the current theme.
    void SetLockBmpProfilePath(const QString& folder);
    void SetLock(bool) {}
    void SetHeaderBKColor(int red, int green, int blue, int step);
    void SetHeaderHeight(float factor);
    void SetHeaderFontHW(int height, int width);
    void SetHeaderTextColor(COLORREF colour);
    bool SetTextColor(COLORREF colour);
    void SetFontHW(int height, int width);
    void SetRowHeigt(int height);
    int RowHeight() const { return rowHeight_; }
    CHeaderCtrlCl& Header() { return *header_; }

    // The lock bitmap file name of a row by parity, lock and clicked flag (a missing bit is clear).
    QString LockBitmapName(int row) const;
    // Where a press at `pos` (viewport coordinates) on the visible row lands.
    PressZone ZoneAt(const QPoint& pos) const;
    // Paints row `row` onto `dc` in the rectangle `rowRect` (what the view shows for the row).
    void PaintRow(platform::ui::DeviceContext& dc, int row, const QRect& rowRect, bool selected) const;
    // The width of a cell's text in the cell font and the room the row painting leaves it there
    // (the column's width, less the check box in the first column).
    struct CellFit {
        int width = 0;
        int room = 0;
    };
    CellFit MeasureCell(int row, int column) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The absolute row under viewport height `y`; -1 when the list has no row height.
    int RowAt(int y) const;
    QRect CellRect(int row, int column) const;
    QRect LockIconRect(const QRect& lockCell) const;
    const QImage& LockBitmap(const QString& name) const;
    void Post(uint32_t message, uintptr_t wParam, intptr_t lParam);

    int fontHeight_ = 20;
    int fontWidth_ = 0;
    int rowHeight_ = 25;
    COLORREF textColour_ = 0;
    CHeaderCtrlCl* header_ = nullptr;
    std::vector<ITEM_CHECK> checks_;
    std::multimap<int, int> marks_;  // row -> column, in insertion order per row
    std::vector<bool> lockFlags_;
    std::vector<bool> clickedFlags_;
    mutable int lockBitmapWidth_ = 0;
    QString lockFolder_;  // empty: the skin folder
    mutable std::map<QString, QImage> lockBitmaps_;
    mutable std::set<QString> missingReported_;
};
