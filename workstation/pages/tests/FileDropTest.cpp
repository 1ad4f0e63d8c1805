/*
 * Drives a drop target and the case-drop function without a real drag. The first test feeds
 * hand-built mime data to the target and reads what its recording page was handed. The second
 * calls DropCaseFile directly with a counting callback in place of the wave dialog, so only the
 * decision to open is tested. Both use real files in a temporary directory that is removed when
 * the test ends.
 */
#include <WorkstationPages/FileDrop.h>

#include <WorkstationCases/ItCaseRecord.h>

#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>

namespace workstation::pages {
namespace {

namespace ui = platform::ui;

struct RecordingPage : IFileDropHandler {
    std::vector<QStringList> drops;
    void OnDropFile(const QStringList& files) override { drops.push_back(files); }
};

TEST(FileDrop, TheTargetHandsOnlyFileListsToThePage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.ECG"));
    std::ofstream(file.toStdString()) << "x";
    RecordingPage page;
    CDropTarget target(&page);

    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    // The link effect is offered even for plain text, so only the result of Drop tells whether the
    // data was taken.
    EXPECT_EQ(target.DragEnter(text, {}), ui::DROPEFFECT_LINK_VALUE);
    EXPECT_FALSE(target.Drop(text, {}));
    EXPECT_TRUE(page.drops.empty());

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(dir.path())});
    EXPECT_EQ(target.DragOver(files, {}), ui::DROPEFFECT_LINK_VALUE);
    EXPECT_TRUE(target.Drop(files, {}));
    ASSERT_EQ(page.drops.size(), 1u);
    // The folder is passed on too; the target does not filter the list.
    EXPECT_EQ(page.drops[0].size(), 2);
    EXPECT_EQ(page.drops[0][0], file);

    CDropTarget orphan(nullptr);  // a target without a page takes the drop and does nothing
    EXPECT_TRUE(orphan.Drop(files, {}));
}

TEST(FileDrop, TheFirstFileCountsAFolderDoesNothingAndAnUnreadableFileOpensTheWaveTest)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("garbage.ECG"));
    std::ofstream(garbage.toStdString()) << "this is no record";
    CItCaseRecord record;
    int opened = 0;
    const auto open = [&](CItCaseRecord& r) {
        // The callback must get the caller's own record, not a copy, hence the comparison of
        // addresses.
        EXPECT_EQ(&r, &record);
        ++opened;
    };
    struct Case {
        QStringList files;
        int opened;
    } cases[] = {
        {{dir.path()}, 0},             // a folder
        {{dir.path(), garbage}, 0},    // the first (a folder) counts
        {{garbage, dir.path()}, 1},    // a file that does not load still opens the dialog
        {{}, 0},
    };
    for (const Case& c : cases) {
        opened = 0;
        DropCaseFile(c.files, record, open);
        EXPECT_EQ(opened, c.opened) << c.files.join(QLatin1Char(' ')).toStdString();
    }
}

}  // namespace
}  // namespace workstation::pages
