// The owner-drawn report list and its gradient header.
#include <HolterWidgets/ListCtrlCl.h>

#include <HolterWidgets/VelmoraBmpManage.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtDebug>

#include <algorithm>

using platform::ui::DeviceContext;
using platform::ui::LogFont;

namespace {

// Header and cells both use this face, when measured as well as when painted, so CutSections and
// MeasureCell report widths that match what is drawn.
const QString kFace = holterwidgets::ReviewFace();
// COLORREF keeps red in the low byte and blue in the high one, so 0xFF9933 is red 0x33, green
// 0x99, blue 0xFF: a blue, not an orange.
constexpr COLORREF kSelectedRow = 0xFF9933;
constexpr COLORREF kOddRow = 0xF9F6EE;
constexpr COLORREF kEvenRow = 0xFFFFFF;
constexpr COLORREF kMarked = 0x0000FF;
constexpr COLORREF kHeaderBackground = 0xD8E9EC;
// Column 0's label starts this far in; the tick box reaches 5 pixels into it, so its text starts
// further right to stay clear of the box.
constexpr int kCheckIndent = 20;
// Added to kCheckIndent: with column 0 at x = 0 the box spans 5 to 24, the label starts at 20 and
// the text at 28.
constexpr int kTextClearOfBox = 8;

// RECT excludes its right and bottom edges, while QRect::right() and bottom() name the last pixel
// inside, hence left + width rather than r.right(), which would lose a pixel.
RECT ToRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// Codes are '0' for left and '2' for right; everything else, including the usual '1', is centred.
uint32_t AlignmentFlags(QChar code) {
    if (code == QLatin1Char('0')) return platform::ui::DT_LEFT;
    if (code == QLatin1Char('2')) return platform::ui::DT_RIGHT;
    return platform::ui::DT_CENTER;
}

// A column beyond the end of the code string counts as '1', so it is drawn centred instead of
// reading out of range.
QChar CodeAt(const QString& codes, int column) {
    return column >= 0 && column < codes.size() ? codes[column] : QLatin1Char('1');
}

}  // namespace

// Each channel loses step per pixel row and stays within 0 to 255: a start of 200 with step 5
// gives 150 at row 10 and 0 from row 40 on. A negative step brightens downwards until it reaches
// 255. The product is taken in 64 bits so that a large step times a large row can't overflow int.
COLORREF HeaderGradientColour(int startRed, int startGreen, int startBlue, int step, int row) {
    const auto fade = [&](int start) { return static_cast<int>(std::max<int64_t>(0, start - int64_t(step) * row)); };
    return RGB(std::min(255, fade(startRed)), std::min(255, fade(startGreen)), std::min(255, fade(startBlue)));
}

// ---------------------------------------------------------------- header

CHeaderCtrlCl::CHeaderCtrlCl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);
    setHighlightSections(false);
}

CHeaderCtrlCl::~CHeaderCtrlCl() = default;

void CHeaderCtrlCl::SetBKColor(int red, int green, int blue, int step) {
    startRed_ = red;
    startGreen_ = green;
    startBlue_ = blue;
    step_ = step;
    viewport()->update();
}

// The factor takes effect through sizeHint, which updateGeometry makes the layout ask for again.
void CHeaderCtrlCl::SetHeightFactor(float factor) {
    heightFactor_ = factor;
    updateGeometry();
}

void CHeaderCtrlCl::SetFontHW(int height, int width) {
    fontHeight_ = height;
    fontWidth_ = width;
}

void CHeaderCtrlCl::SetTextColor(COLORREF colour) {
    textColour_ = colour;
    viewport()->update();
}

// The fraction is cut off, not rounded: 25 at a factor of 1.5 gives 37.
int CHeaderCtrlCl::ScaledHeight(int platformHeight, float factor) {
    return static_cast<int>(static_cast<float>(platformHeight) * factor);
}

