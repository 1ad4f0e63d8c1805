// Interface texts of the long-term modules, looked up by numeric id in a language file:
// an ini file chosen by its [Setting] Language value among the *.ini files of a catalogue
// folder (the program folder's "Language" folder). Sections: "String" (keys IDS<id>),
// "Dialog" (IDD<id>, control texts) and "Menu" (IDM<id>). Texts are read from the file on
// every lookup; a missing folder, file or key gives an empty text (and is told to the text
// lookup observer, platform/TextLookups.h).
#pragma once

#include <HolterBase/Export.h>

#include <string>
#include <vector>

// The window a dialog's texts are put into (implemented by the user-interface layer).
class CDialogTextTarget {
public:
    virtual ~CDialogTextTarget() = default;
    virtual void SetCaption(const std::string& text) = 0;
    // Control ids of the child windows, in window order.
    virtual std::vector<unsigned> ChildIds() const = 0;
    virtual void SetChildText(unsigned controlId, const std::string& text) = 0;
};

class HOLTERBASE_EXPORT CLanguageLocale {
public:
    static constexpr std::size_t kTextUnits = 1023;  // longest text a lookup returns (UTF-16 units)

    static CLanguageLocale* GetInstance();

    // Sets the folder searched for language files.
    void AddCatalogLookupPath(const std::string& folder);
    // With a folder set: chooses the first file (in file-name order) whose [Setting]
    // Language equals `code` and returns false; no file leaves the choice empty. Without a
    // folder: sets the calling thread's locale identifier from the table (0 2052, 1 1033,
    // 2 1040, 6 1031, 9 1029, 10 1055) and returns true, or false for other codes.
    bool SetLanguage(int code);

    std::string gGetString(unsigned id);         // [String] IDS<id>
    std::string gGetDialogStrings(unsigned id);  // [Dialog] IDD<id>
    std::string gGetMenuStrings(unsigned id);    // [Menu] IDM<id>
    // The String, Dialog and Menu texts of an id joined without separator.
    std::string LoadIniString(unsigned id);
    // Caption = String text of the dialog id (also when empty); each child whose Dialog
    // text is not empty gets that text.
    void SetDialogStrings(CDialogTextTarget& dialog, unsigned dialogId);
    // The path up to its last separator ('\\' or '/'), without it; "" when there is none.
    std::string GetUpFolder(const std::string& path);
    // Writes one value into a named ini file; 0 (nothing written) for an empty file name,
    // else non-zero on success.
    int SaveString(const std::string& section, const std::string& key, const std::string& value,
                   const std::string& file);

    // Full path of the chosen language file, empty until one is chosen.
    static std::string FileName();
    // The locale identifier last set on the calling thread by SetLanguage (0 when none).
    static int ThreadLocaleId();

private:
    CLanguageLocale() = default;
    std::string Lookup(const char* section, const char* prefix, unsigned id);
    // Lookup that tells the text lookup observer (platform/TextLookups.h) when it finds nothing.
    std::string Reported(const char* section, const char* prefix, unsigned id);
};

class HOLTERBASE_EXPORT CLoadStringFromRc {
public:
    // The text of an id from the chosen language file.
    static std::string LoadRcString(unsigned id);
    static int SaveString(const std::string& section, const std::string& key, const std::string& value,
                          const std::string& file);
};

// A leftover holder of a language value; its lookup gives nothing.
class HOLTERBASE_EXPORT CLanguageMgr {
public:
    static CLanguageMgr* GetInstance();
    void SetLanguage(int language);
    std::string LoadStringEx(int id);

private:
    CLanguageMgr() = default;
    int m_language = 0;
};
