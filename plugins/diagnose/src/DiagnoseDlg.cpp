/*
 * Runs the modal editor for the ECG features and conclusion, from reading its labels to handing
 * the texts back. The caller fills the four public strings before the dialog starts; OnInitDialog
 * then reads the labels, places the controls, builds the token bar and fills both edits. Commands
 * arrive in OnEvent, while the token bar calls InsertToken directly. The two public text members
 * are both the result and the baseline: Save overwrites them, and CloseAsking compares the edits
 * with them to decide whether to ask. Each EditText remembers its original text, so an untouched
 * one returns unaltered.
 */
#include "DiagnoseDlg.h"

#include <VelmoraDiagnose/VelmoraDiagnose.h>

#include <PluginFrame/PluginDialogBase.h>
#include <PluginFrame/PluginTexts.h>
#include <VelmoraAux/VelmoraAux.h>
#include <platform/ui/Layout.h>
#include <platform/ui/MessageBox.h>

#include <QBitmap>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>

#include <filesystem>
#include <string>

namespace diagnose {

namespace {

// These ids must agree with layouts 25000 and 25001 and with the literal numbers in DialogLayout
// and ToolBarLayout.
constexpr int kLogo = 1000;
constexpr int kClose = 1002;
constexpr int kFeaturesEdit = 1009;
constexpr int kConclusionEdit = 1008;
constexpr int kSave = 1038;
constexpr int kEnd = 1039;
constexpr int kFeaturesLabel = 1010;
constexpr int kConclusionLabel = 1011;
constexpr int kToolBarHost = 1037;
// The token ids are consecutive, 1012 to 1035; the loops and the range test in OnEvent rely on
// that.
constexpr int kFirstToken = 1012;
constexpr int kTokenCount = 24;

// The dialog's dark blue; static texts on it are white, the edits keep the system colours.
const char* const kDialogStyle =
    "QWidget#dialog_25000 { background-color: rgb(15, 84, 149); }"
    "QLabel { color: white; background: transparent; }"
    "QWidget#dialog_25001 { background-color: rgb(15, 84, 149); }";

}  // namespace

// Keeps the caller's text beside the form the edit shows, so that Get can tell an untouched text
// from an edited one. Without a bound edit the text is only stored, and Get returns it as it is.
void EditText::Put(const QString& text)
{
    source_ = text;
    if (!edit_) return;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    edit_->setPlainText(shown);
    // Read back from the edit, not taken from the string just set: Get compares against the edit's
    // own form, and any conversion made by the edit would otherwise look like a change by the
    // user.
    shown_ = edit_->toPlainText();
}

// An untouched "a\nb" comes back as "a\nb", but once an x is typed at its end it comes back as
// "a\r\nbx", since every line end of an edited text is rewritten. Typing something and removing it
// again counts as untouched.
QString EditText::Get() const
{
    if (!edit_) return source_;
    QString text = edit_->toPlainText();
    if (text == shown_) return source_;
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

CDlgToolBar::CDlgToolBar(QWidget* host, std::function<void(const QString&)> onToken)
    : QWidget(host), onToken_(std::move(onToken))
{
    setObjectName(QStringLiteral("diagnose_toolbar"));
    root_ = platform::ui::LoadLayoutInto(this, QStringLiteral("LAYOUT:25001"));
    for (int k = 0; k < kTokenCount; ++k) {
        if (auto* button = platform::ui::FindChildById<QPushButton>(this, kFirstToken + k)) {
            // A click must leave the focus off the button; InsertToken then puts it in the
            // features edit.
            button->setFocusPolicy(Qt::NoFocus);
            connect(button, &QPushButton::clicked, this, [this, button] {
                m_strToken = button->text();
                // Calling an empty std::function throws, hence the test.
                if (onToken_) onToken_(m_strToken);
            });
        }
    }
}

// Nothing can be placed until the layout's buttons exist. The cells have a whole number of pixels:
// a bar 1190 wide gives 49 for each button, and the last 14 pixels stay empty.
void CDlgToolBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!platform::ui::FindChildById(this, kFirstToken)) return;
    for (const auto& [id, rect] : ToolBarLayout(size())) {
        if (QWidget* button = platform::ui::FindChildById(this, id)) button->setGeometry(rect);
    }
}

