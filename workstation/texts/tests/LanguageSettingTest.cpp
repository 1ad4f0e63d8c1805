// Interface language: the translator documents, their installation and single-text translation.
#include "WorkstationTexts/LangText.h"
#include "WorkstationTexts/LanguageSetting.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace {

// File name parts in language index order, compared letter for letter with the resource paths, so
// the spelling here has to follow the documents' own names.
const char* const kDocuments[] = {"Chinese", "English", "Russian", "France", "German",
                                  "Spanish", "Itanian", "Portuguese", "Polish", "Czech"};
// Expected name attribute of each document's TS element, in the same order as kDocuments: index 4
// pairs "DEU" with Lang_German.ts.
const char* const kCodes[] = {"CHS", "ENU", "RUS", "FRA", "DEU", "ESP", "ITA", "PTG", "POL", "CZE"};

// Path of the XML source document, not of the compiled .qm resource; index 4 gives a path ending
// in "/Lang_German.ts". The index is not checked and must be 0 to 9.
QString DocumentPath(int index) {
    return (QString::fromUtf8(WORKSTATION_TEXTS_LANG_DIR) + QStringLiteral("/Lang_")) + QString::fromLatin1(kDocuments[index]) +
           QStringLiteral(".ts");
}

// A running application for the tests that install translators; the language object is shared
// by the whole program, so each test starts from Chinese with nothing installed by it.
class LanguageSettingTest : public ::testing::Test {
protected:
    // QCoreApplication keeps referring to argc and argv for as long as it lives, so they are
    // static rather than locals that end with SetUp. The application has to exist before
    // ApplyTranslator, which refuses to work without the running instance.
    void SetUp() override {
        static int argc = 1;
        static char name[] = "WorkstationTexts_tests";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QCoreApplication>(argc, argv);
        CLanguageSetting::GetInstance().SetApplication(app.get());
    }
    void TearDown() override {
        CLanguageSetting& setting = CLanguageSetting::GetInstance();
        setting.SetIndex(0);
        // Needs the application still alive. Installing the Chinese document replaces whatever the
        // test installed, because the kit keeps one document at a time.
        setting.ApplyTranslator();
        // The setting object outlives the application, so its pointer is cleared before the
        // application is destroyed.
        setting.SetApplication(nullptr);
        app.reset();
    }
    std::unique_ptr<QCoreApplication> app;
};

// Serves as both the source text and the expected result wherever no translation applies.
const QString kServerAddressWrong = QStringLiteral("服务器地址错误");

// Uses plain TEST rather than the fixture so that no application is created; the first assertion
// checks that none is left over from elsewhere.
TEST(LanguageSettingNoApplication, SourceTextComesBackAndNothingIsInstalled) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(GetStringResource(kServerAddressWrong), kServerAddressWrong);
    CLanguageSetting& setting = CLanguageSetting::GetInstance();
    setting.SetIndex(1);
    // Index 1 is a valid language, so the refusal comes from the missing application alone.
    EXPECT_FALSE(setting.ApplyTranslator());
    EXPECT_EQ(GetStringResource(kServerAddressWrong), kServerAddressWrong);
    setting.SetIndex(0);
}

TEST_F(LanguageSettingTest, EnglishTranslatesLoginMessages) {
    EXPECT_EQ(GetStringResource(kServerAddressWrong), kServerAddressWrong);  // nothing installed yet
    CLanguageSetting& setting = CLanguageSetting::GetInstance();
    setting.SetIndex(1);
    // Picking the index is not enough; the document takes effect only when ApplyTranslator
    // installs it.
    ASSERT_TRUE(setting.ApplyTranslator());
    EXPECT_EQ(GetStringResource(kServerAddressWrong), QStringLiteral("Incorrect Server address"));
    EXPECT_EQ(GetStringResource(QStringLiteral("帮助(H)")), QStringLiteral("Help(H)"));
    EXPECT_EQ(GetStringResource(QStringLiteral("P波时限")), QStringLiteral("P duration"));
    // A text without a translation, or with the wrong context, stays as it is.
    EXPECT_EQ(GetStringResource(QStringLiteral("未知文本")), QStringLiteral("未知文本"));
    EXPECT_EQ(QCoreApplication::translate("mainWindow", "服务器地址错误"), kServerAddressWrong);
}