// Scales Qt's own hint on every call rather than the previous result, so repeated calls don't
// compound the factor. The scaled height is also remembered in headerHeight_.
QSize CHeaderCtrlCl::sizeHint() const {
    QSize size = QHeaderView::sizeHint();
    headerHeight_ = ScaledHeight(size.height(), heightFactor_);
    size.setHeight(headerHeight_);
    return size;
}

namespace {

// The header's 10-point semi-bold face on a device of `dpiY`.
LogFont HeaderFont(int dpiY) {
    LogFont font;
    font.Height = platform::ui::FontHeightForPoints(10, dpiY);
    font.Weight = 600;
    font.Face = kFace;
    return font;
}

}  // namespace

// Lists the headings too wide for their sections, as "column (text width > room)". It measures
// with the font and the 3-pixel margin that PaintHeader uses, so a change to either there has to
// be repeated here.
QStringList CHeaderCtrlCl::CutSections() const {
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    // The image must carry the widget's resolution, or text would be measured at another scale
    // than it is painted. Dots per inch become dots per metre, rounded: 96 / 0.0254 gives 3780.
    scratch.setDotsPerMeterX(int(logicalDpiX() / 0.0254 + 0.5));
    scratch.setDotsPerMeterY(int(logicalDpiY() / 0.0254 + 0.5));
    DeviceContext dc(&scratch);
    QStringList cut;
    if (!dc.IsValid()) return cut;
    dc.SelectFont(HeaderFont(logicalDpiY()));
    for (int logical = 0; logical < count() && logical < texts_.size(); ++logical) {
        if (isSectionHidden(logical) || texts_[logical].isEmpty()) continue;
        const QChar code = CodeAt(alignment_, logical);
        // Only left and right aligned headings give up 3 pixels; centred ones have the full
        // section. Text exactly as wide as the room still counts as fitting.
        const int room = sectionSize(logical) - (code == QLatin1Char('0') || code == QLatin1Char('2') ? 3 : 0);
        const int width = dc.GetTextExtent(texts_[logical]).cx;
        if (width > room) cut << QStringLiteral("%1 (%2 > %3)").arg(logical).arg(width).arg(room);
    }
    return cut;
}

// Paints the plain background first, then a gradient band and heading for each visible section,
// and last a band over the space right of the sections.
void CHeaderCtrlCl::PaintHeader(DeviceContext& dc, int width, int height) const {
    dc.FillSolidRect(RECT{0, 0, width, height}, kHeaderBackground);
    const LogFont font = HeaderFont(logicalDpiY());
    dc.SetBkMode(platform::ui::TRANSPARENT);
    dc.SetTextColor(textColour_);
    // The colour depends on y alone, so the bands of neighbouring sections line up and look like
    // one gradient.
    const auto band = [&](int left, int right) {
        for (int y = 0; y < height; ++y)
            dc.FillSolidRect(RECT{left, y, right, y + 1},
                             HeaderGradientColour(startRed_, startGreen_, startBlue_, step_, y));
    };
    int lastRight = -1;
    for (int logical = 0; logical < count(); ++logical) {
        if (isSectionHidden(logical)) continue;
        const int left = sectionViewportPosition(logical);
        const int right = left + sectionSize(logical);
        // Starting one pixel in leaves a column of the plain background showing, which serves as
        // the divider between sections.
        band(left + 1, right);
        lastRight = std::max(lastRight, right);
        // This test comes after the band so that a section without a heading still gets its
        // gradient.
        if (logical >= texts_.size()) continue;
        const LogFont previous = dc.SelectFont(font);
        RECT text{left, 0, right, height};
        const QChar code = CodeAt(alignment_, logical);
        if (code == QLatin1Char('0')) text.left += 3;
        if (code == QLatin1Char('2')) text.right -= 3;
        const int textHeight = dc.GetTextMetrics().Height;
        // Centres the line vertically by moving the top down: a height of 30 and text of 16 put it
        // at 7.
        text.top += (height - textHeight) / 2;
        dc.DrawText(texts_[logical], text, AlignmentFlags(code) | platform::ui::DT_SINGLELINE | platform::ui::DT_NOPREFIX);
        dc.SelectFont(previous);
    }
    // With no visible section lastRight stays -1 and the header keeps its plain background.
    // Otherwise the band again skips one pixel, for the last divider.
    if (lastRight >= 0 && lastRight + 1 < width) band(lastRight + 1, width);
}

