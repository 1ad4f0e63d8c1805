// The report phrase library over a database made with the sqlite3 program: the three levels,
// the phrases and quick keys as text messages, a missing database.
#include <WorkstationReview/AnalysisDiagnosis.h>
#include <WorkstationReview/DlgReportHelper.h>

#include <platform/ui/HostWindow.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <optional>

using namespace workstation;
namespace fs = std::filesystem;

namespace {

// The target window: keeps every text message it gets (null texts as nullopt).
class Target : public platform::ui::HostWindow {
public:
    Target() : platform::ui::HostWindow(QStringLiteral("LAYOUT:no_such_layout")) {}
    struct Message {
        std::optional<std::u16string> feature, conclusion;
    };
    bool OnWindowMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, intptr_t& result) override
    {
        // Returning false leaves other messages to the window's normal handling.
        if (message != kMsgDiagnosisText) return false;
        // The parameters carry pointers to zero-terminated UTF-16 text, which is copied at once. A
        // null pointer stays distinct from an empty string, since the tests need to tell a text
        // left out from one that clears.
        const auto text = [](const void* p) {
            return p != nullptr ? std::optional(std::u16string(static_cast<const char16_t*>(p))) : std::nullopt;
        };
        messages.push_back({text(reinterpret_cast<const void*>(wParam)), text(reinterpret_cast<const void*>(lParam))});
        if (page != nullptr) page->ProcessWindowMessage(message, wParam, lParam, result);
        return true;
    }
    std::vector<Message> messages;
    // The pointer is not owned; the test that sets it also resets it.
    CAnalysisDiagnosis* page = nullptr;
};

// The phrase database, as the sqlite3 program writes it: the id in the second column.
bool MakeDatabase(const QString& path)
{
    // Each table points to the level above by its id, down to Content. The rows name no columns,
    // so their values follow the CREATE order. Class4 carries a decoy in its second name column,
    // and phrase 1001 has no Content row.
    const char* sql =
        "CREATE TABLE Class2 (Seq INTEGER, Class2ID INTEGER PRIMARY KEY, Class2NameCH TEXT);"
        "CREATE TABLE Class3 (Seq INTEGER, Class3ID INTEGER PRIMARY KEY, Class2ID INTEGER, Class3NameCH TEXT);"
        "CREATE TABLE Class4 (Seq INTEGER, Class4ID INTEGER PRIMARY KEY, Class3ID INTEGER, Class5NameCH TEXT, Class4NameCH TEXT);"
        "CREATE TABLE Content (Seq INTEGER, ContentID INTEGER PRIMARY KEY, Class4ID INTEGER, ContentName1CH TEXT, ContentName2CH TEXT);"
        "INSERT INTO Class2 VALUES (1, 10, '心律'), (2, 20, '传导');"
        "INSERT INTO Class3 VALUES (1, 100, 10, '窦性心律'), (2, 110, 10, '房性心律'), (1, 200, 20, '束支传导阻滞');"
        "INSERT INTO Class4 VALUES (1, 1000, 100, '窦性心动过速', 'wrong column'), (2, 1001, 100, '无内容', 'x'),"
        " (1, 2000, 200, '完全性右束支传导阻滞', 'y');"
        "INSERT INTO Content VALUES (1, 1, 1000, '窦性心动过速', '窦性心律，心率大于100次/分'),"
        " (1, 2, 2000, '完全性右束支传导阻滞', 'QRS时限≥120ms');";
    QProcess sqlite;
    // The SQL is passed as one argument without a shell, so its quotes and semicolons arrive
    // unchanged.
    sqlite.start(QStringLiteral("sqlite3"), {path, QString::fromUtf8(sql)});
    // The wait is also false when the program cannot be started or takes over 10 seconds, and the
    // exit code is looked at only after it finished.
    return sqlite.waitForFinished(10000) && sqlite.exitCode() == 0;
}

