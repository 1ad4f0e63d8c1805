/*
 * Draws sheets of sample pictures of the program's custom controls and hands them out as a table
 * of names and drawing functions. Small controls sit on a Board, a grid of labelled rows and
 * columns that is rendered as a whole; dialogs, lists and bars are built one at a time, turned
 * into images by Grab and tiled by PictureSheet. Control states come from setters or from
 * synthetic mouse events sent before the rendering. Sheets that need catalogue texts call
 * InstallTexts first, which sets up the language once per process. The drawing functions create
 * widgets, so a QApplication must exist when they run.
 */
#include "GallerySheets.h"

#include <HolterWidgets/BmpButton.h>
#include <HolterWidgets/ListCtrlCl.h>
#include <HolterWidgets/VelmoraListWnd.h>
#include <HolterWidgets/VelmoraProCtrl.h>
#include <HolterWidgets/VelmoraPropertySheet.h>
#include <HolterWidgets/VelmoraSplashDlg.h>
#include <HolterWidgets/QorToggleButton.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/QorEdit.h>
#include <HolterWidgets/VelmoraBaseWnd.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraMessageBox.h>
#include <HolterWidgets/XPGroupBox.h>
#include <HolterBase/EnvSettings.h>
#include <HolterBase/LanguageLocale.h>
#include <HolterWidgets/ReviewFace.h>
#include <platform/ui/Animation.h>
#include <platform/ui/DeviceContext.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QFile>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace gallery {