// The translator index doubles as the language number for GetText, so this also fails if the two
// orders drift apart.
TEST_F(LanguageSettingTest, EachLanguageAgreesWithTheInterfaceTextTable) {
    // The login messages read the same through the translator as through the numbered texts.
    const std::pair<const char*, int> shared[] = {{"服务器地址错误", 325}, {"用户名或密码错误，请重新输入", 322},
                                                  {"使用UKey", 521}, {"离线登录", 323}, {"自动登录", 299}};
    CLanguageSetting& setting = CLanguageSetting::GetInstance();
    // Index 0 is left out because the Chinese document has no login messages: their source text is
    // already Chinese.
    for (int index = 2; index < 10; ++index) {
        setting.SetIndex(index);
        ASSERT_TRUE(setting.ApplyTranslator()) << index;
        for (const auto& [source, row] : shared) {
            EXPECT_EQ(GetStringResource(QString::fromUtf8(source)), QString::fromUtf8(CLangText::GetText(row, index)))
                << source << " in " << index;
        }
    }
}

TEST_F(LanguageSettingTest, ChineseDocumentOnlyNamesTheBoxButtonsAndClose) {
    CLanguageSetting& setting = CLanguageSetting::GetInstance();
    setting.SetIndex(0);
    ASSERT_TRUE(setting.ApplyTranslator());
    EXPECT_EQ(GetStringResource(kServerAddressWrong), kServerAddressWrong);
    // These entries belong to named contexts, so they are looked up through Qt directly;
    // GetStringResource takes no context.
    EXPECT_EQ(QCoreApplication::translate("messagebox", "ok"), QStringLiteral("确定"));
    EXPECT_EQ(QCoreApplication::translate("messagebox", "cancel"), QStringLiteral("取消"));
    EXPECT_EQ(QCoreApplication::translate("messagebox", "retry"), QStringLiteral("重试"));
    EXPECT_EQ(QCoreApplication::translate("mainWindow", "close"), QStringLiteral("关闭"));
}

TEST_F(LanguageSettingTest, NewLanguageReplacesTheOldAndABadIndexChangesNothing) {
    CLanguageSetting& setting = CLanguageSetting::GetInstance();
    setting.SetIndex(1);
    ASSERT_TRUE(setting.ApplyTranslator());
    setting.SetIndex(4);
    ASSERT_TRUE(setting.ApplyTranslator());
    EXPECT_EQ(GetStringResource(kServerAddressWrong), QStringLiteral("Falsche Serveradresse"));
    // For 10, -1 and 12 TranslatorName is empty, so ApplyTranslator returns false before it
    // reaches the kit and the German document stays installed.
    for (int bad : {10, -1, 12}) {
        setting.SetIndex(bad);
        EXPECT_FALSE(setting.ApplyTranslator()) << bad;
        EXPECT_EQ(GetStringResource(kServerAddressWrong), QStringLiteral("Falsche Serveradresse")) << bad;
    }
    // Back to Chinese: the German document is no longer consulted.
    setting.SetIndex(0);
    ASSERT_TRUE(setting.ApplyTranslator());
    EXPECT_EQ(GetStringResource(kServerAddressWrong), kServerAddressWrong);
}