void CHeaderCtrlCl::paintEvent(QPaintEvent*) {
    DeviceContext dc(viewport());
    if (!dc.IsValid()) return;
    PaintHeader(dc, viewport()->width(), viewport()->height());
}

// ---------------------------------------------------------------- list

CListCtrlCl::CListCtrlCl(QWidget* parent)
    : QTableWidget(parent),
      header_(new CHeaderCtrlCl(this)) {
    setHorizontalHeader(header_);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(rowHeight_);
    // Qt won't size a section below the minimum, so lowering it to 1 lets small row heights
    // through unchanged.
    verticalHeader()->setMinimumSectionSize(1);
    // Scrolling by item makes the scroll bar's value a row number, which RowAt adds directly.
    // Scrolling by pixel would break its hit testing.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
}

CListCtrlCl::~CListCtrlCl() = default;

// A negative position is refused with -1, and one past the end is lowered to append. The return
// value is the position really used.
int CListCtrlCl::InsertColumn(int column, const QString& heading, int format, int width, int) {
    if (column < 0) return -1;
    column = std::min(column, columnCount());
    header_->Texts().append(heading);
    // The format numbers differ from the stored codes: format 1 means right and becomes '2', while
    // formats other than 0 and 1 become '1', centred.
    header_->AlignmentCodes().append(format == 0 ? QLatin1Char('0') : format == 1 ? QLatin1Char('2') : QLatin1Char('1'));
    insertColumn(column);
    setColumnWidth(column, width);
    return column;
}

bool CListCtrlCl::SetColumn(int column, const QString& heading) {
    if (column < 0 || column >= columnCount()) return false;
    if (column < header_->Texts().size()) header_->Texts()[column] = heading;
    // The heading is changed in the header's list directly, which triggers no repaint, so one is
    // requested here.
    header_->viewport()->update();
    return true;
}

bool CListCtrlCl::DeleteColumn(int column) {
    if (column < 0 || column >= columnCount()) return false;
    // The column's alignment code goes with it so the later columns keep theirs.
    if (column < header_->Texts().size()) header_->Texts().removeAt(column);
    if (column < header_->AlignmentCodes().size()) header_->AlignmentCodes().remove(column, 1);
    removeColumn(column);
    return true;
}

// Positions outside the list are pulled to its nearest end, so -1 inserts at the top. The new
// check record starts unticked, and its presence also matters to mousePressEvent, which ignores
// presses while there are no records.
bool CListCtrlCl::InsertItem(int index, const QString& text) {
    index = std::clamp(index, 0, rowCount());
    insertRow(index);
    if (columnCount() > 0) setItem(index, 0, new QTableWidgetItem(text));
    checks_.push_back(ITEM_CHECK{index, 0});
    return true;
}

bool CListCtrlCl::SetItemText(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return false;
    // The table takes ownership of the new item and deletes the one it replaces, so pointers to
    // the old item must not be kept.
    setItem(row, column, new QTableWidgetItem(text));
    viewport()->update();
    return true;
}

// Painting and MeasureCell both read text through here, so both see at most the first 512
// characters. A cell without an item, or outside the table, gives an empty string.
QString CListCtrlCl::GetItemText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text().left(512) : QString();
}

