// The ABP report list's stored row and cell colours as painted, and the heart-rate dialog's
// entry rule, run modally as the measurement list runs it.
#include "AbpReviewSupport.h"

#include <VelmoraAbpMajor/AbpListCtrl.h>

#include <platform/ui/MessageBox.h>

#include <QImage>
#include <QLineEdit>
#include <QTest>

namespace abpreviewtest {
namespace {

// visualRect gives viewport coordinates, so the picture has to be a grab of the viewport. Its
// pixels are device pixels: at a ratio of 2, a cell whose left edge is 120 is read at (120 + 2) *
// 2 = 244. The two units inwards keep the sample off the cell's edge.
QColor CellPixel(CAbpListCtrl& list, const QImage& picture, int row, int column)
{
    const QRect r = list.visualRect(list.model()->index(row, column));
    const qreal scale = picture.devicePixelRatio();
    return picture.pixelColor(QPoint(static_cast<int>((r.left() + 2) * scale), static_cast<int>((r.top() + 2) * scale)));
}

// The darkest pixel of a cell: its text's colour.
QColor CellInk(CAbpListCtrl& list, const QImage& picture, int row, int column)
{
    const QRect r = list.visualRect(list.model()->index(row, column)).adjusted(1, 1, -1, -1);
    const qreal scale = picture.devicePixelRatio();
    // Starting from white, a cell with nothing darker in it comes back white. Lightness prefers
    // full ink to blended edge pixels: pure red has 127, a half-blended (255, 128, 128) has 191.
    QColor darkest(255, 255, 255);
    for (int y = static_cast<int>(r.top() * scale); y < static_cast<int>(r.bottom() * scale); ++y)
        for (int x = static_cast<int>(r.left() * scale); x < static_cast<int>(r.right() * scale); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.lightness() < darkest.lightness())
                darkest = c;
        }
    return darkest;
}

TEST(AbpListCtrl, StoredRowBackgroundsAndOwnerDrawnCellColoursArePainted)
{
    CAbpListCtrl list;
    // Three columns of 120 take 360 of the 400 units, so the cells read below lie inside the
    // viewport and are painted in the grab.
    list.resize(400, 200);
    for (int c = 0; c < 3; ++c)
        list.InsertColumn(c, QStringLiteral("c%1").arg(c), 120);
    for (int r = 0; r < 4; ++r) {
        list.InsertItem(r, QStringLiteral("r%1").arg(r));
        list.SetItemText(r, 1, QStringLiteral("WWWW"));
        list.SetItemText(r, 2, QStringLiteral("WWWW"));
    }
    list.show();
    ProcessEvents();
    // Taken from row 1 before a colour is stored, as the reference for rows 0 and 2 further down.
    // The comparison relies on uncoloured rows sharing one background.
    const QColor plain = CellPixel(list, list.viewport()->grab().toImage(), 1, 1);

    list.m_mapRowBkColor[1] = RGB(225, 232, 242);
    list.RedrawItems(1, 1);
    ProcessEvents();
    QImage picture = list.viewport()->grab().toImage();
    EXPECT_EQ(CellPixel(list, picture, 1, 1), QColor(225, 232, 242));
    EXPECT_EQ(CellPixel(list, picture, 1, 2), QColor(225, 232, 242));
    // Rows without an entry keep the list's own colours.
    EXPECT_EQ(CellPixel(list, picture, 0, 1), plain);
    EXPECT_EQ(CellPixel(list, picture, 2, 1), plain);

    // Owner-drawn: a white fill and the stored text colour of one cell only.
    list.SetOwnerDraw(true);
    list.m_mapCellTextColor[CAbpListCtrl::CellKey(2, 1)] = RGB(255, 0, 0);
    list.RedrawItems(0, 3);
    ProcessEvents();
    picture = list.viewport()->grab().toImage();
    // Row 1 still has its entry in m_mapRowBkColor here. White is expected all the same, so the
    // owner-drawn fill goes before the stored row colour.
    EXPECT_EQ(CellPixel(list, picture, 1, 1), QColor(255, 255, 255));
    const QColor red = CellInk(list, picture, 2, 1);
    // Smoothed glyphs need not reach the pure colour, so the bounds are loose: ink near (255, 0,
    // 0) passes both, black fails the first and white the second.
    EXPECT_GT(red.red(), 150);
    EXPECT_LT(red.green(), 100);
    const QColor other = CellInk(list, picture, 2, 2);
    EXPECT_LT(other.red(), 100) << "the other cells keep the window-text colour";
    // The row sits above bit 16 and the column below it, so (2, 1) gives 131073. A column of 65536
    // or more would run into the row's bits.
    EXPECT_EQ(CAbpListCtrl::CellKey(2, 1), (2u << 16) | 1u);
}

TEST(AbpWaveModHrDlg, OnlyDigitsWithin15To350AreAcceptedAndCancelKeepsTheRate)
{
    struct Row {
        QString entry;
        bool accepted;
        int rate;  // m_hr after OK when accepted
    };
    // Both limits are tried from each side. "080" has to be read as decimal 80, a sign, a letter
    // or a trailing space is refused, and the last entry is too large for a 32-bit int.
    const Row rows[] = {
        {QStringLiteral("15"), true, 15},    {QStringLiteral("350"), true, 350}, {QStringLiteral("080"), true, 80},
        {QStringLiteral("14"), false, 0},    {QStringLiteral("351"), false, 0},  {QStringLiteral("-20"), false, 0},
        {QStringLiteral("80 "), false, 0},   {QString(), false, 0},              {QStringLiteral("8a"), false, 0},
        {QStringLiteral("99999999999999"), false, 0},
    };
    for (const Row& row : rows) {
        MessageRecorder boxes;
        CAbpWaveModHrDlg dlg;
        // A rate that no row enters, so 72 after Cancel cannot come from the entry.
        dlg.m_hr = 72;
        bool openAfterRefusal = false;
        QString shown;
        const int code = RunModal(dlg, [&] {
            shown = dlg.Entry()->text();
            dlg.Entry()->setText(row.entry);
            ClickId(dlg, platform::ui::IDOK);
            ProcessEvents();
            // A refused entry leaves the dialog open, so the callback has to cancel it itself;
            // after an accepted one OK has already ended it.
            if (!row.accepted) {
                openAfterRefusal = dlg.IsRunningModal();
                EXPECT_EQ(dlg.Entry()->text(), row.entry) << "the entry stays as typed";
                ClickId(dlg, platform::ui::IDCANCEL);
            }
        });
        EXPECT_EQ(shown, QStringLiteral("72"));
        const std::string what = row.entry.toStdString();
        EXPECT_EQ(dlg.GetTitle(), T(51674)) << what;
        if (row.accepted) {
            EXPECT_EQ(code, platform::ui::IDOK) << what;
            EXPECT_EQ(dlg.m_hr, row.rate) << what;
            EXPECT_TRUE(boxes.boxes.empty()) << what;
        } else {
            EXPECT_TRUE(openAfterRefusal) << what;
            EXPECT_EQ(code, platform::ui::IDCANCEL) << what;
            EXPECT_EQ(dlg.m_hr, 72) << what << ": Cancel keeps the rate";
            // An ASSERT, because the next lines index the first box.
            ASSERT_EQ(boxes.boxes.size(), 1u) << what;
            EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("有效范围为15至350")) << what;
            EXPECT_EQ(boxes.boxes[0].caption, QStringLiteral("修改心率")) << what;
        }
    }
    CAbpWaveModHrDlg shown;
    shown.m_hr = 88;
    RunModal(shown, [&] {
        SaveArtefact(shown, QStringLiteral("heart-rate-dialog"));
        shown.EndDialog(platform::ui::IDCANCEL);
    });
}

}  // namespace
}  // namespace abpreviewtest
