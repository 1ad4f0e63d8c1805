// CAboutDlg: the about box of the long-term module (template 1291, title text 333): the version
// line (text 336, the module version, "  A" and the algorithm library's version, a blank, the
// build time), two text lines and a picture by the user-interface language (bitmap 289 for
// Chinese, 290 for English, German, Czech and Turkish, none for the others).
//
// The algorithm library is loaded by name when the box is made and freed with it; its version
// comes from its entry GetAlgVersion, and is empty when the library or the entry is missing.
#pragma once

#include <HolterView/HolterViewExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <platform/Library.h>

#include <string>

class QLabel;

inline constexpr unsigned IDD_ABOUT = 1291;
inline constexpr int IDC_ABOUT_VERSION = 1348;
inline constexpr int IDC_ABOUT_LINE2 = 1406;
inline constexpr int IDC_ABOUT_LINE3 = 1407;
inline constexpr int IDC_ABOUT_PICTURE = 1765;
inline constexpr unsigned IDS_ABOUT_TITLE = 333;
inline constexpr unsigned IDS_ABOUT_VERSION = 336;
inline constexpr unsigned IDB_ABOUT_CHINESE = 289;
inline constexpr unsigned IDB_ABOUT_OTHER = 290;

class HOLTERVIEW_EXPORT CAboutDlg : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    // `algorithmLibrary` is the library asked for its version (by name, without prefix or suffix).
    explicit CAboutDlg(const std::string& algorithmLibrary = "VelmoraZip");
    ~CAboutDlg() override;

    void OnInitDialog() override;

    // The version line: text 336 + version + "  A" + algorithm version + " " + build time.
    static QString VersionLine(const QString& head, const QString& version, const QString& algorithm,
                               const QString& buildTime);
    // A text cut at its backslashes shows its first piece, a line feed and its last piece.
    static QString SecondLine(const QString& text);

    QString AlgorithmVersion() const;
    unsigned PictureId() const { return m_pictureId; }

protected:
    // Enter ends the box with IDOK.
    void OnOK() override;

private:
    platform::Library m_library;
    using GetAlgVersionFn = const char* (*)();
    GetAlgVersionFn m_getAlgVersion = nullptr;
    unsigned m_pictureId = 0;
};