CTestDiagnoseDlg::CTestDiagnoseDlg() : HostDialog(QStringLiteral("LAYOUT:25000"))
{
    setObjectName(QStringLiteral("VelmoraDiagnose"));
}

// The order matters: the geometry comes before LayOut, which reads the dialog's size, and the tool
// bar is built after it, when its host has its final rectangle.
void CTestDiagnoseDlg::OnInitDialog()
{
    setStyleSheet(QString::fromLatin1(kDialogStyle));
    // Over the desktop work area exactly.
    if (QScreen* s = screen()) setGeometry(s->availableGeometry());

    const std::optional<std::filesystem::path> folder = plugin::ProductFolder(m_strProduct);
    // The order of the keys is the order of the fields in Texts, which are filled by position
    // below; a new key needs its place in both.
    static const std::vector<const char*> kKeys = {"ID_DLG_Title",     "IDC_BTN_Save",     "IDC_BTN_JS",
                                                   "IDC_STATIC_XDTTZ", "IDC_STATIC_XDTJL", "ID_STR_ResultChanged",
                                                   "ID_STR_Prompt"};
    QStringList read = plugin::ReadTexts(folder, QStringLiteral("DiagnoseSet.ini"), m_strLanguage, kKeys);
    for (QString& text : read)
        text.truncate(255);
    texts_ = Texts{read[0], read[1], read[2], read[3], read[4], read[5], read[6]};

    // The language row was chosen by ShowDlg before this dialog existed. The title and button
    // texts are set for the whole process and are used by the question in CloseAsking.
    const ButtonTexts buttons = ButtonTextsOf(CurrentLanguageRow());
    CVelmoraAux::SetTitle(texts_.caption.toStdWString().c_str());
    CVelmoraAux::SetButtonText(platform::ui::IDYES, buttons.yes.toStdWString().c_str());
    CVelmoraAux::SetButtonText(platform::ui::IDNO, buttons.no.toStdWString().c_str());
    CVelmoraAux::SetButtonText(platform::ui::IDOK, buttons.ok.toStdWString().c_str());
    CVelmoraAux::SetButtonText(platform::ui::IDCANCEL, buttons.cancel.toStdWString().c_str());

    // Every keyed caption comes from the texts, empty when the key is missing.
    const std::pair<int, const QString*> captions[] = {{kSave, &texts_.save},
                                                       {kEnd, &texts_.end},
                                                       {kFeaturesLabel, &texts_.featuresLabel},
                                                       {kConclusionLabel, &texts_.conclusionLabel}};
    // One of the two casts fits each control and the other yields null; a control absent from the
    // layout is skipped by both.
    for (const auto& [id, text] : captions) {
        QWidget* control = FindChildById(id);
        if (auto* button = qobject_cast<QPushButton*>(control)) button->setText(*text);
        if (auto* label = qobject_cast<QLabel*>(control)) label->setText(*text);
    }

    LayOut();

    // The close button's image of the product folder, red transparent; without it the button
    // keeps its plain face.
    if (auto* close = FindChildById<QPushButton>(kClose); close && folder) {
        QPixmap image(QString::fromStdString((*folder / "Images" / "Close.bmp").string()));
        if (!image.isNull()) {
            image.setMask(image.createMaskFromColor(QColor(255, 0, 0)));
            close->setIcon(QIcon(image));
            close->setIconSize(image.size());
            close->setText(QString());
        }
    }

    if (QWidget* host = FindChildById(kToolBarHost)) {
        // The host is the Qt parent and deletes the tool bar; toolBar_ only observes it.
        toolBar_ = new CDlgToolBar(host, [this](const QString& token) { InsertToken(token); });
        toolBar_->setGeometry(host->rect());
        toolBar_->show();
    }

    // Binding comes first, since Put on an unbound EditText would store the text without showing
    // it.
    features_.Bind(FindChildById<QPlainTextEdit>(kFeaturesEdit));
    conclusion_.Bind(FindChildById<QPlainTextEdit>(kConclusionEdit));
    features_.Put(m_strFeature);
    conclusion_.Put(m_strConclusion);
    setWindowTitle(texts_.title);
}