// The per-row vectors can differ in length, so each is checked against its own size before its
// entry is erased. An index out of range changes nothing and still returns true.
bool CListCtrlCl::DeleteItem(int index) {
    if (index >= 0 && index < rowCount()) removeRow(index);
    if (index >= 0 && index < static_cast<int>(checks_.size())) checks_.erase(checks_.begin() + index);
    if (index >= 0 && index < static_cast<int>(lockFlags_.size())) lockFlags_.erase(lockFlags_.begin() + index);
    if (index >= 0 && index < static_cast<int>(clickedFlags_.size()))
        clickedFlags_.erase(clickedFlags_.begin() + index);
    return true;
}

// Clears everything kept per row or per cell along with the rows; columns, headings and alignment
// codes stay.
bool CListCtrlCl::DeleteAllItems() {
    setRowCount(0);
    checks_.clear();
    marks_.clear();
    lockFlags_.clear();
    clickedFlags_.clear();
    return true;
}

// Marks are stored under the row with the column as value, the reverse of the argument order, so
// FindTextColor can fetch a row's marks in one lookup. Several marks per row are allowed, and no
// repaint is requested.
void CListCtrlCl::AddMarkCell(int column, int row) { marks_.emplace(row, column); }

void CListCtrlCl::DeleteMarkCell(int, int row) {
    const auto found = marks_.find(row);  // the earliest-added mark of the row
    if (found != marks_.end()) marks_.erase(found);
}

void CListCtrlCl::ClearMarkCell() { marks_.clear(); }

// A marked cell is drawn in kMarked even in a selected row; other cells use the list's text
// colour.
COLORREF CListCtrlCl::FindTextColor(int column, int row) const {
    const auto [first, last] = marks_.equal_range(row);
    for (auto mark = first; mark != last; ++mark)
        if (mark->second == column) return kMarked;
    return textColour_;
}

// Values other than 0 and 1 are reset as well, so boxes that PaintRow drew as disabled become
// enabled and unticked at the next repaint.
void CListCtrlCl::ResetVectCheck() {
    for (ITEM_CHECK& record : checks_) record.check = 0;
}

// Searches from the end, so with several ticked records the last one wins. Gives the item number
// stored in that record, or -1 when none is ticked.
int CListCtrlCl::GetItemFinalSelPosFlag() const {
    for (auto record = checks_.rbegin(); record != checks_.rend(); ++record)
        if (record->check == 1) return record->item;
    return -1;
}

// The folder is joined to names such as "res/lock_white.bmp" with nothing between, so it must end
// in a separator. Forgetting the loaded and missing icons makes the next paint try the files again
// and log missing ones anew.
void CListCtrlCl::SetLockBmpProfilePath(const QString& folder) {
    lockFolder_ = folder;
    lockBitmaps_.clear();
    missingReported_.clear();
}

void CListCtrlCl::SetHeaderBKColor(int red, int green, int blue, int step) { header_->SetBKColor(red, green, blue, step); }
void CListCtrlCl::SetHeaderHeight(float factor) { header_->SetHeightFactor(factor); }
void CListCtrlCl::SetHeaderFontHW(int height, int width) { header_->SetFontHW(height, width); }
void CListCtrlCl::SetHeaderTextColor(COLORREF colour) { header_->SetTextColor(colour); }

bool CListCtrlCl::SetTextColor(COLORREF colour) {
    textColour_ = colour;
    viewport()->update();
    return true;
}

void CListCtrlCl::SetFontHW(int height, int width) {
    fontHeight_ = height;
    fontWidth_ = width;
    viewport()->update();
}

void CListCtrlCl::SetRowHeigt(int height) {
    rowHeight_ = height;
    // Zero or a negative height is stored but not passed on, so the rows keep their present
    // height.
    if (height > 0) verticalHeader()->setDefaultSectionSize(height);
}

