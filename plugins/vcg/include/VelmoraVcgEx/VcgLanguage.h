// The VCG plug-in's language and environment: the language switch between the built-in Chinese
// texts and the plug-in's own translation documents, texts by id, the per-user data folder and
// the settings of the plug-in's next print job.
#pragma once

#include <VelmoraVcgEx/VelmoraVcgExExport.h>

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QPrinter;
class QTranslator;

// Ids of the plug-in's texts.
inline constexpr int kVcgFirstTextId = 11001;
inline constexpr int kVcgLastTextId = 11127;

class VELMORAVCGEX_EXPORT CLanguage {
public:
    static CLanguage& GetInstance();

    // Makes the texts of a workstation language index current: 0 the built-in Chinese texts;
    // 1, 2, 4, 6, 7, 8, 9 the plug-in's document of that language (Chinese texts when it is
    // missing, the index still set); any other index changes nothing.
    void SelectLanguage(int index);
    // Makes `translator` the source of the texts (null: the built-in texts). Always true.
    bool SetResourceModule(std::unique_ptr<QTranslator> translator);
    // Loads the plug-in's document `name` (such as "VcgEnglish") from the plug-in itself, never
    // from a search path or the working folder. False, with the built-in texts current, when it
    // is missing.
    bool LoadLanguageLibrary(const QString& name);
    int GetLanguageIndex() const { return index_; }
    // The workstation's name of a language index ("Chinese" ... "Itanian" ... "Czech").
    static QString GetLanguageName(int index);
    // The document's text of `id`, empty when there is no document or it lacks the id.
    QString Translate(int id) const;
    // The document's text of a dialog or menu template's control, empty as Translate.
    QString TranslateTemplate(int templateId, int controlId) const;
    // The document loaded, empty for the built-in texts.
    QString LoadedDocument() const { return document_; }

private:
    CLanguage();
    ~CLanguage();
    CLanguage(const CLanguage&) = delete;
    CLanguage& operator=(const CLanguage&) = delete;

    std::unique_ptr<QTranslator> translator_;
    QString document_;
    int index_ = 0;
};

// The text of `id` in the current language (the built-in Chinese text where the language's
// document has none); empty for an id the plug-in does not have.
VELMORAVCGEX_EXPORT QString LoadResString(int id);
// The built-in Chinese text of `id`, empty outside the table.
VELMORAVCGEX_EXPORT QString BuiltInText(int id);

// The text of control `controlId` of dialog template 4000 or 4001 or of pop-up menu 4016 or 4017
// (command ids; 0 the pop-up's title; 1 upward the template's controls without an id, in their
// order) in the current language; empty for a control without text.
VELMORAVCGEX_EXPORT QString LoadTemplateText(int templateId, int controlId);
VELMORAVCGEX_EXPORT QString BuiltInTemplateText(int templateId, int controlId);
// Every (template, control) with a text.
VELMORAVCGEX_EXPORT std::vector<std::pair<int, int>> TemplateTextIds();

// Unit texts "mm/mV" and "mm/s", Cyrillic while the language index is 2.
VELMORAVCGEX_EXPORT QString VcgGainUnit();
VELMORAVCGEX_EXPORT QString VcgSpeedUnit();

// The per-user data folder of the product with a closing '/', or empty (logged) when `product`
// is not one plain path component; then defaults are used and no file is read.
VELMORAVCGEX_EXPORT QString GetDataFolder(const QString& product);

// The product folder name of the current call of the plug-in's entry ("TavrinNET" from the
// workstation): the data folder of the settings the report pages read on every print.
VELMORAVCGEX_EXPORT void SetProductFolderName(const QString& product);
VELMORAVCGEX_EXPORT QString GetProductFolderName();

// The plug-in's settings for its next print job.
struct VcgPrintDefaults {
    int paperSize = 9;       // printer paper code (9 A4)
    int orientation = 1;     // 1 portrait, 2 landscape
    int printQuality = 600;  // dots per inch
};
// Sets the paper, orientation and print quality of the plug-in's next print job. Returns 1.
VELMORAVCGEX_EXPORT int SetPrinterDefaults(short paperSize, short orientation, short printQuality);
VELMORAVCGEX_EXPORT VcgPrintDefaults GetPrinterDefaults();
// Applies the settings to the job's printer (paper through the plug-ins' paper-code table).
VELMORAVCGEX_EXPORT void ApplyPrinterDefaults(QPrinter& printer);