namespace {

constexpr int kLabelWidth = 230;
constexpr int kCellWidth = 140;
constexpr int kMargin = 10;
const QString kFace = holterwidgets::ReviewFace();

// A sheet under construction: a light surface with column headings and labelled rows of cells.
class Board {
public:
    // The number of headings fixes the number of columns and later the width of the picture.
    // Column i starts at 240 + i * 140, so column 3 starts at x = 660. The first row begins at y =
    // 36, below the headings.
    explicit Board(const QStringList& columns) : m_columns(columns.size()) {
        m_surface = std::make_unique<QWidget>();
        m_surface->setAutoFillBackground(true);
        QPalette palette = m_surface->palette();
        palette.setColor(QPalette::Window, QColor(236, 242, 248));
        m_surface->setPalette(palette);
        for (int i = 0; i < columns.size(); ++i) Label(columns[i], kMargin + kLabelWidth + i * kCellWidth, kMargin, kCellWidth);
        m_y = kMargin + 26;
    }
    // Starts a row `height` high; returns its top.
    int Row(const QString& label, int height) {
        // Rows are stacked downwards and cannot be revisited, so the caller keeps the returned top
        // for placing its controls. A row of height 72 starting at 36 puts the next one at 120; a
        // row of height 24 still takes 34 plus the gap of 12.
        const int top = m_y;
        const int rowHeight = std::max(height, 34);  // room for a label of two lines
        Label(label, kMargin, top, kLabelWidth, rowHeight);
        m_y += rowHeight + 12;
        return top;
    }
    // Places a control in column `column` of the row starting at `top`.
    template <class Control>
    Control* Place(int column, int top, QSize size) {
        // The surface is the parent and deletes the control, so the pointer is good only as long
        // as the Board lives. Controls must be placed before Render: Qt shows children together
        // with their parent, but not those added to a parent that is already visible. The size is
        // not checked against the cell width of 140.
        auto* control = new Control(m_surface.get());
        control->setGeometry(kMargin + kLabelWidth + column * kCellWidth, top, size.width(), size.height());
        return control;
    }
    QImage Render() {
        // The surface gets its size only now, because the height depends on the rows added so far.
        // Four columns make it 810 pixels wide.
        m_surface->resize(kMargin * 2 + kLabelWidth + m_columns * kCellWidth, m_y + kMargin);
        m_surface->show();
        // Lets the events caused by showing the surface be handled before the picture is taken.
        QApplication::processEvents();
        QImage image = m_surface->grab().toImage();
        m_surface->hide();
        return image;
    }
    // For controls whose constructor needs more than a parent, which Place cannot create;
    // EditSheet uses it for the regular edit.
    QWidget* Surface() const { return m_surface.get(); }

private:
    // Six pixels of the width stay free so that wrapped text does not touch the next column. The
    // surface owns the label.
    void Label(const QString& text, int x, int y, int width, int height = 20) {
        auto* label = new QLabel(text, m_surface.get());
        label->setGeometry(x, y, width - 6, height);
        label->setWordWrap(true);
    }
    std::unique_ptr<QWidget> m_surface;
    int m_columns;
    int m_y = 0;
};

// sendEvent delivers the event before it returns, so a temporary event is enough and the control
// has changed its state when the caller goes on. The real mouse pointer plays no part.
void Send(QWidget* control, QEvent&& event) { QCoreApplication::sendEvent(control, &event); }

// The point is taken from the current size, so the geometry must be set first; a control of 110 x
// 30 is entered at (55, 15). No Leave follows, so the hover lasts until the sheet is rendered.
void Hover(QWidget* control) {
    const QPointF centre(control->width() / 2.0, control->height() / 2.0);
    Send(control, QEnterEvent(centre, control->mapToGlobal(centre), control->mapToGlobal(centre)));
}

// The left button appears twice: as the button that caused the event and as the one held during
// it. Without a following Release the control stays held down.
void Press(QWidget* control) {
    const QPointF centre(control->width() / 2.0, control->height() / 2.0);
    Send(control, QMouseEvent(QEvent::MouseButtonPress, centre, control->mapToGlobal(centre), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier));
}

// The left button is named as the cause, but the set of held buttons is empty, since Qt describes
// the situation after the release.
void Release(QWidget* control) {
    const QPointF centre(control->width() / 2.0, control->height() / 2.0);
    Send(control, QMouseEvent(QEvent::MouseButtonRelease, centre, control->mapToGlobal(centre), Qt::LeftButton,
                              Qt::NoButton, Qt::NoModifier));
}

// --- the push button ---

struct PushRow {
    // The members are filled by position in PushSheet, so their order matters there; `separator`
    // and `select` come last because they have defaults that rows may omit.
    QString label;
    QSize size;
    int style;
    int left, right;
    // File name patterns: %1 is replaced by the state number 0 to 3. An empty pattern means that
    // no such bitmap is set.
    QString background, icon;
    QString caption;
    bool separator = false;
    int select = 0;
};

void DressPush(CVelmoraBTN* button, const PushRow& row) {
    button->SetStyle(row.style);
    button->SetBmpFormat(row.left, row.right);
    button->SetFontSize(10, 600, kFace);
    button->setText(row.caption);
    button->SetSelectButton(row.select);
    // All four state bitmaps are loaded into every button, whichever state it will show, so the
    // state can be chosen afterwards. With the pattern button_%1.bmp, state 2 gets button_2.bmp.
    for (int state = 0; state < 4; ++state) {
        if (!row.background.isEmpty()) button->SetOneBmp(state, row.background.arg(state), VELMORA_BMP_BACKGROUND);
        if (!row.icon.isEmpty()) button->SetOneBmp(state, row.icon.arg(state), VELMORA_BMP_ICON);
    }
    // The separator has one picture for all states and is therefore set for state 0 only.
    if (row.separator) button->SetOneBmp(0, QStringLiteral("SeperatLine.bmp"), VELMORA_BMP_SEPARATOR);
}

QImage PushSheet() {
    Board board({QStringLiteral("0 normal"), QStringLiteral("1 mouse over"), QStringLiteral("2 pressed"),
                 QStringLiteral("3 disabled")});
    const QString button = QStringLiteral("button_%1.bmp");
    // One entry per sheet row, with the fields in the order of PushRow. The entry with the select
    // flag has to spell out `false` for the separator, because a later positional value cannot be
    // given without it.
    const std::vector<PushRow> rows = {
        {QStringLiteral("style 0: icon above, separator (tool row)"), {96, 72}, 0, 1, 0,
         QStringLiteral("MainBtn_%1.bmp"), QStringLiteral("Setting_%1.bmp"), QStringLiteral("设置"), true},
        {QStringLiteral("style 0 without icon: nothing over the background"), {96, 72}, 0, 1, 0,
         QStringLiteral("MainBtn_%1.bmp"), {}, QStringLiteral("Hidden"), true},
        {QStringLiteral("style 1: icon left of caption"), {120, 30}, 1, 4, 4, button, QStringLiteral("quary_%1.bmp"),
         QStringLiteral("查询")},
        {QStringLiteral("style 2: caption only"), {110, 30}, 2, 4, 4, button, {}, QStringLiteral("确定 OK")},
        {QStringLiteral("style 2: caption wider than the button (left-aligned)"), {80, 30}, 2, 4, 4, button, {},
         QStringLiteral("A caption far too long")},
        {QStringLiteral("style 2 with the select flag (white caption)"), {110, 30}, 2, 4, 4,
         QStringLiteral("analModule_%1.bmp"), {}, QStringLiteral("HRV"), false, 1},
        {QStringLiteral("style 3: caption at the right"), {120, 30}, 3, 4, 4, button, {}, QStringLiteral("Right")},
        {QStringLiteral("style 4: icon only"), {60, 44}, 4, 4, 4, button, QStringLiteral("LeadPicture_%1.bmp"),
         QStringLiteral("never shown")},
        {QStringLiteral("style 4 without icon (close button, caps 0/0)"), {28, 24}, 4, 0, 0,
         QStringLiteral("Main_Close_%1.bmp"), {}, {}},
        {QStringLiteral("paging, caps 30/0"), {44, 24}, 2, 30, 0, QStringLiteral("FirstPage_%1.bmp"), {}, {}},
        {QStringLiteral("left cap = bitmap width: whole bitmap stretched"), {110, 30}, 2, 40, 4, button, {},
         QStringLiteral("Whole")},
        {QStringLiteral("style 5: draws nothing"), {110, 30}, 5, 4, 4, button, {}, QStringLiteral("Five")},
        {QStringLiteral("style 7: draws nothing"), {110, 30}, 7, 4, 4, button, {}, QStringLiteral("Seven")},
    };
    for (const PushRow& row : rows) {
        const int top = board.Row(row.label, row.size.height());
        for (int state = 0; state < 4; ++state) {
            auto* control = board.Place<CVelmoraBTN>(state, top, row.size);
            DressPush(control, row);
            // The disabled look is reached through the widget's own enabled flag, the other three
            // through SetButtonState. Column numbers and button states are the same numbers here.
            if (state == 3)
                control->setEnabled(false);
            else
                control->SetButtonState(state);
        }
    }
    const int top = board.Row(QStringLiteral("style 6: colour swatch (state 2 also with the press flag)"), 30);
    for (int state = 0; state < 4; ++state) {
        auto* control = board.Place<CVelmoraBTN>(state, top, {110, 30});
        // This row skips DressPush: a swatch gets two colours instead of bitmaps, so no bitmap is
        // set.
        control->SetStyle(6);
        control->setText(QStringLiteral("Swatch"));
        control->SetBtnColor(RGB(255, 170, 60));
        control->SetTextColor(RGB(40, 40, 120));
        if (state == 3)
            control->setEnabled(false);
        else
            control->SetButtonState(state);
    }
    return board.Render();
}

// --- the toggle button ---

QImage ToggleSheet() {
    Board board({QStringLiteral("normal"), QStringLiteral("hover"), QStringLiteral("held down"),
                 QStringLiteral("checked"), QStringLiteral("checked, hover"), QStringLiteral("disabled")});
    struct ToggleRow {
        QString label;
        QSize size;
        int mode;
        QString background, icon, caption;
        int left, right;
    };
    // The modes follow the numbering passed to SetStyle. The colour button in the last row has
    // empty patterns and so gets neither background nor icon.
    const std::vector<ToggleRow> rows = {
        {QStringLiteral("mode 0: icon above, separator"), {96, 72}, 0, QStringLiteral("MainBtn_%1.bmp"),
         QStringLiteral("Register_%1.bmp"), QStringLiteral("登记"), 1, 0},
        {QStringLiteral("mode 1: icon left"), {120, 30}, 1, QStringLiteral("button_%1.bmp"),
         QStringLiteral("quary_%1.bmp"), QStringLiteral("Query"), 4, 4},
        {QStringLiteral("mode 2: caption only"), {110, 30}, 2, QStringLiteral("button_%1.bmp"), {},
         QStringLiteral("Toggle"), 4, 4},
        {QStringLiteral("mode 4: icon only"), {60, 44}, 4, QStringLiteral("button_%1.bmp"),
         QStringLiteral("ExportCases_%1.bmp"), QStringLiteral("never shown"), 4, 4},
        {QStringLiteral("mode 6: colour button"), {110, 30}, 6, {}, {}, QStringLiteral("Colour"), 4, 4},
    };
    for (const ToggleRow& row : rows) {
        const int top = board.Row(row.label, row.size.height());
        for (int column = 0; column < 6; ++column) {
            auto* control = board.Place<CQorToggleButton>(column, top, row.size);
            control->SetStyle(row.mode);
            control->SetBmpFormat(row.left, row.right);
            control->SetFontSize(10, 600, kFace);
            control->setText(row.caption);
            // The colours are set in every mode, although the row for mode 6 is the one meant to
            // show them.
            control->SetBtnColor(RGB(120, 200, 120));
            control->SetTextColor(RGB(0, 0, 0));
            for (int state = 0; state < 4; ++state) {
                // The last argument selects the kind of bitmap: 0 for the background, 1 for the
                // icon and, below, 2 for the separator.
                if (!row.background.isEmpty()) control->SetOneBmp(state, row.background.arg(state), 0);
                if (!row.icon.isEmpty()) control->SetOneBmp(state, row.icon.arg(state), 1);
            }
            control->SetOneBmp(0, QStringLiteral("SeperatLine.bmp"), 2);
            // Unlike the push buttons, these are brought into their states by events, so the sheet
            // also exercises the control's own event handling. Column 0 gets no event. All setters
            // have to run before this point, since the last event decides what is drawn.
            switch (column) {
            case 1: Hover(control); break;
            case 2: Press(control); break;
            case 3:
                // A full click switches the button to checked. The Leave afterwards takes the
                // pointer away, so that the column shows the checked look without hover.
                Press(control);
                Release(control);
                Send(control, QEvent(QEvent::Leave));
                break;
            case 4:
                // The same click as in the column before, but the pointer enters at the end
                // instead of leaving.
                Press(control);
                Release(control);
                Hover(control);
                break;
            case 5: control->setEnabled(false); break;
            default: break;
            }
        }
    }
    return board.Render();
}

// --- the bitmap button ---

QImage BitmapButtonSheet() {
    Board board({QStringLiteral("0 normal"), QStringLiteral("1 mouse over"), QStringLiteral("2 pressed"),
                 QStringLiteral("3 disabled")});
    int top = board.Row(QStringLiteral("CBmpButton: paints nothing itself"), 30);
    for (int state = 0; state < 4; ++state) {
        auto* control = board.Place<CBmpButton>(state, top, {110, 30});
        // Each button receives only the bitmap of the state it is put into, which is enough
        // because the state does not change again.
        control->SetOneBmp(state, QStringLiteral("button_%1.bmp").arg(state), VELMORA_BMP_BACKGROUND);
        control->setText(QStringLiteral("Bitmap"));
        if (state == 3)
            control->setEnabled(false);
        else
            control->SetButtonState(state);
    }
    top = board.Row(QStringLiteral("CBmpButton::DrawButton of the state bitmap"), 30);
    for (int state = 0; state < 4; ++state) {
        // This button is never shown. It lends its bitmap store and its DrawButton method to paint
        // into a plain image, which a label then displays in the cell.
        CBmpButton painter;
        QImage picture(110, 30, QImage::Format_RGB32);
        picture.fill(Qt::white);
        {
            // The inner block destroys the device context before the picture is converted to a
            // pixmap, so the drawing has ended by then.
            platform::ui::DeviceContext dc(&picture);
            painter.DrawButton(dc, RECT{0, 0, 110, 30},
                               painter.BmpManage().GetBmp(QStringLiteral("button_%1.bmp").arg(state)));
        }
        auto* label = board.Place<QLabel>(state, top, {110, 30});
        label->setPixmap(QPixmap::fromImage(picture));
    }
    return board.Render();
}

// --- the group box ---

QImage GroupBoxSheet() {
    Board board({QStringLiteral("alignment 0 (left)"), QStringLiteral("1 (centre)"), QStringLiteral("2 (right)"),
                 QStringLiteral("7 (left)")});
    const struct {
        QString label;
        XPGroupBoxStyle style;
    } rows[] = {{QStringLiteral("frame style"), XPGB_FRAME}, {QStringLiteral("box style"), XPGB_WINDOW}};
    // One value per column, so the array must be as long as the column loop and the headings. The
    // 7 lies outside the three regular alignments and shows what the box does with such a value.
    const uint32_t alignments[] = {0, 1, 2, 7};
    for (const auto& row : rows) {
        const int top = board.Row(row.label, 90);
        for (int column = 0; column < 4; ++column) {
            auto* box = board.Place<CXPGroupBox>(column, top, {132, 90});
            // The setters return the box, which allows the chain. The width of 132 leaves a gap of
            // 8 pixels to the next cell.
            box->SetXPGroupStyle(row.style).SetAlignment(alignments[column]).SetFontSizeByPoint(10);
            box->SetText(QStringLiteral("过滤 Filter"));
        }
    }
    return board.Render();
}

// --- window bases, message box, edits ---

// Pictures with a label above each, `columns` to a row.
QImage PictureSheet(const std::vector<std::pair<QString, QImage>>& pictures, int columns) {
    // The largest width and the largest height, taken separately, set one cell size for all
    // pictures. Smaller pictures are not scaled and sit at the top left of their cell.
    int cellWidth = 0;
    int cellHeight = 0;
    for (const auto& [label, picture] : pictures) {
        cellWidth = std::max(cellWidth, picture.width());
        cellHeight = std::max(cellHeight, picture.height());
    }
    cellWidth += 2 * kMargin;
    // Room for the label: the picture starts 32 pixels below the cell top, which leaves 8 pixels
    // between it and the next row.
    cellHeight += 40;
    // Division rounding up, so a part-filled last row still counts: 5 pictures in 2 columns give
    // (5 + 1) / 2 = 3 rows. `columns` must be at least 1. Without pictures there are 0 rows and
    // the sheet is a strip of 320 x 10.
    const int rows = (int(pictures.size()) + columns - 1) / columns;
    QImage sheet(std::max(columns * cellWidth + kMargin, 320), rows * cellHeight + kMargin, QImage::Format_RGB32);
    sheet.fill(QColor(236, 242, 248));
    QPainter painter(&sheet);
    painter.setFont(QApplication::font());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Pictures fill the rows from left to right. With a cell of 340 x 200 and 2 columns,
        // picture 3 goes to column 1, row 1, at x = 350 and y = 210.
        const int x = kMargin + int(i % columns) * cellWidth;
        const int y = kMargin + int(i / columns) * cellHeight;
        painter.setPen(Qt::black);
        painter.drawText(QRect(x, y, cellWidth - kMargin, 30), Qt::AlignLeft | Qt::TextWordWrap, pictures[i].first);
        painter.drawImage(x, y + 32, pictures[i].second);
    }
    return sheet;
}