// The focus icon of a clicked row takes precedence; otherwise the icon follows the row's shading,
// as in PaintRow. A locked row 3 gets lock_shallow, or lock_focus once clicked. A row beyond the
// end of a flag vector counts as unlocked or not clicked.
QString CListCtrlCl::LockBitmapName(int row) const {
    const auto bit = [](const std::vector<bool>& flags, int index) {
        return index >= 0 && index < static_cast<int>(flags.size()) && flags[index];
    };
    const bool locked = bit(lockFlags_, row);
    const bool clicked = bit(clickedFlags_, row);
    if (clicked) return locked ? QStringLiteral("res/lock_focus.bmp") : QStringLiteral("res/unlock_focus.bmp");
    if (row % 2 == 1) return locked ? QStringLiteral("res/lock_shallow.bmp") : QStringLiteral("res/unlock_shallow.bmp");
    return locked ? QStringLiteral("res/lock_white.bmp") : QStringLiteral("res/unlock_white.bmp");
}

// The returned reference points into the cache, or to the static empty image on failure, so it
// must not be kept across SetLockBmpProfilePath, which empties the cache.
const QImage& CListCtrlCl::LockBitmap(const QString& name) const {
    static const QImage none;
    // Without a folder of its own the list reads its icons from the skin folder of the current
    // theme, where they lie without the "res/" prefix.
    CVelmoraBmpManage loader;
    const QString path = lockFolder_.isEmpty() ? loader.GetBmpPath() + QString(name).remove(QStringLiteral("res/"))
                                               : lockFolder_ + name;
    // Keying by full path instead of name means that a changed skin folder loads its own icons
    // rather than reusing the earlier ones.
    const auto cached = lockBitmaps_.find(path);
    if (cached != lockBitmaps_.end()) return cached->second;
    const QImage bitmap(path);
    if (bitmap.isNull()) {
        // A missing icon is logged once and the cell stays without one: a modal box here would
        // re-enter painting, one box a row.
        if (missingReported_.insert(path).second) qWarning().noquote() << "lock bitmap missing:" << path;
        return none;
    }
    return lockBitmaps_.emplace(path, bitmap.convertToFormat(QImage::Format_RGB32)).first->second;
}

QRect CListCtrlCl::CellRect(int row, int column) const {
    return QRect(columnViewportPosition(column), rowViewportPosition(row), columnWidth(column), rowHeight(row));
}

// The clickable area of the icon, centred in the given cell: left 100, width 60 and an icon width
// of 16 give x from 122 to 137. It starts 2 pixels down, like the drawn icon, but runs to the
// cell's bottom whatever the icon's height.
QRect CListCtrlCl::LockIconRect(const QRect& cell) const {
    const int left = cell.left() + cell.width() / 2 - lockBitmapWidth_ / 2;
    return QRect(QPoint(left, cell.top() + 2), QPoint(left + lockBitmapWidth_ - 1, cell.bottom()));
}

// Gives the text's width and then the room for it, with the font PaintRow uses. Empty text or a
// column outside the table gives a default CellFit.
CListCtrlCl::CellFit CListCtrlCl::MeasureCell(int row, int column) const {
    const QString text = GetItemText(row, column);
    if (text.isEmpty() || column < 0 || column >= columnCount()) return {};
    QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
    scratch.setDotsPerMeterX(int(viewport()->logicalDpiX() / 0.0254 + 0.5));
    scratch.setDotsPerMeterY(int(viewport()->logicalDpiY() / 0.0254 + 0.5));
    DeviceContext dc(&scratch);
    if (!dc.IsValid()) return {};
    LogFont font;
    font.Height = fontHeight_;
    font.Face = kFace;
    dc.SelectFont(font);
    // Column 0 loses 28 pixels to the tick box and its gap, so a width of 120 leaves 92 for text.
    const int room = columnWidth(column) - (column == 0 ? kCheckIndent + kTextClearOfBox : 0);
    return {static_cast<int>(dc.GetTextExtent(text).cx), room};
}

