// The language file of the long-term window tests: the shipped file of a language
// (UseShippedLanguage), or, for the tests of the text loaders themselves, a file of the test's
// own written into a temporary folder and made the current language (UseTestLanguage).
//
// Text sweep: with QUENTA_TEXT_SWEEP set to a language code (0 Chinese, 1 English, 2 Italian,
// 6 German, 9 Czech, 10 Turkish), the shipped language file of that code (the program folder's
// "Language") is used instead, every missing text and every text that does not fit its use is
// recorded, and the run fails at its end when there was any; the list goes to stderr and, when
// QUENTA_TEXT_SWEEP_OUT names a file, is appended to it.
// Header only; the including test links HolterBase, PlatformBase, GoogleTest and Qt.
#pragma once

#include <HolterBase/LanguageLocale.h>
#include <TextLookupRecorder.h>
#include <platform/Folders.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace holtertest {

// The text sweep's record over the whole run, checked when the run ends.
class TextSweepEnvironment : public testing::Environment {
public:
    void TearDown() override {
        EXPECT_TRUE(recorder_.Empty()) << "texts missing or not fitting their use under "
                                       << CLanguageLocale::FileName() << ":\n" << recorder_.Describe();
    }

private:
    // Appends each first report to QUENTA_TEXT_SWEEP_OUT at once, so that a run that is ended
    // early still leaves what it found.
    class Recorder : public TextLookupRecorder {
    public:
        void OnMissingText(platform::TextSource source, const std::string& file, const std::string& key) override {
            TextLookupRecorder::OnMissingText(source, file, key);
            Append("missing " + key);
        }
        void OnFormatMismatch(platform::TextSource source, const std::string& file, const std::string& key,
                              const std::string& text) override {
            TextLookupRecorder::OnFormatMismatch(source, file, key, text);
            Append("format does not fit its use " + key + " \"" + text + "\"");
        }

    private:
        static void Append(const std::string& line) {
            if (const char* out = std::getenv("QUENTA_TEXT_SWEEP_OUT"); out != nullptr && *out != '\0')
                std::ofstream(out, std::ios::app) << line << "\n";
        }
    };
    Recorder recorder_;
};

// The language code of the text sweep, or -1 outside it.
inline int TextSweepLanguage()
{
    const char* code = std::getenv("QUENTA_TEXT_SWEEP");
    return code != nullptr && *code != '\0' ? std::atoi(code) : -1;
}

// Selects the shipped language file of `code` and records every lookup until the run ends.
inline bool UseShippedLanguageForSweep(int code)
{
    CLanguageLocale::GetInstance()->AddCatalogLookupPath((platform::ProgramFolder() / "Language").string());
    CLanguageLocale::GetInstance()->SetLanguage(code);
    testing::AddGlobalTestEnvironment(new TextSweepEnvironment);
    return !CLanguageLocale::FileName().empty();
}

// Selects the shipped language file of `code` (the program folder's "Language"), as the module's
// entry does; in the text sweep the shipped file of the sweep's language. False when there is no
// such file.
inline bool UseShippedLanguage(int code = 0)
{
    if (const int sweep = TextSweepLanguage(); sweep >= 0)
        return UseShippedLanguageForSweep(sweep);
    CLanguageLocale::GetInstance()->AddCatalogLookupPath((platform::ProgramFolder() / "Language").string());
    CLanguageLocale::GetInstance()->SetLanguage(code);
    return !CLanguageLocale::FileName().empty();
}

// The text `id` ([String]) of the language file selected; a test that asks for a text the file
// lacks fails, so that a blank control cannot pass for the right one.
inline QString ShippedText(unsigned id)
{
    const QString text = QString::fromStdString(CLanguageLocale::GetInstance()->gGetString(id));
    if (text.isEmpty())
        ADD_FAILURE() << "the language file " << CLanguageLocale::FileName() << " has no text " << id;
    return text;
}

// Writes `fileText` as the language file of language 0 into `folder` and selects it; false when
// the file cannot be written. The folder must outlive the tests. In the text sweep the shipped
// file of the sweep's language is selected instead.
inline bool UseTestLanguage(const QTemporaryDir& folder, const QString& fileText)
{
    if (const int sweep = TextSweepLanguage(); sweep >= 0)
        return UseShippedLanguageForSweep(sweep);
    if (!folder.isValid())
        return false;
    QFile file(folder.filePath(QStringLiteral("Chinese.ini")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(fileText.toUtf8());
    file.close();
    CLanguageLocale::GetInstance()->AddCatalogLookupPath(folder.path().toStdString());
    CLanguageLocale::GetInstance()->SetLanguage(0);
    return true;
}

}  // namespace holtertest
