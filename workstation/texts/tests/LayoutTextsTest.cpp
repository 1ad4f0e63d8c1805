// The Chinese texts of the workstation's layouts against the compiled translator documents: the
// window kit loads a layout and looks each caption, label, button text, tool tip, window title,
// placeholder, tab title, list item and column heading up by its exact source text in the empty
// context (spaces and line breaks included, nothing stripped). A text without a translation in a
// translated language shows Chinese to a user who chose that language, so each one fails here,
// named by layout, text and language. No layout text is left out: each one reaches the screen
// (window titles of pages are their hosts' captions).
#include "WorkstationTexts/LanguageSetting.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QXmlStreamReader>

#include "WorkstationLayouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

bool HasChinese(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x2E80 && c.unicode() <= 0xFFEF) return true;
    }
    return false;
}

// The properties whose texts the kit puts on screen through the translator (widget, item and
// column properties, and the tab title attribute of a tab page).
bool IsShownText(const QStringView name)
{
    return name == u"text" || name == u"toolTip" || name == u"windowTitle" || name == u"placeholderText" ||
           name == u"title";
}

// The Chinese texts a layout shows, as the layout loader reads them: the <string> of a shown
// property or attribute, its characters kept as they stand.
QStringList ChineseLayoutTexts(const std::filesystem::path& layout, QString* error)
{
    QFile file(QString::fromStdString(layout.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot be read");
        return {};
    }
    QXmlStreamReader xml(&file);
    QStringList texts;
    QString shownProperty;  // name of the enclosing <property>/<attribute> when it is a shown one
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringView element = xml.name();
            if (element == u"property" || element == u"attribute") {
                const QStringView name = xml.attributes().value(QStringLiteral("name"));
                shownProperty = IsShownText(name) ? name.toString() : QString();
            } else if (element == u"string" && !shownProperty.isEmpty()) {
                const QString text = xml.readElementText();
                if (HasChinese(text)) texts << text;
            }
        } else if (xml.isEndElement() && (xml.name() == u"property" || xml.name() == u"attribute")) {
            shownProperty.clear();
        }
    }
    if (xml.hasError()) *error = xml.errorString();
    return texts;
}

// The nine translated languages, each with its compiled document as the program installs it.
struct Language {
    std::string name;
    std::unique_ptr<QTranslator> translator;
};

std::vector<Language> TranslatedLanguages()
{
    std::vector<Language> languages;
    for (int index = 1; index < 10; ++index) {
        Language language{CLanguageSetting::TranslatorName(index).toStdString(), std::make_unique<QTranslator>()};
        if (!language.translator->load(CLanguageSetting::TranslatorPath(index))) language.translator.reset();
        languages.push_back(std::move(language));
    }
    return languages;
}

// The languages (by document name) in which `text` has no translation, and those in which its
// translation is still Chinese, each list led by a space; both empty when every language shows it.
std::pair<std::string, std::string> UntranslatedIn(const std::vector<Language>& languages, const QString& text)
{
    const QByteArray source = text.toUtf8();
    std::pair<std::string, std::string> result;
    for (const Language& language : languages) {
        const QString translation = language.translator->translate("", source.constData());
        if (translation.isEmpty())
            result.first += " " + language.name;
        else if (HasChinese(translation))
            result.second += " " + language.name;
    }
    return result;
}

TEST(LayoutTexts, EveryChineseTextOfALayoutHasATranslationInEveryTranslatedLanguage)
{
    const std::vector<Language> languages = TranslatedLanguages();
    for (const Language& language : languages) ASSERT_NE(language.translator, nullptr) << language.name;

    int checked = 0;
    for (const auto& layout : WorkstationLayouts()) {
        QString error;
        const QStringList texts = ChineseLayoutTexts(layout, &error);
        EXPECT_TRUE(error.isEmpty()) << layout.filename() << ": " << error.toStdString();
        std::set<QString> seen;
        for (const QString& text : texts) {
            if (!seen.insert(text).second) continue;
            ++checked;
            const auto [missing, chinese] = UntranslatedIn(languages, text);
            EXPECT_EQ(missing, "") << layout.filename().string() << ": \"" << text.toStdString() << "\" has no translation in";
            EXPECT_EQ(chinese, "") << layout.filename().string() << ": \"" << text.toStdString()
                                   << "\" is translated into Chinese in";
        }
    }
    // The layouts hold several hundred Chinese texts; far fewer means the walk lost its way.
    EXPECT_GT(checked, 400);
}