// The language texts the boxes and edits show (the Chinese text set), for the gallery's run.
void InstallTexts() {
    // Static, so the folder and its file live until the program ends and not just until this call
    // returns.
    static QTemporaryDir folder;
    static bool done = false;
    if (done || !folder.isValid()) return;
    // Set before the file is opened: if opening fails, later calls return at once and the language
    // settings are left as they were.
    done = true;
    QFile file(folder.filePath(QStringLiteral("Chinese.ini")));
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(QStringLiteral("[Setting]\r\nLanguage=0\r\n[String]\r\nIDS12504=警告\r\nIDS12620=警告\r\n"
                              "IDS12621=关闭\r\nIDS13001=确定\r\nIDS13002=取消\r\nIDS13003=是\r\nIDS13004=否\r\n")
                   .toUtf8());
    // Closing writes out the buffered text, which must be on disk before the locale looks for the
    // file.
    file.close();
    // The folder has to be known before the language is chosen, so that the lookup can find the
    // file.
    CLanguageLocale::GetInstance()->AddCatalogLookupPath(folder.path().toStdString());
    CLanguageLocale::GetInstance()->SetLanguage(0);
}

// The caller keeps the window and must have finished its setup and size. The window is hidden
// again, so the next picture starts without it on the screen.
QImage Grab(QWidget& window) {
    window.show();
    QApplication::processEvents();
    QImage image = window.grab().toImage();
    window.hide();
    return image;
}

