// Product folder, texts by language, system settings, language names, the font rule and the
// printing flag. Each test program runs in a private home of its own.
#include <PluginFrame/PluginTexts.h>

#include <platform/Folders.h>

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Creates the folders on the way and replaces an existing file. Binary mode keeps the line ends
// exactly as given. A failed write is not reported here; it shows in the checks that read the
// file.
void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

TEST(PluginTexts, ProductNamesThatAreNoSafeFileNameReadNothing) {
  const auto folder = plugin::ProductFolder(QStringLiteral("TavrinNET"));
  ASSERT_TRUE(folder);
  // Both sides are made canonical, so a link or a dot segment in one path does not make equal
  // folders look different.
  EXPECT_EQ(fs::weakly_canonical(*folder), fs::weakly_canonical(platform::DataFolder()));
  // A valid file in the real folder, so a bad name that still led there would give "OK" and be
  // noticed.
  WriteFile(*folder / "HFECGAnanlysis.ini", "[English]\nCstring_OK=OK\n");
  // The same file reached through a climbing product name must not be read.
  WriteFile(folder->parent_path().parent_path() / "Secret.ini", "[English]\nCstring_OK=leaked\n");
  // Empty, the dot names, names with a separator and a backslash name. "TavrinNET/.." is refused
  // as well, although it starts with a good name.
  for (const char* bad : {"", "..", ".", "TavrinNET/..", "../TavrinNET", "a\\b"}) {
    EXPECT_FALSE(plugin::ProductFolder(QString::fromUtf8(bad))) << bad;
    const QStringList texts = plugin::ReadTexts(plugin::ProductFolder(QString::fromUtf8(bad)),
                                                QStringLiteral("HFECGAnanlysis.ini"), QStringLiteral("English"),
                                                {"Cstring_OK"});
    // A missing folder still gives one entry per key. The expected value is a list holding one
    // empty string, not an empty list.
    EXPECT_EQ(texts, QStringList{QString()}) << bad;
    // 9 is the paper code used when no settings can be read.
    EXPECT_EQ(plugin::ReadSystemSettings(plugin::ProductFolder(QString::fromUtf8(bad))).paperCode, 9) << bad;
  }
  // An ini name with a path in it is refused too.
  EXPECT_EQ(plugin::ReadTexts(folder, QStringLiteral("../../Secret.ini"), QStringLiteral("English"), {"Cstring_OK"}),
            QStringList{QString()});
}

TEST(PluginTexts, TextsComeFromTheLanguageSectionInKeyOrderWithoutFallback) {
  const auto folder = plugin::ProductFolder(QStringLiteral("TavrinNET"));
  ASSERT_TRUE(folder);
  // The sections hold their keys in different orders, and English has the OK text first. The
  // results must follow the order of the requested keys, since callers pick the texts by position.
  WriteFile(*folder / "HFECGAnanlysis.ini",
            "[Chinese]\nCstring_WindowTitle=高频心电分析\nCstring_OK=确定\n"
            "[English]\nCstring_OK=OK\nCstring_WindowTitle=HF-ECG analysis\n"
            "[Italian]\nCstring_OK=Va bene\n");
  WriteFile(*folder / "SystemSet.ini", "[System]\nSignature=Dr. Rossi\nHospitalName=Ospedale\nECGPrintPaper=8\nLanguage=Russian\n");
  // The third key stands in no section, so its place is kept by an empty string and the other two
  // do not shift.
  const std::vector<const char*> keys = {"Cstring_WindowTitle", "Cstring_OK", "Cstring_NoFile"};
  struct Case {
    const char* language;
    QStringList texts;
  };
  const Case cases[] = {
      {"Chinese", {QString::fromUtf8("高频心电分析"), QString::fromUtf8("确定"), QString()}},
      {"English", {QStringLiteral("HF-ECG analysis"), QStringLiteral("OK"), QString()}},
      // The workstation's name for Italian finds no "Italian" section: empty, not Chinese.
      {"Itanian", {QString(), QString(), QString()}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plugin::ReadTexts(folder, QStringLiteral("HFECGAnanlysis.ini"), QString::fromUtf8(c.language), keys),
              c.texts)
        << c.language;
  }
  // A missing file also gives one entry for each of the three keys.
  EXPECT_EQ(plugin::ReadTexts(folder, QStringLiteral("Missing.ini"), QStringLiteral("English"), keys).size(), 3);
  const plugin::SystemSettings settings = plugin::ReadSystemSettings(folder);
  EXPECT_EQ(settings.signature, QStringLiteral("Dr. Rossi"));
  EXPECT_EQ(settings.hospitalName, QStringLiteral("Ospedale"));
  EXPECT_EQ(settings.paperCode, 8);
  EXPECT_EQ(settings.language, QStringLiteral("Russian"));
  // This product has no settings file, so the defaults come back: empty texts and paper code 9.
  const plugin::SystemSettings defaults = plugin::ReadSystemSettings(plugin::ProductFolder(QStringLiteral("Other")));
  EXPECT_TRUE(defaults.signature.isEmpty());
  EXPECT_TRUE(defaults.language.isEmpty());
  EXPECT_EQ(defaults.paperCode, 9);
}

