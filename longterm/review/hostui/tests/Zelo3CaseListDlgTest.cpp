// The Zelo 3 case chooser over a card built from real recordings.
#include <HolterHostUi/Zelo3CaseListDlg.h>

#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <RecorderCards.h>

#include <platform/ui/MessageBox.h>

#include <QDir>
#include <QHeaderView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;

namespace {

// The step has to end the dialog itself; otherwise the guard does it after 30 seconds with -1,
// which matches neither IDOK nor IDCANCEL. An empty step is not allowed here, since it is called
// unchecked.
int RunModal(CVelmoraModalBaseDlg& dialog, const std::function<void()>& step)
{
    QTimer::singleShot(0, &dialog, [&] { step(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dialog, [&] { dialog.EndDialog(-1); });
    guard.start(30000);
    return dialog.DoModal();
}

// Stands in for the message box while it lives: each request is stored and answered with IDOK at
// once, so OnBnClickedOk() does not wait for a user. The hook holds this object's address, so it
// must stay in place until its destructor puts the previous hook back.
class MessageRecorder {
public:
    MessageRecorder()
    {
        m_previous = SetVelmoraMessageBoxHook([this](const VelmoraMessageBoxRequest& request) {
            boxes.push_back(request);
            return platform::ui::IDOK;
        });
    }
    ~MessageRecorder() { SetVelmoraMessageBoxHook(m_previous); }
    std::vector<VelmoraMessageBoxRequest> boxes;

private:
    VelmoraMessageBoxHook m_previous;
};

// The point is in viewport coordinates, the same as visualItemRect() returns, and the click goes
// to the viewport because the chooser's event filter listens there.
void ClickAt(QTableWidget* list, QPoint point)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
}

class Zelo3Chooser : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_card.isValid());
        // A fresh card is built for each test, so no test depends on what another one did to its
        // files.
        ASSERT_TRUE(recorder_cards::BuildZelo3Card(Root()));
    }
    fs::path Root() const { return fs::path(m_card.path().toStdString()); }

    QTemporaryDir m_card;
};