QStringList Names(const QListWidget* list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

struct NoBoxes {
    int shown = 0;
    NoBoxes()
    {
        // The hook answers OK instead of opening a box, which would wait for a user and stop the
        // test. It also counts the requests.
        platform::ui::SetMessageBoxHook([this](const platform::ui::MessageBoxRequest&) { return ++shown, platform::ui::IDOK; });
    }
    // The hook holds a pointer to this object, so it has to be removed before the object goes.
    ~NoBoxes() { platform::ui::SetMessageBoxHook({}); }
};

class PhraseLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.filePath(QStringLiteral("MyReportHelperNew.db"));
        ASSERT_TRUE(MakeDatabase(path)) << "the sqlite3 program";
        helper.SetDatabasePath(fs::path(path.toStdString()));
        // The first list is filled here, so the database must exist and its path be set
        // beforehand. Phrases go to the target window.
        ASSERT_TRUE(helper.Initialise(nullptr, &target));
    }
    void Select(int level, int row)
    {
        QListWidget* list = helper.List(level);
        // Only a change of row raises the event, so choosing the row that is already current would
        // do nothing.
        list->setCurrentRow(row);  // the kit turns the change into its selection event
    }

    // The folder comes first and is therefore removed last. The target is declared before the
    // helper that sends to it, and so outlives it.
    QTemporaryDir folder;
    QString path;
    Target target;
    CDlgReportHelper helper;
    NoBoxes boxes;
};

TEST_F(PhraseLibrary, LevelsFillFromTheSelectionAbove)
{
    EXPECT_EQ(helper.DatabasePath().filename(), "MyReportHelperNew.db");
    EXPECT_EQ(Names(helper.List(0)), (QStringList{"心律", "传导"}));
    EXPECT_TRUE(Names(helper.List(1)).isEmpty());
    Select(0, 0);
    // Rows 100 and 110 belong to group 10, the first entry; row 200 belongs to the other group and
    // must not appear.
    EXPECT_EQ(Names(helper.List(1)), (QStringList{"窦性心律", "房性心律"}));
    Select(1, 0);
    EXPECT_EQ(Names(helper.List(2)), (QStringList{"窦性心动过速", "无内容"})) << "the names of Class5NameCH";
    // Another group empties both lower lists before filling the second.
    Select(0, 1);
    EXPECT_EQ(Names(helper.List(1)), (QStringList{"束支传导阻滞"}));
    EXPECT_TRUE(Names(helper.List(2)).isEmpty());
    Select(1, 0);
    EXPECT_EQ(Names(helper.List(2)), (QStringList{"完全性右束支传导阻滞"}));
    EXPECT_EQ(boxes.shown, 0);
}

TEST_F(PhraseLibrary, APhraseSendsFeatureAndConclusion)
{
    // The levels are chosen from the top down, since each list stays empty until a row above it is
    // selected.
    Select(0, 0);
    Select(1, 0);
    Select(2, 0);
    ASSERT_EQ(target.messages.size(), 1u);
    // The feature is taken from ContentName2CH and the conclusion from ContentName1CH, the reverse
    // of their column order.
    EXPECT_EQ(target.messages[0].feature, u"窦性心律，心率大于100次/分");
    EXPECT_EQ(target.messages[0].conclusion, u"窦性心动过速");
}