QImage DialogBaseSheet() {
    InstallTexts();
    std::vector<std::pair<QString, QImage>> pictures;
    struct Variant {
        QString label;
        bool exit;
        bool icon;
        COLORREF back;
    } variants[] = {
        {QStringLiteral("modal base: title bar, exit button 1123"), true, false, 0xFFFFFF},
        {QStringLiteral("exit button hidden: title to R - 1"), false, false, 0xFFFFFF},
        {QStringLiteral("icon flag with icon: text 42 px in"), true, true, 0xFFFFFF},
        {QStringLiteral("back colour set"), true, false, 0xFCF6EE},
    };
    for (const Variant& v : variants) {
        // The dialog is never executed, only shown by Grab, so its initialisation is called by
        // hand. All settings are made before that call. The dialog is a local object and is gone
        // before the next variant is built.
        CVelmoraModalBaseDlg dialog(0);
        dialog.resize(320, 160);
        dialog.SetTitle(QStringLiteral("系统设置"));
        dialog.ShowExitBtn(v.exit);
        dialog.SetTitleIconFlag(v.icon);
        // The path is set for every variant, so the difference between the pictures comes from the
        // icon flag alone.
        dialog.SetTitleIconPath(QStringLiteral("Setting_0.bmp"));
        dialog.SetBackColor(v.back);
        dialog.OnInitDialog();
        pictures.emplace_back(v.label, Grab(dialog));
    }
    CVelmoraBaseWnd page;
    page.resize(320, 160);
    // The page is the parent and deletes the label; the page itself is a local object and needs no
    // initialisation call here.
    auto* text = new QLabel(QStringLiteral("child page: static text over the page colour"), &page);
    text->setGeometry(16, 60, 290, 24);
    pictures.emplace_back(QStringLiteral("child page (CVelmoraBaseWnd)"), Grab(page));
    return PictureSheet(pictures, 2);
}

