// The module's GDT exchange over the real export and GDT libraries of the program folder: the
// refusals by setting and file, a standard request read into the patient and check-list
// records, and the answer that deletes the request and writes the result file.
#include <HolterBase/EnvSingleton.h>
#include <HolterHost/GdtExchange.h>
#include <platform/Text.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Exercises the GDT exchange by writing a request file, pointing the shared settings at its folder
// and checking return codes, records and files. Request frames its fields with GdtLine, and
// WriteRequest puts the result where Configure told the exchange to look. Settings and exchange
// object are both shared instances, so the fixture saves and restores the settings, and tests
// clear the records they compare.
std::string GdtLine(const std::string& id, const std::string& content)
{
    char length[8];
    // The 5 covers the three length digits and the closing CR LF. For 3101 with "Schmidt" that is
    // 4 + 7 + 5 = 16, giving "0163101Schmidt".
    std::snprintf(length, sizeof(length), "%03d", int(id.size() + content.size() + 5));
    return length + id + content + "\r\n";
}

// A request record (type 6302) whose 8100 field states its real length.
std::string Request(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string body;
    for (const auto& [id, content] : fields)
        body += GdtLine(id, content);
    char total[8];
    // The record length includes the two leading lines: 13 bytes for 8000 and 14 for 8100, whose
    // content has a fixed width of five digits. The request written by the fixture has a body of
    // 107 bytes and so states 00134.
    std::snprintf(total, sizeof(total), "%05d", int(body.size() + 13 + 14));
    return GdtLine("8000", "6302") + GdtLine("8100", total) + body;
}

class GdtExchange : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = fs::path(dir.path().toStdString()) / "GDT";
        // Saved before Configure overwrites the shared settings, so TearDown can put them back.
        CEnvSingleton::Instance()->GetGDTInfo(m_saved);
        Configure(1, folder);
    }
    void TearDown() override { CEnvSingleton::Instance()->SaveGDTInfo(m_saved); }

    void Configure(int on, const fs::path& path)
    {
        SGDTCfg cfg;
        cfg.Switch = on;
        cfg.Path = path.string();
        cfg.InputName = "PRAXEKG1.GDT";
        cfg.OutputName = "EKGPRAX1.GDT";
        cfg.SendID = "ECG_01";
        cfg.RecieveID = "PRAXIS01";
        cfg.CreateAftNew = 1;
        CEnvSingleton::Instance()->SaveGDTInfo(cfg);
    }
    fs::path RequestPath() const { return folder / "PRAXEKG1.GDT"; }
    fs::path AnswerPath() const { return folder / "EKGPRAX1.GDT"; }
    // Creates the folder too, since SetUp only names it. The ids match the configured SendID and
    // RecieveID, with ECG_01 padded to eight characters.
    void WriteRequest()
    {
        fs::create_directories(folder);
        std::ofstream(RequestPath(), std::ios::binary)
            << Request({{"8315", "ECG_01  "}, {"8316", "PRAXIS01"}, {"9218", "02.10"}, {"3000", "4711"},
                        {"3101", "Schmidt"}, {"3102", "Anna"}, {"3103", "23091978"}});
    }

    QTemporaryDir dir;
    fs::path folder;

private:
    SGDTCfg m_saved;
};

TEST_F(GdtExchange, RequestsAreRefusedWithGdtOffOrWithoutTheFile)
{
    CGdtExchange* gdt = CGdtExchange::GetInstance();
    // Nothing has been written yet, so the missing file alone causes this refusal; further down
    // the file exists and the switch is what refuses.
    EXPECT_EQ(gdt->LoadRequest(), -2);
    EXPECT_EQ(gdt->DeleteRequest(), -2);
    WriteRequest();
    Configure(0, folder);
    EXPECT_EQ(gdt->LoadRequest(), -2);
    EXPECT_EQ(gdt->DeleteRequest(), -2);
    EXPECT_TRUE(fs::exists(RequestPath()));
}

TEST_F(GdtExchange, AStandardRequestFillsNameNumberAndBirthDate)
{
    WriteRequest();
    CGdtExchange* gdt = CGdtExchange::GetInstance();
    // Clears what an earlier load may have left in the shared object, so the values checked below
    // must come from this request.
    gdt->Patient() = tagECGPatient{};
    gdt->CheckList() = tagECGCheckList{};
    ASSERT_EQ(gdt->LoadRequest(), 0);
    EXPECT_EQ(std::u16string(gdt->Patient().LastName), u"Schmidt");
    EXPECT_EQ(std::u16string(gdt->Patient().FirstName), u"Anna");
    EXPECT_EQ(std::u16string(gdt->CheckList().MedicalRecordNo), u"4711");
    // The upper half packs the date as year, month and day in 16, 8 and 8 bits: 23091978 becomes
    // 0x07BA0917.
    const uint32_t birth = static_cast<uint32_t>(gdt->Patient().Birthdate >> 32);
    EXPECT_EQ(birth >> 16, 1978u);
    EXPECT_EQ((birth >> 8) & 0xFF, 9u);
    EXPECT_EQ(birth & 0xFF, 23u);
    // Loading leaves the request in place; deleting removes it once.
    EXPECT_TRUE(fs::exists(RequestPath()));
    EXPECT_EQ(gdt->DeleteRequest(), 0);
    EXPECT_FALSE(fs::exists(RequestPath()));
    EXPECT_EQ(gdt->DeleteRequest(), -2);
}

// Three failures are told apart: -1 for an empty path, -3 for a usable folder without a request,
// -2 for a folder that cannot be created. The -3 case creates the folder and its parent, which the
// plain file written next depends on.
TEST_F(GdtExchange, TheAnswerNeedsAFolderAndARequest)
{
    CGdtExchange* gdt = CGdtExchange::GetInstance();
    Configure(1, fs::path());
    EXPECT_EQ(gdt->ReadRequest(), -1);
    Configure(1, folder / "made");
    EXPECT_EQ(gdt->ReadRequest(), -3);
    EXPECT_TRUE(fs::is_directory(folder / "made"));
    // A file where the folder should be cannot become the folder.
    std::ofstream(folder / "plain") << "x";
    Configure(1, folder / "plain" / "sub");
    EXPECT_EQ(gdt->ReadRequest(), -2);
}

// ReadRequest is the answering step: it consumes the request and writes the output file. It runs
// after LoadRequest, and the answer carries the name and number from the request.
TEST_F(GdtExchange, TheAnswerDeletesTheRequestAndWritesTheResultFile)
{
    WriteRequest();
    CGdtExchange* gdt = CGdtExchange::GetInstance();
    ASSERT_EQ(gdt->LoadRequest(), 0);
    gdt->Result() = tagECGResult{};
    EXPECT_EQ(gdt->ReadRequest(), 0);
    EXPECT_FALSE(fs::exists(RequestPath()));
    ASSERT_TRUE(fs::exists(AnswerPath()));
    std::ifstream in(AnswerPath(), std::ios::binary);
    const std::string answer((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(answer.find("3101Schmidt"), std::string::npos) << answer;
    EXPECT_NE(answer.find("30004711"), std::string::npos) << answer;
}

}  // namespace
