// The interface language of the window kit: installs the translator document of the chosen
// language into the kit's translator and translates single source texts (the Chinese texts of
// layouts and code).
#pragma once

#include <QString>

class QCoreApplication;

class CLanguageSetting {
public:
    // The one object, created on first use and destroyed at program exit.
    static CLanguageSetting& GetInstance();

    ~CLanguageSetting();
    CLanguageSetting(const CLanguageSetting&) = delete;
    CLanguageSetting& operator=(const CLanguageSetting&) = delete;

    // Language index 0..9 (0 Chinese, 1 English, 2 Russian, 3 French, 4 German, 5 Spanish,
    // 6 Italian, 7 Portuguese, 8 Polish, 9 Czech). The login dialog sets it from the Language
    // setting modulo 10 before it applies the translator.
    void SetIndex(int index) { m_index = index; }
    int GetIndex() const { return m_index; }

    // The application whose translators are managed; program start-up stores it. When none was
    // stored, the running application instance is used.
    void SetApplication(QCoreApplication* application) { m_application = application; }
    QCoreApplication* GetApplication() const;

    // Loads the translator document of the current index (resource "translator:Lang_<name>", the
    // compiled ":/translator/Lang_<name>.qm") and installs it in the kit's translator, replacing the
    // one installed before. Without an application, with an index outside 0..9 or when the
    // document cannot be loaded nothing changes and the interface stays as it was. Returns
    // whether a document was installed. User-interface thread only.
    bool ApplyTranslator();

    // Resource name ("translator:Lang_English") and compiled-resource path of the translator
    // document of a language index; empty outside 0..9.
    static QString TranslatorName(int index);
    static QString TranslatorPath(int index);

private:
    CLanguageSetting();

    int m_index = 0;
    QCoreApplication* m_application = nullptr;
};

// The translation of a source text (its context name empty) through the kit's translator; the
// source text itself when no translation exists or no document is installed.
QString GetStringResource(const QString& source);