QImage MessageBoxSheet() {
    InstallTexts();
    std::vector<std::pair<QString, QImage>> pictures;
    struct Variant {
        QString label;
        int layout;
        int icon;
        bool toast;
    } variants[] = {
        {QStringLiteral("layout 0: OK, with icon"), 0, 1, false},
        {QStringLiteral("layout 1: OK and Cancel"), 1, 1, false},
        {QStringLiteral("layout 2: Yes, No and Cancel"), 2, 1, false},
        {QStringLiteral("layout 0 without icon"), 0, 0, false},
        {QStringLiteral("toast: the OK button reads 12621"), 0, 1, true},
    };
    // The toast would slide in: shown at once here.
    platform::ui::SetAnimationsEnabled(false);
    for (const Variant& v : variants) {
        // The layout number chooses the set of buttons and goes in through the constructor
        // together with the icon number. The empty string is the same for all variants.
        CVelmoraMessageBox box(QStringLiteral("确定要删除选中的病例吗？"), QString(), v.layout, v.icon);
        // The toast flag is set before the layout is loaded and the box initialised, and the
        // picture is taken last; keep this order when adding a variant.
        box.SetPopTipWndFlag(v.toast);
        box.LoadHostLayout();
        box.OnInitDialog();
        pictures.emplace_back(v.label, Grab(box));
    }
    // The switch is not tied to a single box, so it is turned on again for whatever runs later.
    // That must wait until the last box has been grabbed.
    platform::ui::SetAnimationsEnabled(true);
    return PictureSheet(pictures, 2);
}

