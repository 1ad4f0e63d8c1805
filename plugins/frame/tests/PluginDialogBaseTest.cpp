// The plug-in dialogs' common base as a real dialog offscreen: the keys that would end a dialog
// or press its default button are taken, others reach the dialog; the export class's ShowDlg and
// its C entry hand the host's texts in and the edited ones back through the diagnosis round trip.
#include <PluginFrame/PluginDialogBase.h>

#include <SpecialAnalysisPlugins.h>

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// A dialog with a default button that accepts it: Return would press it, Escape reject it.
template <class Dialog>
struct KeyedDialog {
    KeyedDialog()
    {
        button = new QPushButton(QStringLiteral("OK"), &dialog);
        button->setDefault(true);
        button->setFocusPolicy(Qt::NoFocus);
        QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
        dialog.show();
    }
    Dialog dialog;
    QPushButton* button = nullptr;
};

TEST(PluginDialogBase, ReturnEnterAndEscapeNeitherEndTheDialogNorPressItsDefaultButton)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        SCOPED_TRACE(QTest::toString(key));
        // The same key ends a plain dialog: the check below can see it.
        KeyedDialog<QDialog> plain;
        QTest::keyClick(&plain.dialog, key);
        EXPECT_FALSE(plain.dialog.isVisible());

        KeyedDialog<plugin::PluginDialogBase<QDialog>> based;
        QSignalSpy clicks(based.button, &QPushButton::clicked);
        QTest::keyClick(&based.dialog, key);
        EXPECT_TRUE(based.dialog.isVisible());
        EXPECT_EQ(clicks.count(), 0);
        EXPECT_EQ(based.dialog.result(), 0);
    }
}

TEST(PluginDialogBase, OtherKeysAreLeftToTheDialog)
{
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Space, Qt::Key_Tab, Qt::Key_F1}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        event.ignore();
        EXPECT_FALSE(plugin::TakeDialogKey(&event)) << QTest::toString(key);
        EXPECT_FALSE(event.isAccepted());
    }
}

// The statement dialog's part of the round trip: it appends to what it was opened on.
struct StatementDialog {
    void ShowDlg(const QString& feature, const QString& conclusion, const QString& product, const QString& language)
    {
        m_strFeature = feature + QStringLiteral(" | ") + product;
        m_strConclusion = conclusion + QStringLiteral(" | ") + language;
    }
    QString m_strFeature;
    QString m_strConclusion;
};

class DiagnosedDialog : public plugin::PluginDialogBase<QDialog> {
public:
    int Run()
    {
        seen = m_strPath;
        RunDiagnosis<StatementDialog>();
        return 7;
    }
    QString seen;
};

struct DiagnosedExport {
    int ShowDlg(const QString& path, QString& features, QString& conclusion, const QString& product,
                const QString& language)
    {
        return plugin::ShowPluginDialog<DiagnosedDialog>("NoShippedTexts", path, features, conclusion, product,
                                                         language, [](DiagnosedDialog& dialog) {
                                                             EXPECT_EQ(dialog.m_strPath, QStringLiteral("/x/rec.ecg"));
                                                             return dialog.Run();
                                                         });
    }
};

TEST(PluginDialogBase, TheCEntryHandsTheHostsTextsInAndTheDiagnosedOnesBack)
{
    char16_t feature[kSpecialTextCapacity] = u"sinus rhythm";
    char16_t diagnosis[kSpecialTextCapacity] = u"normal";
    EXPECT_EQ(plugin::RunExportEntry<DiagnosedExport>("/x/rec.ecg", feature, diagnosis, "TavrinNET", "English"), 7);
    EXPECT_EQ(std::u16string(feature), u"sinus rhythm | TavrinNET");
    EXPECT_EQ(std::u16string(diagnosis), u"normal | English");
}

}  // namespace