// Draws a row cell by cell: fill, text, then the tick box in column 0 or the lock icon in column
// 1. The fill has to come first, as it covers the whole cell.
void CListCtrlCl::PaintRow(DeviceContext& dc, int row, const QRect& rowRect, bool selected) const {
    const int textHeight = QFontMetrics(QApplication::font()).height();
    for (int column = 0; column < columnCount(); ++column) {
        if (isColumnHidden(column)) continue;
        QRect cell(columnViewportPosition(column), rowRect.top(), columnWidth(column), rowRect.height());
        const COLORREF fill = selected ? kSelectedRow : row % 2 == 1 ? kOddRow : kEvenRow;
        QRect background = cell;
        // Column 0's fill starts at the viewport's edge, so no unpainted strip remains to the left
        // of it.
        if (column == 0) background.setLeft(0);
        dc.FillSolidRect(ToRect(background), fill);
        QRect label = cell;
        if (column == 0) label.setLeft(cell.left() + kCheckIndent);
        RECT text = ToRect(label);
        if (column == 0) text.left += kTextClearOfBox;
        text.top += (label.height() - textHeight) / 2;
        LogFont font;
        font.Height = fontHeight_;
        // The width is kept for callers; the font is drawn at its natural width.
        font.Face = kFace;
        const LogFont previous = dc.SelectFont(font);
        dc.SetBkMode(platform::ui::TRANSPARENT);
        dc.SetTextColor(FindTextColor(column, row));
        dc.DrawText(GetItemText(row, column), text,
                    AlignmentFlags(CodeAt(header_->AlignmentCodes(), column)) | platform::ui::DT_SINGLELINE |
                        platform::ui::DT_NOPREFIX);
        dc.SelectFont(previous);
        // A row without a check record shows its text only, with neither tick box nor lock icon.
        if (checks_.empty() || row >= static_cast<int>(checks_.size())) continue;
        if (column == 0) {
            QStyleOptionButton box;
            box.rect = QRect(QPoint(label.left() - 15, label.top() + 2), QPoint(label.left() + 4, label.bottom() - 2));
            const int check = checks_[row].check;
            // 0 is unticked and 1 ticked; other values draw an unticked box without the enabled
            // state, matching mousePressEvent, which doesn't toggle them.
            box.state = check == 0 ? QStyle::State_Off | QStyle::State_Enabled
                        : check == 1 ? QStyle::State_On | QStyle::State_Enabled
                                     : QStyle::State_Off;
            box.palette = palette();
            if (check != 0 && check != 1) box.palette.setCurrentColorGroup(QPalette::Disabled);
            style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, dc.Painter(), this);
        } else if (column == 1) {
            const QImage& bitmap = LockBitmap(LockBitmapName(row));
            if (bitmap.isNull()) continue;
            // LockIconRect uses this width for hit testing, so the clickable area follows the icon
            // drawn last.
            lockBitmapWidth_ = bitmap.width();
            const int left = label.left() + label.width() / 2 - bitmap.width() / 2;
            dc.DrawImage(RECT{left, label.top() + 2, left + bitmap.width(), label.top() + 2 + bitmap.height()}, bitmap);
        }
    }
}

// Works by division and so relies on rows of equal height: y = 65 with a height of 30 and the
// scroll bar at 4 gives 2 + 4 = 6. The result may lie past the last row, so callers must check it;
// -1 means no row.
int CListCtrlCl::RowAt(int y) const {
    const int height = rowCount() > 0 ? rowHeight(0) : rowHeight_;
    if (height <= 0 || y < 0) return -1;
    return y / height + verticalScrollBar()->value();
}