QImage EditSheet() {
    Board board({QStringLiteral("normal"), QStringLiteral("invalid / hover"), QStringLiteral("focus"),
                 QStringLiteral("disabled")});
    {
        const int top = board.Row(QStringLiteral("CQorEdit_Regular integer 10-20 (\"15\", \"25\")"), 26);
        // One text per column. The 25 lies above the limit of 20 and so gives the invalid look;
        // the other three are within 10 to 20.
        const QString texts[] = {QStringLiteral("15"), QStringLiteral("25"), QStringLiteral("15"), QStringLiteral("15")};
        for (int column = 0; column < 4; ++column) {
            // The upper limit is passed before the lower one. The constructor takes several values
            // besides the parent, so Place cannot be used and its position formula is repeated
            // below.
            auto* edit = new CQorEdit_Regular(QOR_EDIT_INTEGER | QOR_EDIT_MINIMUM | QOR_EDIT_MAXIMUM, 20, 10, 0,
                                              board.Surface());
            edit->setGeometry(kMargin + kLabelWidth + column * kCellWidth, top, 120, 26);
            edit->SetWindowTextW(texts[column]);
            // The surface is not visible yet; Qt remembers the request and gives the edit the
            // focus once its window becomes active.
            if (column == 2) edit->setFocus();
            if (column == 3) edit->setEnabled(false);
        }
    }
    for (int kind = 0; kind < 2; ++kind) {
        const int top = board.Row(kind == 0 ? QStringLiteral("CVelmoraEditEx (white box)")
                                            : QStringLiteral("CVelmoraEditTip"), 26);
        for (int column = 0; column < 4; ++column) {
            // The two branches create different classes, and a conditional expression needs one
            // common type. The cast to the shared base supplies it, and the setup below then
            // serves both kinds.
            CVelmoraEditBase* edit = kind == 0 ? static_cast<CVelmoraEditBase*>(board.Place<CVelmoraEditEx>(column, top, {120, 26}))
                                               : board.Place<CVelmoraEditTip>(column, top, {120, 26});
            edit->SetInputParameter(INPUT_TEXT, QStringLiteral("姓名"), 0, 0, 20, true);
            edit->setText(QStringLiteral("张三"));
            // Column 2 gets no treatment in these rows: a window has one focus widget, and a
            // request here would take the focus from the regular edit above.
            if (column == 1) Hover(edit);
            if (column == 3) edit->setEnabled(false);
        }
    }
    return board.Render();
}

// The case list: ticked, unticked and inactive boxes, locked and unlocked rows, the clicked row's
// focus icons, a selected row, a red mark cell and the three caption alignments of the header.
QImage ListSheet() {
    QWidget window;
    window.resize(620, 260);
    // The window is the parent and deletes the list when it goes out of scope at the end of the
    // function.
    auto* list = new CListCtrlCl(&window);
    list->setGeometry(kMargin, kMargin, 600, 240);
    // The third argument is the alignment and the fourth the width. The widths add up to 580,
    // which fits into the list's 600 pixels, and the values 0, 1 and 2 all occur as alignments.
    list->InsertColumn(0, QStringLiteral("选择"), 0, 70);
    list->InsertColumn(1, QStringLiteral("锁定"), 2, 60);
    list->InsertColumn(2, QStringLiteral("姓名"), 0, 120);
    list->InsertColumn(3, QStringLiteral("记录时间"), 2, 180);
    list->InsertColumn(4, QStringLiteral("状态"), 1, 150);
    const QString names[] = {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五"),
                             QStringLiteral("赵六"), QStringLiteral("孙七"), QStringLiteral("周八")};
    const QString states[] = {QStringLiteral("已分析"), QStringLiteral("未分析"), QStringLiteral("已打印"),
                              QStringLiteral("已分析"), QStringLiteral("未分析"), QStringLiteral("已锁定")};
    for (int row = 0; row < 6; ++row) {
        // The item text fills column 0. Column 1 gets no text, since its lock state comes from the
        // flags set below.
        list->InsertItem(row, QString::number(row + 1));
        list->SetItemText(row, 2, names[row]);
        list->SetItemText(row, 3, QStringLiteral("2026-12-%1 08:30").arg(10 + row));
        list->SetItemText(row, 4, states[row]);
    }
    // Both getters return references, so the assignments replace the list's own flags. They hold
    // one entry per row and come after the insertion loop, when the six rows exist.
    list->GetLockFlag() = {false, true, false, true, false, true};
    list->GetLButtonClick() = {false, false, true, false, false, false};
    // Rows 1 and 3 get the value 1 and row 4 the value 2, while the remaining rows keep what
    // InsertItem gave them. That covers the three looks of the box.
    list->GetItemSelFlag()[1].check = 1;
    list->GetItemSelFlag()[3].check = 1;
    list->GetItemSelFlag()[4].check = 2;
    // The column comes first, then the row: the columns end at 4, so the 5 can only be the last
    // row.
    list->AddMarkCell(4, 5);
    // The same row that has its click flag set above, so the selection and the focus icons appear
    // together.
    list->selectRow(2);
    return Grab(window);
}