TEST_F(PhraseLibrary, APhraseWithoutContentClearsBothEditsOfThePage)
{
    auto* page = new CAnalysisDiagnosis;
    QWidget tab;
    QWidget* layout = platform::ui::LoadLayout(QStringLiteral("LAYOUT:page_diagnose"), &tab);
    ASSERT_NE(layout, nullptr);
    page->BindPageWindows(&tab);
    target.page = page;
    auto* feature = platform::ui::FindChildByName<QPlainTextEdit>(&tab, QStringLiteral("edit_text_feature"));
    auto* result = platform::ui::FindChildByName<QPlainTextEdit>(&tab, QStringLiteral("edit_text_result"));
    // Both edits start with text, so finding them empty later proves that they were cleared.
    feature->setPlainText("a");
    result->setPlainText("b");
    Select(0, 0);
    Select(1, 0);
    // Row 1 is phrase 1001, which has no content. A message is sent all the same.
    Select(2, 1);
    ASSERT_EQ(target.messages.size(), 1u);
    // The text is empty but not null; a missing text would not compare equal here.
    EXPECT_EQ(target.messages[0].feature, u"");
    EXPECT_EQ(target.messages[0].conclusion, u"");
    EXPECT_TRUE(feature->toPlainText().isEmpty());
    EXPECT_TRUE(result->toPlainText().isEmpty());
    // The target belongs to the fixture and outlives the page, so its pointer is cleared before
    // the page is deleted.
    target.page = nullptr;
    delete page;
}

TEST_F(PhraseLibrary, QuickKeysSendTheirTextAlone)
{
    const QString expected[] = {"I",  "II", "III", "aVR", "aVL", "aVF", "V1", "V2", "V3", "V4", "V5", "V6", "V4R", "V8",
                                "V9", "P",  "T",   "QRS", "mV",  "ms",  ">",  "≥",  "<",  "≤",  "~",  "\\", "、",  "%"};
    for (int i = 0; i < kQuickKeyCount; ++i) {
        auto* key = helper.FindChildByName<QAbstractButton>(QStringLiteral("btn_quickKey_%1").arg(i));
        ASSERT_NE(key, nullptr) << i;
        EXPECT_EQ(key->text(), expected[i]);
        // The ids run in the order of the keys, which lets one be found by arithmetic.
        EXPECT_EQ(platform::ui::ControlId(key), kFirstQuickKeyId + i);
    }
    // The percent sign is the last of the 28 keys, index 27, so the first key has id 650.
    auto* percent = helper.FindChildById<QAbstractButton>(677);
    ASSERT_NE(percent, nullptr);
    percent->click();
    ASSERT_EQ(target.messages.size(), 1u);
    EXPECT_EQ(target.messages[0].feature, u"%");
    // A quick key passes null for the conclusion, which is different from the empty text that
    // clears it.
    EXPECT_FALSE(target.messages[0].conclusion.has_value());
    // Closing only hides the window.
    helper.show();
    helper.FindChildByName<QAbstractButton>(QStringLiteral("btn_close"))->click();
    EXPECT_FALSE(helper.isVisible());
    EXPECT_TRUE(helper.Initialised());
}

TEST(PhraseLibraryFile, AMissingDatabaseLeavesTheListsEmptyAndSaysNothing)
{
    QTemporaryDir folder;
    NoBoxes boxes;
    Target target;
    CDlgReportHelper helper;
    const fs::path missing = fs::path(folder.path().toStdString()) / "MyReportHelperNew.db";
    helper.SetDatabasePath(missing);
    // Initialise succeeds even without the database, so the window can still be used for its quick
    // keys.
    ASSERT_TRUE(helper.Initialise(nullptr, &target));
    for (int level = 0; level < 3; ++level) EXPECT_EQ(helper.List(level)->count(), 0);
    EXPECT_EQ(boxes.shown, 0);
    // By default SQLite creates a missing file when it opens one, so this check guards the way the
    // database is opened.
    EXPECT_FALSE(fs::exists(missing)) << "no empty database is left behind";
}

TEST_F(PhraseLibrary, KeepsAPicture)
{
    // Two selections fill all three lists for the picture without sending a phrase.
    Select(0, 0);
    Select(1, 0);
    helper.show();
    // Pending layout and paint events are handled before the window is grabbed.
    QApplication::processEvents();
    QDir().mkpath(QUENTA_ARTEFACTS_DIR);
    EXPECT_TRUE(helper.grab().toImage().save(QString(QUENTA_ARTEFACTS_DIR) + "/page_ReportHelper.png"));
    helper.hide();
}

}  // namespace
