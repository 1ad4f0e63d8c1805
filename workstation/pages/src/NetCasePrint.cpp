// The network-case page's paper and files: the printed list and the sign-off sheet.
#include <WorkstationPages/NetCasePage.h>

#include <SpreadsheetBook/SpreadsheetBook.h>

#include <platform/ui/DeviceContext.h>
#include <platform/ui/MessageBox.h>

#include <QFileDialog>
#include <QTableWidget>

#include <algorithm>

namespace workstation::pages {

namespace ui = platform::ui;
namespace fs = std::filesystem;
using sheetbook::CSpreadsheetBook;
using sheetbook::kAlignCenter;
using sheetbook::kLineContinuous;
using sheetbook::kWeightThin;
using sheetbook::SheetRange;

namespace {

const QString kSignOffCaption = QStringLiteral("签收表");
const QString kIndexTitle = QStringLiteral("索引");

// Printed text size and the gap between the printed columns.
constexpr double kPrintPoints = 9;
// Given in points, 72 to the inch. OnPrint converts it to device units and takes half from each
// side of a cell.
constexpr double kCellGapPoints = 3;

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

}  // namespace

// Joins the date parts with dashes and runs the time together: 5 March 2024, 09:07:02 gives
// 签收表-2024-03-05-090702. The zero padding makes names sort by time. There is no extension; the
// file dialog branch of ExportSignOffSheet adds it.
QString CNetCaseHandler::SignOffFileName(const QDateTime& at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    return QStringLiteral("签收表-%1-%2-%3-%4%5%6")
        .arg(d.year())
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

// ---- printing ----

void CNetCaseHandler::PrintList()
{
    // The frame prints through this object's callbacks, which build on each other:
    // OnPreparePrinting copies the rows, OnBeginPrinting measures the line height and page count,
    // and OnPrint draws from both. When runPreview_ is set, it takes the place of the frame's own
    // view.
    CPrintFrame frame;
    frame.SetPrinter(this);
    if (!frame.CreateFrame(QStringLiteral("use doc/view print framework in dialog-based app"), TopWindow())) {
        ui::MessageBox(TopWindow(), QStringLiteral("print error"), QStringLiteral("打印"));
        return;
    }
    if (runPreview_)
        runPreview_(frame);
    else
        frame.DoPrintView();
}

int CNetCaseHandler::OnPreparePrinting(CPrintInfo& info)
{
    // The rows are taken as the list shows them now; the page count follows once the device's
    // text size is known.
    printTitles_.clear();
    printWidths_.clear();
    printRows_.clear();
    QTableWidget* list = List();
    if (!list)
        return 1;
    std::vector<int> shown;
    for (int c = 0; c < list->columnCount(); ++c) {
        // The configured width goes first; the list's own width serves only columns beyond the
        // configured ones. A column without width, or a hidden one, is dropped from titles, widths
        // and cells alike, so one index fits all three.
        const int width = c < static_cast<int>(Columns().size()) ? Columns()[static_cast<size_t>(c)].second
                                                                 : list->columnWidth(c);
        if (width <= 0 || list->isColumnHidden(c))
            continue;
        shown.push_back(c);
        const QTableWidgetItem* head = list->horizontalHeaderItem(c);
        printTitles_.push_back(head ? head->text() : QString());
        printWidths_.push_back(width);
    }
    for (int r = 0; r < list->rowCount(); ++r) {
        QStringList cells;
        for (int c : shown) {
            const QTableWidgetItem* item = list->item(r, c);
            cells.push_back(item ? item->text() : QString());
        }
        printRows_.push_back(std::move(cells));
    }
    info.minPage = 1;
    info.maxPage = 1;
    return 1;
}

void CNetCaseHandler::OnBeginPrinting(ui::DeviceContext& dc, CPrintInfo& info)
{
    const int dpiY = std::max(1, dc.GetDeviceCaps(ui::LOGPIXELSY));
    ui::LogFont font;
    font.Height = ui::FontHeightForPoints(kPrintPoints, dpiY);
    font.Face = QStringLiteral("宋体");
    dc.SelectFont(font);
    const ui::TextMetrics tm = dc.GetTextMetrics();
    // A third of the text height is added as spacing: height 30 with leading 3 gives 30 + 3 + 10 =
    // 43. The minimum of 1 keeps the division below from dividing by zero.
    printLineHeight_ = std::max(1, tm.Height + tm.ExternalLeading + tm.Height / 3);
    // The first line of every page holds the column titles.
    const int lines = dc.GetDeviceCaps(ui::VERTRES) / printLineHeight_;
    // One line is taken off for the titles. At least one row per page remains even on a very low
    // page, which the page count needs as its divisor.
    printRowsPerPage_ = std::max(1, lines - 1);
    const int rows = static_cast<int>(printRows_.size());
    // Rounds up: 60 rows at 29 per page give (60 + 28) / 29 = 3 pages. An empty list still gets
    // one page, with the titles alone.
    info.maxPage = std::max(1, (rows + printRowsPerPage_ - 1) / printRowsPerPage_);
}

void CNetCaseHandler::OnPrepareDC(ui::DeviceContext&, CPrintInfo&)
{
    // The drawing rectangle stays the whole printable page, whatever the orientation.
}

void CNetCaseHandler::OnPrint(ui::DeviceContext& dc, CPrintInfo& info)
{
    // There is nothing to draw without a shown column, and no row can be placed until the line
    // height is positive.
    if (printTitles_.isEmpty() || printLineHeight_ <= 0)
        return;
    const RECT page = info.drawRect;
    const int pageWidth = page.right - page.left;
    // At 600 dots per inch, 3 points become 3 * 600 / 72 = 25 units.
    const int gap = static_cast<int>(kCellGapPoints * std::max(1, dc.GetDeviceCaps(ui::LOGPIXELSX)) / 72);
    long long total = 0;
    for (int w : printWidths_)
        total += w;
    // The columns keep the list's proportions across the page width.
    std::vector<int> lefts;
    lefts.reserve(printWidths_.size() + 1);
    long long run = 0;
    for (int w : printWidths_) {
        // Widths 100 and 300 on a page 800 units wide, starting at 0, give left edges 0 and 200;
        // the page's right edge 800 is added after the loop. Working from the running sum keeps
        // rounding errors from adding up, and the minimum of 1 prevents a division by zero.
        lefts.push_back(page.left + static_cast<int>(run * pageWidth / std::max(1LL, total)));
        run += w;
    }
    lefts.push_back(page.right);

    ui::LogFont font;
    font.Height = ui::FontHeightForPoints(kPrintPoints, std::max(1, dc.GetDeviceCaps(ui::LOGPIXELSY)));
    font.Face = QStringLiteral("宋体");
    const auto drawLine = [&](const QStringList& cells, int top) {
        // Column c lies between lefts[c] and lefts[c + 1], so the loop needs one edge more than it
        // draws cells and stops if that edge is absent.
        for (int c = 0; c < cells.size() && c + 1 < static_cast<int>(lefts.size()); ++c) {
            RECT cell{lefts[static_cast<size_t>(c)] + gap / 2, top, lefts[static_cast<size_t>(c) + 1] - gap / 2,
                      top + printLineHeight_};
            dc.DrawText(cells[c], cell, ui::DT_LEFT | ui::DT_SINGLELINE | ui::DT_VCENTER | ui::DT_NOPREFIX |
                                            ui::DT_END_ELLIPSIS);
        }
    };
    ui::LogFont bold = font;
    bold.Weight = ui::FW_BOLD;
    dc.SelectFont(bold);
    drawLine(printTitles_, page.top);
    dc.MoveTo(page.left, page.top + printLineHeight_);
    dc.LineTo(page.right, page.top + printLineHeight_);
    dc.SelectFont(font);
    // Pages count from 1. With 29 rows per page, page 2 starts at row index 29 and ends before 58,
    // and page 3 of 60 rows is cut off at 60. The + 1 in the drawing position below leaves the
    // first line to the titles.
    const int first = (info.currentPage - 1) * printRowsPerPage_;
    const int last = std::min(static_cast<int>(printRows_.size()), first + printRowsPerPage_);
    for (int r = first; r < last; ++r)
        drawLine(printRows_[static_cast<size_t>(r)], page.top + (r - first + 1) * printLineHeight_);
}

// ---- sign-off sheet ----

void CNetCaseHandler::ExportSignOffSheet()
{
    QWidget* owner = TopWindow();
    QTableWidget* list = List();
    std::vector<int> checked;
    // Gathers list rows, not result rows as CheckedRows does, because the sheet copies the cell
    // texts in the order the list shows.
    for (int r = 0; list && r < list->rowCount(); ++r)
        if (QTableWidgetItem* item = list->item(r, 0); item && item->checkState() == Qt::Checked)
            checked.push_back(r);
    if (checked.empty()) {
        ui::MessageBox(owner, QStringLiteral("请先选择一个病例"), kSignOffCaption);
        return;
    }
    const QString defaultName = SignOffFileName(clock_ ? clock_() : QDateTime::currentDateTime());
    QString path;
    if (chooseSaveFile_) {
        path = chooseSaveFile_(defaultName);
    } else {
        QFileDialog dialog(owner);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters({QStringLiteral("Excel 工作簿(*.xlsx)"), QStringLiteral("CSV(逗号分隔)(*.csv)")});
        dialog.setDefaultSuffix(QStringLiteral("xlsx"));
        dialog.selectFile(defaultName + QStringLiteral(".xlsx"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().front();
    }
    // An empty path means that no file was chosen, so the export ends without a message.
    if (path.isEmpty())
        return;
    // Only the first and last ticked rows are handed over. With rows 2, 5 and 7 ticked the call
    // gets 2 and 7, and the writer passes over the unticked rows between them.
    if (!WriteSignOffWorkbook(checked.front(), checked.back(), fs::path(path.toStdString())))
        return;
    if (ui::MessageBox(owner, QStringLiteral("签收表导出成功，是否查看？"), kSignOffCaption,
                       ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES &&
        openDocument_)
        openDocument_(fs::path(path.toStdString()));
}

bool CNetCaseHandler::WriteSignOffWorkbook(int firstRow, int lastRow, const fs::path& path)
{
    QTableWidget* list = List();
    if (!list)
        return false;
    // Sheet columns 1 to n follow Columns(), so sheet column k belongs to list column k - 1. The
    // signature column comes right after them.
    const int n = static_cast<int>(Columns().size());
    const int signature = n + 1;

    CSpreadsheetBook book;
    book.OpenWorkbook(path);
    book.SelectSheet("签收表");
    book.SetCellText(1, 1, "心电功能科报告签收表");
    const SheetRange title{1, 1, 1, signature};
    book.Merge(title);
    book.SetFont(title, 24, true);
    book.SetHorizontalAlignment(title, kAlignCenter);
    book.SetInteriorColorIndex(title, 15);

    int indexColumn = 0;
    for (int k = 1; k <= n; ++k) {
        const auto& [columnId, width] = Columns()[static_cast<size_t>(k - 1)];
        const QString heading = GetColumnTitle(columnId);
        if (heading == kIndexTitle)
            indexColumn = k;
        if (width == 0)
            continue;
        book.SetCellText(2, k, Utf8(heading == kIndexTitle ? QStringLiteral("序号") : heading));
    }
    if (indexColumn > 0)
        book.SetColumnHorizontalAlignment(indexColumn, kAlignCenter);
    book.SetCellText(2, signature, "签收确认（签名）");
    book.SetColumnWidth(signature, 15);

    // Holds the last sheet row used. Row 1 is the title and row 2 the headings, so the first case
    // lands in row 3. The range is then limited to rows the list has.
    int sheetRow = 2;
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, list->rowCount() - 1);
    for (int r = firstRow; r <= lastRow; ++r) {
        const QTableWidgetItem* check = list->item(r, 0);
        if (!check || check->checkState() != Qt::Checked)
            continue;
        ++sheetRow;
        for (int k = 1; k <= n; ++k) {
            if (k == indexColumn) {
                // The index column gets a fresh running number in place of the list's text: sheet
                // row 3 shows 1, row 4 shows 2. The numbers thus have no gaps where unticked rows
                // were passed over.
                book.SetCellNumber(sheetRow, k, sheetRow - 2);
                continue;
            }
            const QTableWidgetItem* item = k - 1 < list->columnCount() ? list->item(r, k - 1) : nullptr;
            if (item && !item->text().isEmpty())
                book.SetCellText(sheetRow, k, Utf8(item->text()));
        }
    }
    // Without a case row, sheetRow is still 2 and the range would end above its own start, so it
    // is skipped.
    if (indexColumn > 0 && sheetRow >= 3)
        book.SetHorizontalAlignment({3, indexColumn, sheetRow, indexColumn}, kAlignCenter);
    // Takes in title, headings, case rows and the signature column; sheetRow is at least 2 here,
    // so the heading row is framed even without cases.
    book.SetBorders({1, 1, sheetRow, signature}, 1, kLineContinuous, kWeightThin);

    std::string error;
    if (!book.SaveAs(path, &error)) {
        ui::MessageBox(TopWindow(), QStringLiteral("操作失败！"), kSignOffCaption, ui::MB_ICONERROR);
        // The false result keeps ExportSignOffSheet from announcing success and offering to open
        // the file.
        return false;
    }
    return true;
}

}  // namespace workstation::pages