// The Chinese literals the workstation's code hands to the translator on a line of its own: a
// Translate call (GetStringResource is one) or a message box, which translates its text and
// caption. Texts the code takes from tables are checked by the window sweeps that show them.
TEST(LayoutTexts, EveryChineseTextTheCodeTranslatesHasATranslationInEveryTranslatedLanguage)
{
    const std::vector<Language> languages = TranslatedLanguages();
    for (const Language& language : languages) ASSERT_NE(language.translator, nullptr) << language.name;

    const std::regex call(R"re((Translate|GetStringResource|MessageBox)\s*\()re");
    const std::regex literal(R"re("([^"\\]*)")re");
    const std::filesystem::path root = std::filesystem::path(QUENTA_SOURCE_DIR) / "workstation";
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::filesystem::path& path = entry.path();
        const std::string folder = path.parent_path().filename().string();
        if ((folder != "src" && path.parent_path().parent_path().filename() != "include") ||
            (path.extension() != ".cpp" && path.extension() != ".h"))
            continue;
        std::ifstream in(path);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (!std::regex_search(line, call)) continue;
            for (auto it = std::sregex_iterator(line.begin(), line.end(), literal); it != std::sregex_iterator(); ++it) {
                const QString text = QString::fromStdString((*it)[1]);
                if (!HasChinese(text)) continue;
                ++checked;
                const auto [missing, chinese] = UntranslatedIn(languages, text);
                EXPECT_EQ(missing, "") << path.filename().string() << ":" << number << ": \"" << text.toStdString()
                                       << "\" has no translation in";
                EXPECT_EQ(chinese, "") << path.filename().string() << ":" << number << ": \"" << text.toStdString()
                                       << "\" is translated into Chinese in";
            }
        }
    }
    EXPECT_GT(checked, 100);
}

// The walk reads texts as the loader does: a shown property's string with its spaces and line
// breaks, the tab title attribute, item and column texts; not other properties' strings.
TEST(LayoutTexts, TheWalkReadsTheTextsTheLoaderShows)
{
    const std::filesystem::path layout = std::filesystem::temp_directory_path() / "layout_texts_walk.ui";
    {
        QFile file(QString::fromStdString(layout.string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0"><widget class="QWidget" name="root">
 <property name="windowTitle"><string>标题</string></property>
 <property name="styleSheet"><string notr="true">font-family: 宋体;</string></property>
 <widget class="QTabWidget" name="tabs"><widget class="QWidget" name="tab"><attribute name="title"><string>页一</string></attribute></widget></widget>
 <widget class="QLabel" name="l"><property name="text"><string>姓   名</string></property></widget>
 <widget class="QRadioButton" name="r"><property name="text"><string>右胸 in two
one:V1-V7</string></property></widget>
 <widget class="QComboBox" name="c"><item><property name="text"><string>常规心电</string></property></item></widget>
 <widget class="QTableWidget" name="t"><column><property name="text"><string>病人</string></property></column></widget>
 <widget class="QLineEdit" name="e"><property name="placeholderText"><string>请输入...</string></property><property name="text"><string>V1</string></property></widget>
</widget></ui>
)");
    }
    QString error;
    const QStringList texts = ChineseLayoutTexts(layout, &error);
    std::filesystem::remove(layout);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("标题"), QStringLiteral("页一"), QStringLiteral("姓   名"),
                                  QStringLiteral("右胸 in two\none:V1-V7"), QStringLiteral("常规心电"),
                                  QStringLiteral("病人"), QStringLiteral("请输入...")}));
}

}  // namespace