// Checks the mapping from resource name to path: "translator:Lang_German" becomes
// ":/translator/Lang_German.qm". The ending is compared with kDocuments, and QFile::exists proves
// that the whole path is compiled in.
TEST_F(LanguageSettingTest, EveryCompiledDocumentIsAResource) {
    for (int index = 0; index < 10; ++index) {
        const QString path = CLanguageSetting::TranslatorPath(index);
        EXPECT_TRUE(path.endsWith(QStringLiteral("/Lang_") + QString::fromLatin1(kDocuments[index]) + QStringLiteral(".qm")));
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
    EXPECT_TRUE(CLanguageSetting::TranslatorPath(10).isEmpty());
    EXPECT_TRUE(CLanguageSetting::TranslatorPath(-1).isEmpty());
}

// One xmllint process parses all ten documents; --noout suppresses the parsed output, and an exit
// code of 0 means that every file parsed. The tool must be on the PATH, otherwise the test fails
// rather than being skipped.
TEST(TranslatorDocuments, AreWellFormedXml) {
    QStringList arguments{QStringLiteral("--noout")};
    for (int index = 0; index < 10; ++index) arguments << DocumentPath(index);
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), arguments);
    ASSERT_TRUE(xmllint.waitForStarted()) << "xmllint is not installed";
    ASSERT_TRUE(xmllint.waitForFinished(60000));
    // An exit code means something only after a normal exit, so a crash is checked for separately.
    EXPECT_EQ(xmllint.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
}

// Contexts of one document: name -> (source -> translation).
using Contexts = std::map<QString, std::map<QString, QString>>;

// Reads the document in one forward pass. The last context name and source seen are carried along,
// so a translation is filed under the name and source elements that came before it. Failures use
// EXPECT because ASSERT cannot be used in a function that returns a value.
Contexts ReadDocument(int index, QString* code, QString* guid) {
    QFile file(DocumentPath(index));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    Contexts contexts;
    QString context;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("TS")) {
            *code = xml.attributes().value(QLatin1String("name")).toString();
            *guid = xml.attributes().value(QLatin1String("guid")).toString();
        } else if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
            // Creates the entry even when no message follows, so an empty mainWindow context still
            // counts in the number of contexts.
            contexts[context];
        } else if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // A source repeated within a context overwrites the earlier translation and counts
            // once in the sizes checked below.
            contexts[context][source] = xml.readElementText();
        }
    }
    // The loop also ends on malformed XML, since atEnd is true after an error; this tells a broken
    // document from a finished one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return contexts;
}

// Collects the guid of each document in a set, so ten equal ones leave a size of 1. Chinese has
// two contexts and skips the message checks; the other nine have three and must share the same
// sources.
TEST(TranslatorDocuments, HoldTheSameSourcesUnderOneGuid) {
    std::set<QString> guids;
    std::set<QString> firstSources;
    for (int index = 0; index < 10; ++index) {
        QString code;
        QString guid;
        const Contexts contexts = ReadDocument(index, &code, &guid);
        EXPECT_EQ(code, QString::fromLatin1(kCodes[index]));
        guids.insert(guid);
        // Every document names the seven message-box buttons in its own language.
        ASSERT_TRUE(contexts.count(QStringLiteral("messagebox"))) << index;
        EXPECT_EQ(contexts.at(QStringLiteral("messagebox")).size(), 7u) << index;
        if (index == 0) {
            ASSERT_EQ(contexts.size(), 2u);
            EXPECT_EQ(contexts.at(QStringLiteral("mainWindow")).size(), 1u);
            continue;
        }
        ASSERT_EQ(contexts.size(), 3u) << index;
        EXPECT_TRUE(contexts.at(QStringLiteral("mainWindow")).empty());
        // The messages are in the context with an empty name; a null QString compares equal to an
        // empty one, so it finds that key.
        const auto& messages = contexts.at(QString());
        EXPECT_GE(messages.size(), 312u) << index;
        std::set<QString> sources;
        for (const auto& [source, translation] : messages) {
            sources.insert(source);
            EXPECT_FALSE(translation.isEmpty()) << source.toStdString() << " in " << index;
        }
        // English, index 1, becomes the reference set, so the comparison below has effect from
        // index 2 on.
        if (index == 1) firstSources = sources;
        EXPECT_EQ(sources, firstSources) << index;
    }
    EXPECT_EQ(guids.size(), 1u);
    EXPECT_FALSE(guids.begin()->isEmpty());
}

}  // namespace
