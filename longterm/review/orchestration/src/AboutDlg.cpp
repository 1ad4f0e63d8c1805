/*
 * Fills the about box: the constructor looks up the version function in the given algorithm
 * library, and OnInitDialog later picks a picture by language and joins the ini's version and
 * build time with the algorithm version into one line.
 */
#include <HolterView/AboutDlg.h>

#include "CaseListText.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/IniReadWrite.h>

#include <platform/ui/MessageBox.h>

#include <QLabel>
#include <QPixmap>

#include <cstring>

using caselist::Text;

CAboutDlg::CAboutDlg(const std::string& algorithmLibrary) : CVelmoraModalBaseDlg(IDD_ABOUT, nullptr)
{
    SetTitle(Text(IDS_ABOUT_TITLE));
    if (m_library.Open(algorithmLibrary))
        m_getAlgVersion = m_library.Function<GetAlgVersionFn>("GetAlgVersion");
}

CAboutDlg::~CAboutDlg() = default;

QString CAboutDlg::AlgorithmVersion() const
{
    // The library's text is read into a cleared buffer of 1024 bytes, at most 1023 of them.
    char buffer[1024] = {};
    // The copy stops one byte short of the buffer, so the last zero stays as terminator however
    // long the library's text is. Without the function, or when it returns null, the result is an
    // empty string.
    if (m_getAlgVersion != nullptr)
        if (const char* version = m_getAlgVersion())
            std::strncpy(buffer, version, sizeof buffer - 1);
    return QString::fromLocal8Bit(buffer);
}

QString CAboutDlg::VersionLine(const QString& head, const QString& version, const QString& algorithm,
                               const QString& buildTime)
{
    // Head "V", version "1.2", algorithm "3.4" and build time "b7" give "V1.2  A3.4 b7"; an empty
    // algorithm version still leaves the "A".
    return head + version + QStringLiteral("  A") + algorithm + QLatin1Char(' ') + buildTime;
}

QString CAboutDlg::SecondLine(const QString& text)
{
    if (!text.contains(QLatin1Char('\\')))
        return text;
    // Only the outer pieces are kept: "a\b\c" becomes "a" and "c" on two lines, and "b" is
    // dropped.
    const QStringList pieces = text.split(QLatin1Char('\\'));
    return pieces.first() + QLatin1Char('\n') + pieces.last();
}

void CAboutDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    const int language = CEnvSingleton::Instance()->GetLanguage();
    // Any other language leaves m_pictureId as it was; with 0 no bitmap is requested and the label
    // gets no pixmap.
    if (language == LANGUAGE_CHINESE)
        m_pictureId = IDB_ABOUT_CHINESE;
    else if (language == LANGUAGE_ENGLISH || language == LANGUAGE_GERMAN || language == LANGUAGE_CZECH ||
             language == LANGUAGE_TURKISH)
        m_pictureId = IDB_ABOUT_OTHER;
    if (auto* picture = FindChildById<QLabel>(IDC_ABOUT_PICTURE)) {
        const QImage bitmap = m_pictureId != 0 ? m_bmpManage.GetBmp(m_pictureId) : QImage();
        if (!bitmap.isNull())
            picture->setPixmap(QPixmap::fromImage(bitmap));
    }
    std::string buildTime, version;
    CIniReadWrite::LoadStringW("GlobeParam", "DebugTime", buildTime, INI_LAB);
    CIniReadWrite::LoadStringW("GlobeParam", "Version", version, INI_LAB);
    if (auto* line = FindChildById<QLabel>(IDC_ABOUT_VERSION))
        line->setText(VersionLine(Text(IDS_ABOUT_VERSION), QString::fromStdString(version), AlgorithmVersion(),
                                  QString::fromStdString(buildTime)));
    // The control id doubles as the id of its text.
    if (auto* line = FindChildById<QLabel>(IDC_ABOUT_LINE2))
        line->setText(SecondLine(Text(IDC_ABOUT_LINE2)));
    if (auto* line = FindChildById<QLabel>(IDC_ABOUT_LINE3))
        line->setText(Text(IDC_ABOUT_LINE3));
}

void CAboutDlg::OnOK() { EndDialog(platform::ui::IDOK); }
