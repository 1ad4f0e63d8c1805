// The text sweep of the long-term windows: a window or menu opened under each shipped language
// file (the program folder's "Language"), with every lookup recorded (TextLookupRecorder.h), then
// checked for missing texts, texts that do not fit their use, visible controls left without a
// text and menu items without a caption, and drawn into build/artefacts/texts/<language>/.
//
//     INSTANTIATE_TEST_SUITE_P(Shipped, TextSweep, holtertest::ShippedLanguages(), holtertest::LanguageName);
//     TEST_P(TextSweep, SomeWindow) { ... open it ...; ExpectWindowTexts(window, "some_window"); }
//
// Header only; the including test links HolterBase, PlatformBase, GoogleTest and Qt Widgets and
// defines QUENTA_TEXT_ARTEFACTS (the folder of the pictures, WindowTexts.h).
#pragma once

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/LanguageLocale.h>
#include <TextLookupRecorder.h>
#include <platform/Folders.h>

#include <HolterWidgets/ListCtrlCl.h>
#include <HolterWidgets/SkinButtonBase.h>
#include <HolterWidgets/VelmoraBaseWnd.h>
#include <HolterWidgets/XPGroupBox.h>
#include <WindowTexts.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace holtertest {

// A shipped language of the long-term module: its code ([Setting] Language) and file name part.
struct ShippedLanguage {
    int code;
    const char* name;
};

inline std::vector<ShippedLanguage> ShippedLanguageList()
{
    return {{0, "Chinese"}, {1, "English"}, {2, "Italian"}, {6, "German"}, {9, "Czech"}, {10, "Turkish"}};
}

inline auto ShippedLanguages() { return testing::ValuesIn(ShippedLanguageList()); }

inline std::string LanguageName(const testing::TestParamInfo<ShippedLanguage>& info) { return info.param.name; }

// Selects the shipped file of a language, as the module's entry object does, for the life of the
// object; the language file selected before is selected again afterwards.
class ShippedLanguageScope {
public:
    explicit ShippedLanguageScope(int code)
        : m_previousFile(CLanguageLocale::FileName()), m_previousLanguage(CEnvSingleton::Instance()->GetLanguage())
    {
        CEnvSingleton::Instance()->SetLanguage(static_cast<ELanguage>(code));
        CLanguageLocale::GetInstance()->AddCatalogLookupPath((platform::ProgramFolder() / "Language").string());
        CLanguageLocale::GetInstance()->SetLanguage(code);
    }
    ~ShippedLanguageScope()
    {
        CEnvSingleton::Instance()->SetLanguage(m_previousLanguage);
        if (!m_previousFile.empty()) {
            CLanguageLocale* locale = CLanguageLocale::GetInstance();
            locale->AddCatalogLookupPath(locale->GetUpFolder(m_previousFile));
            locale->SetLanguage(0);
        }
    }
    ShippedLanguageScope(const ShippedLanguageScope&) = delete;
    ShippedLanguageScope& operator=(const ShippedLanguageScope&) = delete;

private:
    std::string m_previousFile;
    ELanguage m_previousLanguage;
};

// The captions the review's skinned buttons and group boxes paint themselves.
inline std::optional<QString> SkinnedText(const QWidget* w)
{
    // Without a caption of their own they paint the window text.
    if (const auto* button = dynamic_cast<const CSkinButtonBase*>(w))
        return button->GetCaption().isEmpty() ? button->text() : button->GetCaption();
    if (const auto* group = dynamic_cast<const CXPGroupBox*>(w))
        return group->GetCaption().trimmed().isEmpty() ? group->title() : group->GetCaption();
    return std::nullopt;
}

// BlankControls of a long-term window: the skinned captions count, the title bar's exit button
// is a picture.
inline QStringList LongTermBlankControls(const QWidget& window, std::set<int> pictures = {})
{
    pictures.insert(VELMORA_MODAL_EXIT_BTN);
    return BlankControls(window, pictures, SkinnedText);
}

// The layouts are drawn for Chinese; every shipped language's texts must fit them too.
inline bool SweepsLayout(const ShippedLanguage& language) { return language.code >= 0; }

// The caption a skinned button or group box paints, in its own caption font, and the room its
// drawing style leaves it.
inline std::optional<CaptionWidth> SkinnedCaptionWidth(const QWidget* w)
{
    if (const auto* button = dynamic_cast<const CSkinButtonBase*>(w)) {
        const CSkinButtonBase::CaptionFit fit = button->MeasureCaption();
        return CaptionWidth{fit.width, fit.room};
    }
    if (const auto* group = dynamic_cast<const CXPGroupBox*>(w)) {
        const CXPGroupBox::CaptionFit fit = group->MeasureCaption();
        return CaptionWidth{fit.width, fit.room};
    }
    return std::nullopt;
}

// The cells of the visible long-term report lists (they paint their rows themselves) whose text
// is wider than its column, each as "<list name> cell <row>,<column> (<text width> > <room>)".
inline QStringList CutListCells(const QWidget& window)
{
    QStringList cut;
    for (const CListCtrlCl* list : window.findChildren<CListCtrlCl*>()) {
        if (!list->isVisibleTo(&window))
            continue;
        for (int row = 0; row < list->rowCount(); ++row)
            for (int column = 0; column < list->columnCount(); ++column) {
                if (list->isColumnHidden(column))
                    continue;
                const CListCtrlCl::CellFit fit = list->MeasureCell(row, column);
                if (fit.width > fit.room)
                    cut << QStringLiteral("%1 cell %2,%3 (%4 > %5)")
                               .arg(list->objectName())
                               .arg(row)
                               .arg(column)
                               .arg(fit.width)
                               .arg(fit.room);
            }
    }
    return cut;
}

// The visible labels, buttons and check boxes of a long-term window whose text is wider than the
// control (CutTexts), the skinned buttons' captions measured as they paint them.
inline QStringList LongTermCutTexts(const QWidget& window, const ShippedLanguage& language)
{
    return SweepsLayout(language) ? CutTexts(window, SkinnedCaptionWidth) << CutListCells(window) : QStringList();
}

inline void PrintTo(const ShippedLanguage& language, std::ostream* out) { *out << language.name; }

}  // namespace holtertest
