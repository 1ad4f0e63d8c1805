// The firmware update on folders standing in for cards.
#include "RecorderSupport.h"

#include <HolterRecorderUi/ReadUpdateFileReg.h>
#include <HolterRecorderUi/RecorderRegDlg.h>
#include <HolterWidgets/DlgSystemSettingMaintain.h>

#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>

using namespace recordertest;
namespace fs = std::filesystem;

namespace {

// The preparation dialog with the file dialog answered from a list.
class ScriptedRegDlg : public CRecorderRegDlg {
public:
    // Answers are taken from the front, one for each question; an empty string stands for a
    // cancelled file dialog.
    std::deque<QString> files;
    int asked = 0;

protected:
    // Counts before it looks at the list, so a question beyond the prepared answers shows up in
    // asked. Once the list is used up it answers as if cancelled, which ends a dialog that keeps
    // asking instead of leaving the test hanging.
    QString AskFirmwareFile() override
    {
        ++asked;
        if (files.empty())
            return {};
        QString file = files.front();
        files.pop_front();
        return file;
    }
};

// The environment belongs to the whole process, so the variable is removed after each test;
// otherwise the next one would start with it.
class FirmwareUpdate : public ::testing::Test {
protected:
    void TearDown() override { unsetenv("QUENTA_REMOVABLE"); }
    fs::path Image(const std::string& name, const std::string& bytes)
    {
        const fs::path file = m_images / name;
        WriteFile(file, bytes);
        return file;
    }
    // Must stay declared before m_images, whose initializer calls it: members are initialized in
    // the order of their declaration.
    Folders m_folders;
    fs::path m_images = m_folders.Make("images");
};

}  // namespace

// A refused name brings message 300 and the file question again, until a name is accepted or the
// question is cancelled. In the third row Brask12 is refused and Brask3 accepted, giving messages
// 300 and 199 and two questions. That row has no RecorderType key and is treated as type 0.
TEST_F(FirmwareUpdate, NamesAreCheckedByTheCardsRecorderType)
{
    struct Row {
        const char* configInfo;  // null: a set-up-file card
        std::vector<std::string> chosen;
        QStringList messages;
        const char* copied;  // the name that lands on the card, or null
    };
    const Row rows[] = {
        {"RecorderType=0\r\n", {"brask3_APP_Velmora.bin", ""}, {T(300)}, nullptr},
        {"RecorderType=0\r\n", {"Brask3_APP_Velmora.bin"}, {T(199)}, "Brask3_APP_Velmora.bin"},
        {"", {"Brask12_APP_Velmora.bin", "Brask3_APP_Velmora.bin"}, {T(300), T(199)}, "Brask3_APP_Velmora.bin"},
        {"RecorderType=1\r\n", {"Brask3_APP_Velmora.bin", ""}, {T(300)}, nullptr},
        {"RecorderType=2\r\n", {"any name.bin"}, {T(199)}, "any name.bin"},
        {nullptr, {"x.bin", ""}, {T(300)}, nullptr},  // no ConfigInfo.ini: as recorder type 0
    };
    int n = 0;
    for (const Row& row : rows) {
        const fs::path card = m_folders.Make("card" + std::to_string(n++));
        if (row.configInfo)
            WriteFile(card / "ConfigInfo.ini", std::string("[RecordInfo]\r\n") + row.configInfo);
        else
            WriteFile(card / "ECGBP.SYS", std::string(1024, '\0'));
        Offer({card});
        MessageRecorder messages;
        ScriptedRegDlg dialog;
        for (const std::string& name : row.chosen)
            dialog.files.push_back(name.empty() ? QString() : QString::fromStdString(Image(name, "IMAGE " + name).string()));
        // The dialog is never opened. The call runs the whole update, from the card search to the
        // last message, before it returns.
        dialog.OnUpdateFirmware();
        // The counter was already raised when the folder was made, so a failure prints the row's
        // index plus one.
        EXPECT_EQ(messages.Texts(), row.messages) << n;
        EXPECT_EQ(dialog.asked, static_cast<int>(row.chosen.size())) << n;
        if (row.copied) {
            // The name is part of the image's content, so copying a refused image under the
            // accepted name would show.
            EXPECT_EQ(ReadFile(card / row.copied), std::string("IMAGE ") + row.copied) << n;
        }
        // One file is the card's own set-up file and the second is the image; a leftover temporary
        // file would raise the count.
        EXPECT_EQ(Snapshot(card).size(), row.copied ? 2u : 1u) << n;
    }
}