// The drop-down choice list over a wide and a narrow anchor, and the right-aligned label in two
// colourings and empty.
QImage ListWndSheet() {
    std::vector<std::pair<QString, QImage>> pictures;
    for (const int anchorWidth : {260, 40}) {
        // Declared before the list, and so destroyed after it. In the reverse order the owner
        // would delete a child that is a local object.
        QWidget owner;
        owner.resize(300, 200);
        CVelmoraListWnd list(&owner);
        list.AddChoice(QStringLiteral("全部事件"), 0);
        list.AddChoice(QStringLiteral("房颤"), 1);
        list.AddChoice(QStringLiteral("室性早搏"), 0);
        list.AddChoice(QStringLiteral("停搏"), 0);
        // The anchor and the choices must be in place before UpdateSizeAndPosition, which works
        // out the geometry of the window that Grab then shows.
        list.SetListRect(QRect(10, 180, anchorWidth, 20));
        list.UpdateSizeAndPosition();
        pictures.emplace_back(QStringLiteral("CVelmoraListWnd, anchor %1 px").arg(anchorWidth), Grab(list));
    }
    const struct {
        // Plain ASCII, because the captions are converted with QLatin1String below; the Chinese
        // texts are kept as QString for that reason.
        const char* caption;
        QString text;
        COLORREF textColour;
        COLORREF background;
    } labels[] = {{"CVelmoraStatic", QStringLiteral("病例总数: 128"), RGB(0, 0, 0), RGB(255, 255, 255)},
                  {"CVelmoraStatic, own colours", QStringLiteral("已选择 3 例"), RGB(255, 255, 255), RGB(7, 63, 140)},
                  {"CVelmoraStatic, empty", QString(), RGB(0, 0, 0), RGB(216, 233, 236)}};
    for (const auto& l : labels) {
        CVelmoraStatic label;
        label.resize(260, 28);
        label.SetText(l.text);
        label.SetTextColor(l.textColour);
        label.SetBkColor(l.background);
        pictures.emplace_back(QLatin1String(l.caption), Grab(label));
    }
    return PictureSheet(pictures, 2);
}

// The disk-usage bar at 0, 50 and 100 % with enough space, and red when short of space.
QImage DiskBarSheet() {
    std::vector<std::pair<QString, QImage>> pictures;
    // Used space is total minus free. The two short drives differ in kind: 14 of 15.6 GB leaves 90
    // % free but few gigabytes, while 75 of 500 GB leaves more gigabytes but only 15 %.
    const struct {
        const char* caption;
        double freeGb;
        double totalGb;
    } drives[] = {{"empty drive", 500, 500}, {"50 % used, 250 GB free", 250, 500},
                  {"10 % used, 14 GB free (short)", 14, 15.6}, {"85 % used (short)", 75, 500}, {"full", 0, 500}};
    for (const auto& drive : drives) {
        QWidget owner;
        // The owner deletes the bar at the end of each pass. The owner is never shown itself;
        // QWidget::grab can also render a widget whose parent is hidden.
        auto* bar = new CVelmoraProCtrl(&owner);
        bar->resize(260, 22);
        const double gb = 1024.0 * 1024.0 * 1024.0;
        // Replaces the query of a real disk with the numbers from the table, so the picture does
        // not depend on the machine. The lambda holds `drive` and `gb` by reference and is
        // therefore valid only within this pass of the loop.
        bar->SetSpaceProvider([&](const QString&) {
            return std::optional<CVelmoraProCtrl::DiskSpace>(
                CVelmoraProCtrl::DiskSpace{uint64_t(drive.totalGb * gb), uint64_t(drive.freeGb * gb)});
        });
        // Comes after the provider, so that the values are taken from it. The provider ignores the
        // path, which need not exist.
        bar->SetDiskInfo(QStringLiteral("/data"), 1196);
        pictures.emplace_back(QLatin1String(drive.caption), Grab(*bar));
    }
    return PictureSheet(pictures, 2);
}

// A splash showing a chosen logo file (empty: the file is missing) whatever the language.
class SplashWithLogo : public CVelmoraSplashDlg {
public:
    // The logo name is fixed for the life of the object; an empty one stands for the missing file.
    explicit SplashWithLogo(const QString& logo) : m_logo(logo) {}

protected:
    QImage LoadSkinBitmap(const QString&) const override {
        // The requested name is ignored, so each bitmap the splash asks for through this method
        // becomes the chosen logo. Returning an empty image imitates a file that could not be
        // loaded. Calls made inside the base constructor would not arrive here, because virtual
        // calls do not reach a derived class at that stage.
        return m_logo.isEmpty() ? QImage() : CVelmoraSplashDlg::LoadSkinBitmap(m_logo);
    }

private:
    QString m_logo;
};

// The splash with the logo of each language group, and without a logo file. The splash opens
// maximised; here it is drawn 560 x 340.
QImage SplashSheet() {
    std::vector<std::pair<QString, QImage>> pictures;
    struct Logo {
        QString label;
        int language;
    } logos[] = {{QStringLiteral("Chinese (and every other language): BigLogo1.bmp"), LANGUAGE_CHINESE},
                 {QStringLiteral("English, German, Turkish: BigLogo2.bmp"), LANGUAGE_ENGLISH},
                 {QStringLiteral("Czech: BigLogo3.bmp"), LANGUAGE_CZECH},
                 {QStringLiteral("logo file missing: plain white"), -1}};
    for (const Logo& logo : logos) {
        // The file name comes from the splash's own mapping, so a change there shows up in the
        // picture. The -1 is not a language and is turned into an empty name before the mapping is
        // asked.
        SplashWithLogo splash(logo.language < 0 ? QString() : CVelmoraSplashDlg::LogoFileName(logo.language));
        splash.LoadHostLayout();
        splash.OnInitDialog();
        // The maximised state must be cleared after the initialisation and before the resize;
        // otherwise showing the window would override the chosen size.
        splash.setWindowState(Qt::WindowNoState);
        splash.resize(560, 340);
        pictures.emplace_back(logo.label, Grab(splash));
    }
    return PictureSheet(pictures, 2);
}