TEST(PluginTexts, ShippedFilesAreCopiedOnlyWhenMissing) {
  // The process id keeps test programs running at the same time out of each other's folder.
  const fs::path shipped = fs::temp_directory_path() / ("plugin-shipped-" + std::to_string(::getpid()));
  WriteFile(shipped / "HFECGAnanlysis.ini", "[English]\nCstring_OK=OK\n");
  WriteFile(shipped / "Images" / "Close.bmp", "BM");
  const auto folder = plugin::ProductFolder(QStringLiteral("CopyTest"));
  ASSERT_TRUE(folder);
  // The product folder already has its own version of one of the two shipped files; this one must
  // survive the copy.
  WriteFile(*folder / "HFECGAnanlysis.ini", "[English]\nCstring_OK=Mine\n");
  // Skipping an existing file still counts as success, and the picture in the subfolder is copied
  // along with that subfolder.
  EXPECT_TRUE(plugin::CopyMissingShippedFiles(shipped, folder));
  EXPECT_TRUE(fs::exists(*folder / "Images" / "Close.bmp"));
  EXPECT_EQ(plugin::ReadTexts(folder, QStringLiteral("HFECGAnanlysis.ini"), QStringLiteral("English"), {"Cstring_OK"}),
            QStringList{QStringLiteral("Mine")});
  // Without a product folder there is nowhere to copy to, and the call reports false.
  EXPECT_FALSE(plugin::CopyMissingShippedFiles(shipped, std::nullopt));
  fs::remove_all(shipped);
}

TEST(PluginLanguages, WorkstationNames) {
  // The position in this table is the language index, so the order matters as much as the
  // spelling.
  const char* names[] = {"Chinese", "English", "Russian", "France", "German",
                         "Spanish", "Itanian", "Portuguese", "Polish", "Czech"};
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(plugin::LanguageIndex(QString::fromLatin1(names[i])), i) << names[i];
    // The reverse lookup gives the workstation's spelling, not the usual one.
    EXPECT_EQ(plugin::LanguageName(i), QString::fromLatin1(names[i]));
  }
  // -1 is also what the lookup gives for an unknown name, so feeding that result back yields an
  // empty name.
  EXPECT_TRUE(plugin::LanguageName(-1).isEmpty());
  EXPECT_TRUE(plugin::LanguageName(10).isEmpty());
  // The usual spellings are accepted for lookup too: "French" gives the same 3 as "France", and
  // "Italian" the same 6 as "Itanian".
  EXPECT_EQ(plugin::LanguageIndex(QStringLiteral("French")), 3);
  EXPECT_EQ(plugin::LanguageIndex(QStringLiteral("Italian")), 6);
  for (const char* other : {"", "english", "Klingon"}) EXPECT_EQ(plugin::LanguageIndex(QString::fromLatin1(other)), -1);
  // Without regard to case, when asked.
  EXPECT_EQ(plugin::LanguageIndex(QStringLiteral("english"), Qt::CaseInsensitive), 1);
  EXPECT_EQ(plugin::LanguageIndex(QStringLiteral("ITANIAN"), Qt::CaseInsensitive), 6);
  // The whole name has to match; a beginning of it is not enough.
  EXPECT_EQ(plugin::LanguageIndex(QStringLiteral("Englis"), Qt::CaseInsensitive), -1);
}

TEST(PrintingFlag, LastsOneJob) {
  EXPECT_FALSE(plugin::IsPrinting());
  {
    // The flag is set for the lifetime of this object and cleared by its destructor, so leaving
    // the block ends the job whichever way it is left.
    plugin::PrintJobScope job;
    EXPECT_TRUE(plugin::IsPrinting());
  }
  EXPECT_FALSE(plugin::IsPrinting());
}

}  // namespace
