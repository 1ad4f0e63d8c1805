// The entry of the diagnosis dialog, its layout rules and its language table.
#include <VelmoraDiagnose/VelmoraDiagnose.h>

#include "DiagnoseDlg.h"

#include <PluginFrame/PluginTexts.h>
#include <platform/Folders.h>
#include <platform/ui/MessageBox.h>

namespace diagnose {

namespace {

// The process's language row: 0 (Chinese) until a language name has matched.
int g_languageRow = 0;

}  // namespace

int CurrentLanguageRow()
{
    return g_languageRow;
}

std::map<int, QRect> DialogLayout(QSize screen, QSize client)
{
    const int u = screen.width() / 16;
    const int v = screen.height() / 20;
    const int w = 10 * u - 10;
    const int h = w / 24;
    const int e = (client.height() - h - 150) / 2;
    const int cw = client.width();
    return {
        {1000, QRect(0, 0, 150, 32)},
        {1001, QRect(150, 0, cw, 32)},
        {1002, QRect(cw - 50, 3, 47, 27)},
        {1038, QRect(u / 2, 150, u, v)},
        {1039, QRect(u / 2, 150 + 2 * v, u, v)},
        {1037, QRect(2 * u, 50, w, h)},
        {1010, QRect(2 * u, h + 70, w, 20)},
        {1009, QRect(2 * u, h + 90, w, e)},
        {1011, QRect(2 * u, h + 110 + e, w, 20)},
        {1008, QRect(2 * u, h + 130 + e, w, e)},
        {1004, QRect(12 * u, 50, 4 * u - 10, client.height() - 70)},
    };
}

std::map<int, QRect> ToolBarLayout(QSize client)
{
    const int cell = client.width() / 24;
    std::map<int, QRect> rects;
    for (int k = 0; k < 24; ++k)
        rects.emplace(1012 + k, QRect(k * cell, 0, cell, client.height()));
    return rects;
}

int LanguageRow(const QString& language, int previous)
{
    // The workstation's language numbers (plugin::LanguageIndex) to the rows of the table. French
    // and Spanish have no row: their users get the English texts rather than whatever language
    // the previous call used.
    static constexpr int kRowOfWorkstationLanguage[] = {
        0,  // Chinese
        1,  // English
        5,  // Russian
        1,  // France
        2,  // German
        1,  // Spanish
        3,  // Itanian (Italian)
        6,  // Portuguese
        4,  // Polish
        7,  // Czech
    };
    const int index = plugin::LanguageIndex(language, Qt::CaseInsensitive);
    if (index < 0 || index >= static_cast<int>(std::size(kRowOfWorkstationLanguage))) return previous;
    return kRowOfWorkstationLanguage[index];
}

ButtonTexts ButtonTextsOf(int row)
{
    static const ButtonTexts kRows[] = {
        {QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("确定"), QStringLiteral("取消")},
        {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Ok"), QStringLiteral("Cancel")},
        {QStringLiteral("Ja"), QStringLiteral("Nein"), QStringLiteral("OK"), QStringLiteral("Abbrechen")},
        {QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("OK"), QStringLiteral("Annulla")},
        {QStringLiteral("Tak"), QStringLiteral("Nie"), QStringLiteral("OK"), QStringLiteral("Anuluj")},
        {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("OK"), QStringLiteral("Отмена")},
        {QStringLiteral("Sim"), QStringLiteral("Não"), QStringLiteral("OK"), QStringLiteral("Cancelar")},
        {QStringLiteral("Ano"), QStringLiteral("Ne"), QStringLiteral("OK"), QStringLiteral("Zrušit")},
    };
    if (row < 0 || row >= static_cast<int>(std::size(kRows))) row = 0;
    return kRows[row];
}

}  // namespace diagnose

CVelmoraDiagnoseDlg::CVelmoraDiagnoseDlg() = default;
CVelmoraDiagnoseDlg::~CVelmoraDiagnoseDlg() = default;

int CVelmoraDiagnoseDlg::ShowDlg(QString feature, QString conclusion, QString product, QString language)
{
    diagnose::g_languageRow = diagnose::LanguageRow(language, diagnose::g_languageRow);
    // Our texts in the program folder go to the product folder when it has none.
    plugin::CopyMissingShippedFiles(platform::ProgramFolder() / "VelmoraDiagnose", plugin::ProductFolder(product));

    diagnose::CTestDiagnoseDlg dialog;
    dialog.m_strFeature = std::move(feature);
    dialog.m_strConclusion = std::move(conclusion);
    dialog.m_strProduct = std::move(product);
    dialog.m_strLanguage = std::move(language);
    const int result = dialog.RunModal(nullptr);
    m_strFeature = dialog.m_strFeature;
    m_strConclusion = dialog.m_strConclusion;
    return result;
}
