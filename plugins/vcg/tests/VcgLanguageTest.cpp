// The language switch over the plug-in's own documents, texts by id, unit texts, the data
// folder and the print job settings.
#include <VelmoraVcgEx/VcgLanguage.h>

#include <PluginFrame/PluginTexts.h>

#include <platform/ui/Translator.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTranslator>

#include <memory>

namespace {

// Each test starts from the built-in texts.
class VcgLanguage : public ::testing::Test {
protected:
  void SetUp() override { CLanguage::GetInstance().SelectLanguage(0); }
  // Runs even when a test stops at a failed ASSERT, so the process-wide language object does not
  // carry a foreign language into later tests.
  void TearDown() override { CLanguage::GetInstance().SelectLanguage(0); }
};

}  // namespace

TEST_F(VcgLanguage, BuiltInTextsAndEveryDocumentCarryEveryId) {
  CLanguage& lang = CLanguage::GetInstance();
  EXPECT_EQ(LoadResString(11096), QStringLiteral("心向量分析"));
  EXPECT_EQ(LoadResString(11126), QStringLiteral("读取数据错误"));
  // An id without a text gives an empty string, which is why the loops below can take emptiness as
  // the sign of a missing translation.
  EXPECT_TRUE(LoadResString(11000).isEmpty());
  EXPECT_TRUE(LoadResString(11128).isEmpty());
  // Indices 3 and 5 are left out: selecting them is ignored, as the next test shows. Index 0 uses
  // the built-in texts and loads no document.
  const struct {
    int index;
    const char* document;
    const char* text11096;
  } docs[] = {{1, "VcgEnglish", "VCG analysis"},    {2, "VcgRussian", "Анализ ВКГ"},     {4, "VcgGerman", "VKG-Analyse"},
              {6, "VcgItalian", "Analisi VCG"},     {7, "VcgPortuguese", "Análise VCG"}, {8, "VcgPolish", "Analiza VKG"},
              {9, "VcgCzech", "Analýza VKG"}};
  // The switches go straight from one document to the next without returning to 0, so each must
  // fully replace the one before.
  for (const auto& d : docs) {
    lang.SelectLanguage(d.index);
    EXPECT_EQ(lang.GetLanguageIndex(), d.index);
    EXPECT_EQ(lang.LoadedDocument(), QString::fromLatin1(d.document));
    EXPECT_EQ(LoadResString(11096), QString::fromUtf8(d.text11096)) << d.document;
    // Every id has its own translation in every document, never the Chinese fallback.
    for (int id = kVcgFirstTextId; id <= kVcgLastTextId; ++id) {
      // Translate is asked here because LoadResString would fill a gap with the built-in text and
      // hide it.
      EXPECT_FALSE(lang.Translate(id).isEmpty()) << d.document << " " << id;
    }
    for (const auto& [t, c] : TemplateTextIds()) {
      EXPECT_FALSE(lang.TranslateTemplate(t, c).isEmpty()) << d.document << " " << t << "/" << c;
    }
  }
  lang.SelectLanguage(2);
  EXPECT_EQ(LoadTemplateText(4017, 32775), QStringLiteral("10 мм/мВ"));
  EXPECT_EQ(LoadTemplateText(4001, 4021), QStringLiteral("В конец"));
  // Going back to 0 must also drop the Russian document; otherwise its texts would still answer
  // the lookups below.
  lang.SelectLanguage(0);
  EXPECT_EQ(lang.GetLanguageIndex(), 0);
  EXPECT_EQ(LoadTemplateText(4017, 32775), QStringLiteral("10 mm/mV"));
  EXPECT_EQ(LoadTemplateText(4001, 4021), QStringLiteral("最后"));
  EXPECT_EQ(LoadTemplateText(4000, 4006), QStringLiteral("打印"));
  EXPECT_TRUE(LoadTemplateText(4000, 4029).isEmpty());
  EXPECT_TRUE(lang.LoadedDocument().isEmpty());
  EXPECT_EQ(LoadResString(11096), QStringLiteral("心向量分析"));
}

TEST_F(VcgLanguage, FrenchSpanishAndUnknownIndicesKeepTheLastLanguage) {
  CLanguage& lang = CLanguage::GetInstance();
  lang.SelectLanguage(4);
  // 3 and 5 have names but no document; -1 and 10 lie just outside the indices 0 to 9. The text is
  // checked besides the index, since an ignored call could keep the index and still lose the
  // document.
  for (int ignored : {3, 5, -1, 10}) {
    lang.SelectLanguage(ignored);
    EXPECT_EQ(lang.GetLanguageIndex(), 4) << ignored;
    EXPECT_EQ(LoadResString(11069), QStringLiteral("Schließen")) << ignored;
  }
  // The same language again keeps its document.
  lang.SelectLanguage(4);
  EXPECT_EQ(lang.LoadedDocument(), QStringLiteral("VcgGerman"));
}