// The first pass replaces "old" with an empty file and the second replaces that with 300000 bytes,
// so both shrinking and growing an existing image are covered.
TEST_F(FirmwareUpdate, EmptyImageIsCopiedAndAnOldImageReplaced)
{
    const fs::path card = m_folders.Make("card");
    WriteFile(card / "ConfigInfo.ini", "[RecordInfo]\r\nRecorderType=3\r\n");
    WriteFile(card / "fw.bin", "old");
    Offer({card});
    for (const std::string& bytes : {std::string(), std::string(300000, 'n')}) {
        MessageRecorder messages;
        ScriptedRegDlg dialog;
        dialog.files = {QString::fromStdString(Image("fw.bin", bytes).string())};
        dialog.OnUpdateFirmware();
        EXPECT_EQ(messages.Texts(), QStringList{T(199)});
        EXPECT_EQ(ReadFile(card / "fw.bin"), bytes);
    }
}

// The two messages mark different moments: 317 when no card is there at the start, before a file
// is asked for, and 316 when the card has gone by the time the file is chosen.
TEST_F(FirmwareUpdate, NoCardOrACardGoneBeforeTheCopyIsReported)
{
    Offer({});
    {
        MessageRecorder messages;
        ScriptedRegDlg dialog;
        dialog.OnUpdateFirmware();
        EXPECT_EQ(messages.Texts(), QStringList{T(317)});
        EXPECT_EQ(dialog.asked, 0);
    }
    const fs::path card = m_folders.Make("card");
    WriteFile(card / "ConfigInfo.ini", "[RecordInfo]\r\nRecorderType=2\r\n");
    Offer({card});
    MessageRecorder messages;
    // Withdraws the card while the file question is open. The folder itself stays on disk, so a
    // copy that trusted the first search would succeed and leave fw.bin there.
    struct VanishingDlg : ScriptedRegDlg {
        QString AskFirmwareFile() override
        {
            Offer({});
            return ScriptedRegDlg::AskFirmwareFile();
        }
    } dialog;
    dialog.files = {QString::fromStdString(Image("fw.bin", "x").string())};
    dialog.OnUpdateFirmware();
    EXPECT_EQ(messages.Texts(), QStringList{T(316)});
    EXPECT_FALSE(fs::exists(card / "fw.bin"));
}

// The paths have to be set before DoModal, which runs the copy and closes by itself. It returns
// IDOK for success and failure alike, so a caller must ask Result, which is 1 for a good copy and
// 0 for a failed one.
TEST_F(FirmwareUpdate, CopyDialogShowsThePercentAndTellsTheResult)
{
    const fs::path card = m_folders.Make("card");
    const fs::path source = Image("fw.bin", std::string(200000, 'q'));
    {
        MessageRecorder messages;
        CReadUpdateFileReg copy;
        std::vector<int> shown;
        QStringList texts;
        // Connected before DoModal, as the percents are sent while that call is running. The
        // dialog is pictured at 100, when it is still open.
        QObject::connect(&copy, &CReadUpdateFileReg::PercentShown, [&](int percent, const QString& text) {
            shown.push_back(percent);
            texts << text;
            if (percent == 100) {
                QDir().mkpath(QString::fromUtf8(QUENTA_ARTEFACTS_DIR));
                copy.grab().save((QString::fromUtf8(QUENTA_ARTEFACTS_DIR) + QStringLiteral("/firmware_copy.png")));
            }
        });
        copy.SetPaths(source, card / "fw.bin");
        EXPECT_EQ(copy.DoModal(), platform::ui::IDOK);
        EXPECT_EQ(copy.Result(), 1);
        EXPECT_EQ(copy.GetTitle(), T(299));
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), 100);
        EXPECT_EQ(texts.back(), "100%");
        EXPECT_EQ(messages.Texts(), QStringList{T(199)});
    }
    MessageRecorder messages;
    CReadUpdateFileReg copy;
    copy.SetPaths(m_images / "missing.bin", card / "other.bin");
    EXPECT_EQ(copy.DoModal(), platform::ui::IDOK);
    EXPECT_EQ(copy.Result(), 0);
    EXPECT_EQ(messages.Texts(), QStringList{T(196)});
    EXPECT_FALSE(fs::exists(card / "other.bin"));
}

TEST_F(FirmwareUpdate, TheMaintenancePageReachesTheUpdateThroughTheInstalledHook)
{
    // This library installed the hook when it was loaded; the page's button calls it.
    RecorderFirmwareUpdateHook hook = GetRecorderFirmwareUpdateHook();
    ASSERT_NE(hook, nullptr);
    Offer({});
    MessageRecorder messages;
    // With no card offered, the update ends at the message and does not get as far as a real file
    // dialog, which would wait for a user.
    hook(nullptr);
    EXPECT_EQ(messages.Texts(), QStringList{T(317)});
}