// Can run before the layout is loaded, hence the first test. The screen size sets the columns and
// buttons, the dialog's own size the heights of the edits and the right edge.
void CTestDiagnoseDlg::LayOut()
{
    if (!Root() || !FindChildById(kLogo)) return;
    const QSize screenSize = screen() ? screen()->size() : QSize();
    for (const auto& [id, rect] : DialogLayout(screenSize, size())) {
        if (QWidget* control = FindChildById(id)) control->setGeometry(rect);
    }
    // The tool bar is placed by hand inside its host, so it has to follow each time the host gets
    // a new rectangle.
    if (QWidget* host = FindChildById(kToolBarHost); host && toolBar_) toolBar_->setGeometry(host->rect());
}

void CTestDiagnoseDlg::OnSize(int)
{
    LayOut();
}

bool CTestDiagnoseDlg::OnEvent(const platform::ui::KitEvent& event)
{
    if (event.id != platform::ui::EventId::Command) return false;
    switch (event.senderId) {
    case kSave: Save(); return true;
    case kClose:
    case kEnd: CloseAsking(); return true;
    default:
        // The token buttons are handled by the tool bar itself.
        return event.senderId >= kFirstToken && event.senderId < kFirstToken + kTokenCount;
    }
}

bool CTestDiagnoseDlg::OnClose()
{
    // Only the dialog's own buttons close it.
    return true;
}

void CTestDiagnoseDlg::keyPressEvent(QKeyEvent* event)
{
    // Return reaches the dialog only when no edit took it (the edits make a new line); neither
    // Return nor Escape closes the dialog or presses a button.
    if (!plugin::TakeDialogKey(event)) HostDialog::keyPressEvent(event);
}

void CTestDiagnoseDlg::InsertToken(const QString& token)
{
    QPlainTextEdit* edit = features_.Edit();
    if (!edit) return;
    // In front of a selection; the caret right after the token.
    QTextCursor cursor = edit->textCursor();
    // Moving the position without keeping the anchor drops the selection, so the insertion
    // replaces nothing: "abcd" with "cd" selected and token V5 becomes "abV5cd", caret at 4.
    cursor.setPosition(cursor.selectionStart());
    cursor.insertText(token);
    // textCursor() returned a copy, so the edit's visible caret moves only when the cursor is set
    // back.
    edit->setTextCursor(cursor);
    edit->setFocus(Qt::OtherFocusReason);
}

// The dialog stays open; the stored texts become the new baseline for CloseAsking.
void CTestDiagnoseDlg::Save()
{
    m_strFeature = features_.Get();
    m_strConclusion = conclusion_.Get();
}

// Asks only when an edit differs from the caller's or last saved text. Yes takes the edits over;
// any other answer leaves the members as they were, so earlier saves survive. The dialog ends with
// IDCANCEL in every case, and the texts alone tell the caller what happened.
void CTestDiagnoseDlg::CloseAsking()
{
    const QString feature = features_.Get();
    const QString conclusion = conclusion_.Get();
    if (feature != m_strFeature || conclusion != m_strConclusion) {
        const int answer = CVelmoraAux::AfxMessageBox(texts_.question.toStdWString().c_str(),
                                                      platform::ui::MB_YESNO | platform::ui::MB_ICONINFORMATION);
        if (answer == platform::ui::IDYES) {
            m_strFeature = feature;
            m_strConclusion = conclusion;
        }
    }
    EndDialog(platform::ui::IDCANCEL);
}

}  // namespace diagnose