TEST_F(VcgLanguage, AMissingDocumentGivesChineseWithTheIndexSet) {
  CLanguage& lang = CLanguage::GetInstance();
  lang.SelectLanguage(1);
  // English is loaded first so that the failed load has something to lose: it does not keep the
  // old document, and lookups fall back to the built-in texts.
  EXPECT_FALSE(lang.LoadLanguageLibrary(QStringLiteral("VcgKlingon")));
  EXPECT_EQ(LoadResString(11096), QStringLiteral("心向量分析"));
  // Russian without its document: Chinese texts with the Russian units.
  EXPECT_TRUE(lang.SetResourceModule(nullptr));
  lang.SelectLanguage(2);
  EXPECT_EQ(VcgGainUnit(), QStringLiteral("мм/мВ"));
  EXPECT_EQ(VcgSpeedUnit(), QStringLiteral("мм/с"));
  // Dropping the module after the switch leaves the index at 2. The texts turn Chinese while the
  // units stay Russian, so the units follow the index and not the document.
  EXPECT_TRUE(lang.SetResourceModule(nullptr));
  EXPECT_EQ(lang.GetLanguageIndex(), 2);
  EXPECT_EQ(LoadResString(11096), QStringLiteral("心向量分析"));
  EXPECT_EQ(VcgGainUnit(), QStringLiteral("мм/мВ"));
  lang.SelectLanguage(1);
  EXPECT_EQ(VcgGainUnit(), QStringLiteral("mm/mV"));
  EXPECT_EQ(VcgSpeedUnit(), QStringLiteral("mm/s"));
}

TEST_F(VcgLanguage, DocumentsComeFromThePlugInOnlyAndLeaveTheWorkstationsTranslator) {
  CLanguage& lang = CLanguage::GetInstance();
  const QString before = platform::ui::InstalledTranslator();
  lang.SelectLanguage(1);
  EXPECT_EQ(platform::ui::InstalledTranslator(), before);
  // Qt returns the source text when no installed translator knows it, so getting the id back shows
  // that the plug-in's document was not installed application-wide.
  EXPECT_EQ(QCoreApplication::translate("VelmoraVcgEx", "11096"), QStringLiteral("11096"));
  // A compiled document in the working folder under another name is never read.
  const QString work = QDir::temp().filePath(QStringLiteral("vcg-lang-%1").arg(QCoreApplication::applicationPid()));
  ASSERT_TRUE(QDir().mkpath(work));
  // The copy is a valid document, so a refusal below is due to where it lies or how it is named,
  // not to its content.
  ASSERT_TRUE(QFile::copy(QStringLiteral(":/translator/VcgEnglish.qm"), work + QStringLiteral("/VcgLocal.qm")));
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(work));
  // Three ways out of the plug-in's own documents: a bare name found in the working folder, an
  // absolute path and a step to the parent folder.
  EXPECT_FALSE(lang.LoadLanguageLibrary(QStringLiteral("VcgLocal")));
  EXPECT_FALSE(lang.LoadLanguageLibrary(work + QStringLiteral("/VcgLocal")));
  EXPECT_FALSE(lang.LoadLanguageLibrary(QStringLiteral("../VcgEnglish")));
  EXPECT_EQ(LoadResString(11096), QStringLiteral("心向量分析"));
  // The working folder belongs to the whole process, so it is restored before the temporary one is
  // deleted.
  QDir::setCurrent(previous);
  QDir(work).removeRecursively();
}

TEST_F(VcgLanguage, NamesAreTheWorkstations) {
  // The spellings "France" and "Itanian" are expected exactly as they stand; correcting them here
  // or in the names breaks the match.
  const char* names[] = {"Chinese", "English", "Russian", "France", "German",
                         "Spanish", "Itanian", "Portuguese", "Polish", "Czech"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(CLanguage::GetLanguageName(i), QString::fromLatin1(names[i]));
  EXPECT_EQ(CLanguage::GetLanguageName(6), QStringLiteral("Itanian"));
  EXPECT_TRUE(CLanguage::GetLanguageName(11).isEmpty());
}

TEST(VcgEnvironment, DataFolderIsTheProductFolderOrNone) {
  const auto folder = plugin::ProductFolder(QStringLiteral("TavrinNET"));
  // Stops the test here when there is no folder, because it is dereferenced below.
  ASSERT_TRUE(folder);
  const QString text = GetDataFolder(QStringLiteral("TavrinNET"));
  EXPECT_TRUE(text.endsWith(QStringLiteral("/TavrinNET/"))) << text.toStdString();
  EXPECT_EQ(text, QString::fromStdString(folder->string()) + QLatin1Char('/'));
  // A name must be one plain folder name: empty, parent, nested and absolute forms all give an
  // empty string instead of a path.
  for (const char* bad : {"", "..", "a/b", "../etc", "/abs"}) {
    EXPECT_TRUE(GetDataFolder(QString::fromLatin1(bad)).isEmpty()) << bad;
  }
}

TEST(VcgEnvironment, PrinterDefaultsReachTheNextJob) {
  EXPECT_EQ(SetPrinterDefaults(8, 2, 300), 1);
  const VcgPrintDefaults d = GetPrinterDefaults();
  EXPECT_EQ(d.paperSize, 8);
  EXPECT_EQ(d.orientation, 2);
  EXPECT_EQ(d.printQuality, 300);
  QPrinter printer(QPrinter::HighResolution);
  // PDF output keeps the page size and resolution independent of the printers installed on the
  // test machine.
  printer.setOutputFormat(QPrinter::PdfFormat);
  ApplyPrinterDefaults(printer);
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A3);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(printer.resolution(), 300);
  // The second round reuses the printer with all three values changed (A3 to A4, landscape to
  // portrait, 300 to 600), so a setting left over from the first job would show.
  EXPECT_EQ(SetPrinterDefaults(9, 1, 600), 1);
  ApplyPrinterDefaults(printer);
  EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
  EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
  EXPECT_EQ(printer.resolution(), 600);
}