TEST_F(Zelo3Chooser, ListsTheRecordingsAndReadsTheChosenOne)
{
    // Declared before the dialog and so destroyed after it, which keeps the hook in place for the
    // dialog's whole life.
    MessageRecorder messages;
    CZelo3CaseListDlg dialog;
    // Must come before DoModal(), because the list is read while the dialog initialises.
    dialog.SetEcgFolder(Root() / "ECG");
    const int code = RunModal(dialog, [&] {
        QTableWidget* list = dialog.List();
        // A failed ASSERT leaves just this lambda; the dialog then runs on until the guard ends
        // it, and the end code check fails as well.
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->columnCount(), 4);
        const char* captions[4] = {"数据目录", "开始时间", "结束时间", "记录时长"};
        const int widths[4] = {80, 150, 150, 150};
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(list->horizontalHeaderItem(c)->text(), QString::fromUtf8(captions[c]));
            EXPECT_EQ(list->columnWidth(c), widths[c]);
        }
        ASSERT_EQ(list->rowCount(), 2);
        // Both recordings last 30 minutes and 5 seconds. The second runs past midnight, from
        // 23:45:00 to 0:15:05, so its end carries the next day's date.
        const char* rows[2][4] = {{"0001", "2024-5-1 9:5:0", "2024-5-1 9:35:5", "00:30:05"},
                                  {"0002", "2024-5-1 23:45:0", "2024-5-2 0:15:5", "00:30:05"}};
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(list->item(r, c)->text(), QString::fromUtf8(rows[r][c])) << r << "," << c;
        }

        // OK with nothing selected: the selection message, the dialog stays.
        QTest::mouseClick(dialog.FindChildById<CVelmoraBTN>(platform::ui::IDOK), Qt::LeftButton);
        // The click is handled before mouseClick() returns, so the message is already recorded
        // here.
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].text, QString::fromUtf8("请选择病历！"));
        EXPECT_EQ(messages.boxes[0].caption, QString::fromUtf8("提示"));
        EXPECT_EQ(messages.boxes[0].showIcon, 0);
        EXPECT_TRUE(dialog.isVisible());

        // A row, then a click below the last row: nothing selected again.
        ClickAt(list, list->visualItemRect(list->item(0, 1)).center());
        EXPECT_EQ(dialog.GetSelectedRow(), 0);
        // x = 40 lies inside the first column, which is 80 wide, so the -1 comes from there being
        // no row at that height and not from missing the columns.
        ClickAt(list, QPoint(40, list->viewport()->height() - 5));
        EXPECT_EQ(dialog.GetSelectedRow(), -1);
        QTest::mouseClick(dialog.FindChildById<CVelmoraBTN>(platform::ui::IDOK), Qt::LeftButton);
        // The second message shows that the click on empty space really withdrew the earlier
        // choice of row 0.
        EXPECT_EQ(messages.boxes.size(), 2u);

        // Clicks the third column this time: the row counts, whichever cell is hit.
        ClickAt(list, list->visualItemRect(list->item(1, 2)).center());
        EXPECT_EQ(dialog.GetSelectedRow(), 1);
        const QString artefacts = QString::fromUtf8(QUENTA_ARTEFACTS_DIR);
        // The folder must exist before the picture can be saved into it.
        QDir().mkpath(artefacts);
        EXPECT_TRUE(dialog.grab().save(artefacts + QStringLiteral("/Zelo3CaseListDlg.png")));
        QTest::mouseClick(dialog.FindChildById<CVelmoraBTN>(platform::ui::IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(code, platform::ui::IDOK);
    EXPECT_EQ(dialog.GetTitle(), QString::fromUtf8("选择Zelo3病历"));
    EXPECT_EQ(dialog.GetFolderName(), QStringLiteral("0002"));
    const SDiagnosisInfo& info = dialog.GetDiagnosisInfo();
    EXPECT_EQ(info.Patient.Name, "李四");
    EXPECT_EQ(info.Record.DeviceType, 4);
    // 1805 seconds, the same length the list shows as 00:30:05.
    EXPECT_EQ(info.Record.TimeLenth, 30 * 60 + 5);
    EXPECT_EQ(info.DayCount, 1);
}

TEST_F(Zelo3Chooser, CancelAndAMissingListLeaveTheRecordAlone)
{
    struct Row {
        const char* what;
        fs::path folder;
        int rows;
    } rows[] = {
        {"card", Root() / "ECG", 2},
        {"no list", Root() / "missing", 0},
    };
    for (const Row& r : rows) {
        CZelo3CaseListDlg dialog;
        dialog.SetEcgFolder(r.folder);
        const int code = RunModal(dialog, [&] {
            // A folder without a list still gives a working table, with no rows, and Cancel must
            // end that dialog too.
            EXPECT_EQ(dialog.List()->rowCount(), r.rows) << r.what;
            // Choosing a row before Cancel shows that the choice alone fills neither the folder
            // name nor the record; that happens on OK.
            if (r.rows > 0)
                ClickAt(dialog.List(), dialog.List()->visualItemRect(dialog.List()->item(0, 0)).center());
            QTest::mouseClick(dialog.FindChildById<CVelmoraBTN>(platform::ui::IDCANCEL), Qt::LeftButton);
        });
        EXPECT_EQ(code, platform::ui::IDCANCEL) << r.what;
        EXPECT_TRUE(dialog.GetFolderName().isEmpty()) << r.what;
        EXPECT_EQ(dialog.GetDiagnosisInfo().Patient.Name, "") << r.what;
        // Compared with a newly made record, so the test does not depend on what the default value
        // is.
        EXPECT_EQ(dialog.GetDiagnosisInfo().Record.DeviceType, SDiagnosisInfo().Record.DeviceType) << r.what;
    }
}

}  // namespace