// A settings page of the sheet: a few labelled edits and a tick box.
QWidget* SheetPage(const QStringList& labels, QSize size) {
    // The page has no parent when it is returned and the caller passes it on to AddPage. The
    // labels, edits and tick box belong to the page and are deleted with it.
    auto* page = new QWidget;
    page->resize(size);
    int y = 12;
    for (const QString& text : labels) {
        auto* label = new QLabel(text, page);
        label->setGeometry(12, y, 110, 24);
        auto* edit = new QLineEdit(page);
        // The edit ends 18 pixels before the right edge: a page of 320 gives a width of 174, from
        // x = 128 to 302.
        edit->setGeometry(128, y, size.width() - 146, 24);
        y += 34;
    }
    auto* tick = new QCheckBox(QStringLiteral("保存为默认设置"), page);
    // The tick box follows the last edit, because y has already moved on by 34 per label; three
    // labels put it at y = 114.
    tick->setGeometry(12, y, 200, 24);
    return page;
}

// A sheet without its title picture.
class SheetWithoutTitle : public CVelmoraPropertySheet {
public:
    using CVelmoraPropertySheet::CVelmoraPropertySheet;

protected:
    QImage LoadSkinBitmap(const QString& name) const override {
        // Only the title picture is withheld. Other names go to the base class, so the rest of the
        // sheet looks as usual and the effect of the missing file stands alone.
        return name == QLatin1String("title.bmp") ? QImage() : CVelmoraPropertySheet::LoadSkinBitmap(name);
    }
};

// The property sheet on its first and second page, and without "title.bmp".
QImage PropertySheetSheet() {
    InstallTexts();
    std::vector<std::pair<QString, QImage>> pictures;
    // Shared by all three sheets, so they have the same two pages and differ only in the chosen
    // page or the missing title. The pages differ in size, which shows how the sheet copes with
    // unequal ones.
    auto fill = [](CVelmoraPropertySheet& sheet) {
        sheet.AddPage(SheetPage({QStringLiteral("医院名称"), QStringLiteral("科室"), QStringLiteral("报告标题")},
                                QSize(320, 190)),
                      QStringLiteral("常规"));
        sheet.AddPage(SheetPage({QStringLiteral("打印机"), QStringLiteral("纸张")}, QSize(300, 170)),
                      QStringLiteral("打印"));
    };
    for (const unsigned page : {0u, 1u}) {
        // The last argument is the zero-based index of the page to open with. It is given before
        // the pages exist, so both must be added before OnInitDialog.
        CVelmoraPropertySheet sheet(QStringLiteral("报告设置"), nullptr, page);
        fill(sheet);
        sheet.OnInitDialog();
        pictures.emplace_back(page == 0 ? QStringLiteral("CVelmoraPropertySheet: pages at (111, 11), frame at (110, 10)")
                                        : QStringLiteral("second page chosen"),
                              Grab(sheet));
    }
    SheetWithoutTitle bare(QStringLiteral("报告设置"));
    fill(bare);
    bare.OnInitDialog();
    pictures.emplace_back(QStringLiteral("title.bmp missing: no caption or border painted"), Grab(bare));
    return PictureSheet(pictures, 2);
}

}  // namespace

std::vector<Sheet> Sheets() {
    // The functions are stored here, not called, so building the table draws none of these
    // pictures. The names identify the sheets and the order is the order of the returned list; the
    // settings dialogs are appended after it.
    std::vector<Sheet> sheets = {
        {QStringLiteral("CVelmoraBTN"), PushSheet},
        {QStringLiteral("CQorToggleButton"), ToggleSheet},
        {QStringLiteral("CBmpButton"), BitmapButtonSheet},
        {QStringLiteral("CXPGroupBox"), GroupBoxSheet},
        {QStringLiteral("CVelmoraModalBaseDlg"), DialogBaseSheet},
        {QStringLiteral("CVelmoraMessageBox"), MessageBoxSheet},
        {QStringLiteral("CVelmoraEdit"), EditSheet},
        {QStringLiteral("CListCtrlCl"), ListSheet},
        {QStringLiteral("CVelmoraListWnd"), ListWndSheet},
        {QStringLiteral("CVelmoraProCtrl"), DiskBarSheet},
        {QStringLiteral("CVelmoraSplashDlg"), SplashSheet},
        {QStringLiteral("CVelmoraPropertySheet"), PropertySheetSheet},
    };
    // The settings dialogs.
    for (Sheet& sheet : SettingsDialogSheets()) sheets.push_back(std::move(sheet));
    return sheets;
}

}  // namespace gallery