// Sorts a press into tick box, lock icon, the rest of the lock cell, or the rest of the row. The
// whole of column 0 counts as tick box, not just the drawn square.
CListCtrlCl::PressZone CListCtrlCl::ZoneAt(const QPoint& pos) const {
    const int row = RowAt(pos.y());
    if (row < 0 || row >= rowCount() || columnCount() == 0) return PressZone::Outside;
    // Zones give up their last pixel column and grow one pixel up and down.
    const auto trim = [&](QRect zone, bool toLeftEdge) {
        if (toLeftEdge) zone.setLeft(0);
        zone.setRight(zone.right() - 1);
        return zone.adjusted(0, -1, 0, 1);
    };
    if (trim(CellRect(row, 0), true).contains(pos)) return PressZone::CheckBox;
    if (columnCount() < 2) return PressZone::Rest;
    const QRect lockCell = trim(CellRect(row, 1), false);
    // The icon lies inside the lock cell, so it has to be tested first; the other way round, its
    // presses would be taken for LockCellSide.
    const QRect icon = LockIconRect(lockCell);
    if (icon.isValid() && icon.contains(pos)) return PressZone::LockIcon;
    if (lockCell.contains(pos)) return PressZone::LockCellSide;
    const QRect rest(QPoint(lockCell.right() + 1, lockCell.top()), QPoint(viewport()->width() - 2, lockCell.bottom()));
    return rest.contains(pos) ? PressZone::Rest : PressZone::Outside;
}

// Without a message parent the notification is dropped silently.
void CListCtrlCl::Post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (QWidget* parent = platform::ui::MessageParent(this)) platform::ui::PostWindowMessage(parent, message, wParam, lParam);
}

// Updates check, click and lock state and notifies the parent before Qt's own handler runs, so the
// selection may still be the old one when Post is called.
void CListCtrlCl::mousePressEvent(QMouseEvent* event) {
    if (checks_.empty()) return;  // an empty list ignores presses entirely
    if (rowCount() > 0 && rowHeight(0) <= 0) {
        QTableWidget::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int row = RowAt(pos.y());
    // Clearing all flags before setting one keeps at most one row showing the focus icon; a press
    // outside the flagged rows leaves none.
    std::fill(clickedFlags_.begin(), clickedFlags_.end(), false);
    const bool left = event->button() == Qt::LeftButton;
    if (row >= 0 && row < static_cast<int>(clickedFlags_.size())) {
        const PressZone zone = ZoneAt(pos);
        if (left && zone == PressZone::CheckBox && row < static_cast<int>(checks_.size())) {
            int& check = checks_[row].check;
            // Flips 0 and 1 and leaves other values alone. The message is posted either way,
            // carrying the value after the flip and the row.
            if (check == 0 || check == 1) check = 1 - check;
            Post(WM_LISTCTRL_CHECK_CLICK, static_cast<uintptr_t>(check), row);
        }
        clickedFlags_[row] = true;
        // Unlike the tick box, the lock reacts to every mouse button, since left isn't tested
        // here.
        if (zone == PressZone::LockIcon && row < static_cast<int>(lockFlags_.size())) {
            lockFlags_[row] = !lockFlags_[row];
            Post(WM_LISTCTRL_LOCK_CLICK, 0, row);
        }
        if (left && (zone == PressZone::Rest || zone == PressZone::LockCellSide)) Post(WM_LISTCTRL_ROW_CLICK, 0, row);
        viewport()->update();
    } else if (left) {
        // A left press outside the flagged rows is reported as row -1, so the receiver must handle
        // that value.
        Post(WM_LISTCTRL_ROW_CLICK, 0, -1);
    }
    QTableWidget::mousePressEvent(event);
}

// Replaces Qt's own item painting altogether, so delegates and item colours have no effect on what
// is shown.
void CListCtrlCl::paintEvent(QPaintEvent*) {
    DeviceContext dc(viewport());
    if (!dc.IsValid()) return;
    dc.FillSolidRect(RECT{0, 0, viewport()->width(), viewport()->height()}, kEvenRow);
    // rowAt gives -1 when no row lies at the top, and that is raised to 0.
    const int first = std::max(0, rowAt(0));
    for (int row = first; row < rowCount(); ++row) {
        const int top = rowViewportPosition(row);
        // Rows run downwards, so the first one starting below the viewport ends the loop; long
        // lists cost only their visible rows.
        if (top >= viewport()->height()) break;
        PaintRow(dc, row, QRect(0, top, viewport()->width(), rowHeight(row)),
                 selectionModel() && selectionModel()->isRowSelected(row, QModelIndex()));
    }
}
