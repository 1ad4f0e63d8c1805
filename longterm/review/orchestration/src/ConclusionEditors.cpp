// The conclusion template editor and the conclusion term editor.
#include <HolterView/ConclusionEditors.h>

#include <HolterAnalysisDialogs/DialogText.h>

#include <HolterView/ReportMainDlg.h>
#include <HolterView/ReportPageStore.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include <HolterBase/LanguageLocale.h>
#include <platform/ui/HostWindow.h>
#include <platform/ui/MessageBox.h>

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

using holter_view::Text;

namespace {

// Text ids of the list texts of fields 0 to 101 (0: the strip-lead fields 91 to 93).
constexpr unsigned kFieldText[102] = {
    45525, 45526, 45527, 45529, 45530, 45531, 45532, 45533, 45534, 45535, 45536, 45539, 45540, 45541,
    45543, 45544, 45545, 45546, 45547, 45548, 45550, 45549, 45554, 45555, 45556, 45557, 45558, 45559,
    45563, 45564, 45568, 45569, 45573, 45574, 45578, 45579, 45580, 45583, 45584, 45585, 45586, 45587,
    45588, 45589, 45590, 45591, 45593, 45594, 45595, 45596, 45597, 45663, 45598, 45664, 45599, 45665,
    45600, 45666, 45662, 45667, 45601, 45602, 45609, 45610, 45605, 45606, 45613, 45614, 45615, 45617,
    45618, 45619, 45620, 45621, 45668, 45622, 45669, 45623, 45624, 45625, 45626, 45658, 45659, 45629,
    45630, 45633, 45634, 45635, 45638, 45642, 45643, 0,     0,     0,     1745,  1746,  1747,  1748,
    1749,  1750,  1751,  1752};

// The same id serves for the button and for its caption text.
void Skin(QWidget* dialog, int id)
{
    holter_view::SkinButton(platform::ui::FindChildById<CVelmoraBTN>(dialog, id), Text(static_cast<unsigned>(id)));
}

}  // namespace

namespace holter_view {

// Gives an empty string for a field outside 0 to 101; the template editor leaves such fields out
// of its list.
std::string ReportFieldName(int field)
{
    if (field < 0 || field > 101) return {};
    if (field >= 91 && field <= 93) {
        // The strip lead the ST field stands for, then text 45644.
        static const char* const leads[] = {"CH1", "CH2", "CH3"};
        return std::string(leads[field - 91]) + CLoadStringFromRc::LoadRcString(45644);
    }
    return CLoadStringFromRc::LoadRcString(kFieldText[field]);
}

// Builds the text inserted into a template: a label cut at the first colon, then the full list
// text and the field number in brackets. "Rate: bpm" with field 5 gives "Rate[#Rate: bpm-5]".
// Field 99 keeps its whole text as the label.
std::string ReportFieldToken(int field, const std::string& listText)
{
    std::string label = listText;
    if (field != 99) {
        auto cut = listText.find(':');
        // The full-width colon is tried only if there is no plain one.
        if (cut == std::string::npos) cut = listText.find("：");
        if (cut != std::string::npos) label = listText.substr(0, cut);
    }
    return label + "[#" + listText + "-" + std::to_string(field) + "]";
}

// Looks for the nearest brackets before the caret; the caret is inside if the last "[" comes after
// the last "]". In "ab[#x-1]cd" positions 3 to 7 are inside, while 2, just before "[", and 8, just
// after "]", are outside.
bool CaretInsideToken(const QString& text, int caret)
{
    // Position 0 has nothing before it. It must be caught here, since a start index of -1 would
    // make lastIndexOf search from the end of the text.
    if (caret <= 0 || caret > text.size()) return false;
    const int open = text.lastIndexOf(QLatin1Char('['), caret - 1);
    if (open < 0) return false;
    const int close = text.lastIndexOf(QLatin1Char(']'), caret - 1);
    return close < open;
}

}  // namespace holter_view

// --- template editor ---------------------------------------------------------------------

CEditTemplateDlg::CEditTemplateDlg(QWidget*) : CVelmoraModalBaseDlg(IDD_EDIT_TEMPLATE, nullptr)
{
    holter_view::SizeToTemplate(this, IDD_EDIT_TEMPLATE);
}

CEditTemplateDlg::~CEditTemplateDlg() = default;

void CEditTemplateDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    auto* name = platform::ui::FindChildById<CVelmoraEditEx>(this, 46520);
    m_text = platform::ui::FindChildById<QPlainTextEdit>(this, 46523);
    m_fields = platform::ui::FindChildById<QListWidget>(this, 46524);
    auto* save = platform::ui::FindChildById<CVelmoraBTN>(this, 46525);
    // Mode 1 edits an existing template and locks its name. Otherwise a new one is made, and
    // saving stays disabled until a name is entered.
    if (m_nEditMode == 1) {
        SetTitle(Text(45524));
        if (name != nullptr) {
            name->setText(QString::fromStdString(m_strTemplateName));
            name->setEnabled(false);
        }
        std::string text = holter_view::TemplateText(m_strReportIni, m_strTemplateName, 0);
        if (m_text != nullptr) {
            // "$&" marks a line break in the template text read here and is shown as a real one.
            m_text->setPlainText(QString::fromStdString(text).replace(QStringLiteral("$&"), QStringLiteral("\n")));
            m_text->moveCursor(QTextCursor::End);
            m_text->setFocus();
        }
    } else {
        SetTitle(Text(45523));
        if (save != nullptr) save->setEnabled(false);
    }
    if (m_fields != nullptr) {
        for (int field = 0; field <= 101; ++field) {
            const std::string text = holter_view::ReportFieldName(field);
            // Skipped names make the list shorter than the field numbers, so a row cannot be used
            // as a field.
            if (text.empty()) continue;
            auto* item = new QListWidgetItem(QString::fromStdString(text), m_fields);
            item->setData(Qt::UserRole, field);  // the token carries the field, not the row
        }
        connect(m_fields, &QListWidget::itemDoubleClicked, this, [this] { InsertField(); });
    }
    Skin(this, 46525);
    Skin(this, 46526);
    for (const int id : {46584, 46521, 46522})
        if (auto* label = platform::ui::FindChildById<QLabel>(this, id)) label->setText(Text(static_cast<unsigned>(id)));
    if (auto* hint = platform::ui::FindChildById<QLabel>(this, 1754)) {
        hint->setText(Text(1754));
        hint->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    }
    if (name != nullptr && save != nullptr)
        connect(name, &QLineEdit::textChanged, this, [save](const QString& text) {
            // The button is not disabled again when the name is cleared; OnSave checks for an
            // empty name itself.
            if (!text.isEmpty()) save->setEnabled(true);
        });
    if (save != nullptr) connect(save, &QAbstractButton::clicked, this, [this] { OnSave(); });
    if (auto* cancel = platform::ui::FindChildById<CVelmoraBTN>(this, 46526))
        connect(cancel, &QAbstractButton::clicked, this, [this] { EndDialog(platform::ui::IDCANCEL); });
}

bool CEditTemplateDlg::IsTemplateExist(const std::string& name) const
{
    return holter_view::TemplateNameTaken(m_strReportIni, name);
}

// Puts the token of the selected field at the caret and returns true. It returns false and changes
// nothing if no field is selected or the caret is inside another token, where inserting would
// break that token apart.
bool CEditTemplateDlg::InsertField()
{
    if (m_fields == nullptr || m_text == nullptr) return false;
    QListWidgetItem* item = m_fields->currentItem();
    if (item == nullptr) return false;
    QTextCursor cursor = m_text->textCursor();
    // The end of a selection counts as the caret, so selected text is kept and the token goes
    // behind it.
    const int caret = cursor.selectionEnd();
    if (holter_view::CaretInsideToken(m_text->toPlainText(), caret)) {
        CVelmoraMessageBox box(Text(45706), Text(45700), 0, 1, this);
        box.DoModal();
        return false;
    }
    const QString token = QString::fromStdString(
        holter_view::ReportFieldToken(item->data(Qt::UserRole).toInt(), item->text().toStdString()));
    cursor.setPosition(caret);
    cursor.insertText(token);
    // textCursor() gave a copy: inserting through it changes the document, but the visible caret
    // moves behind the token only with this call.
    m_text->setTextCursor(cursor);
    m_text->ensureCursorVisible();
    m_text->setFocus();
    return true;
}

// Checks the name, then a clash of names, then an empty text, and writes last. Each refusal leaves
// the dialog open with its contents, so the user can correct them; only a successful write closes
// it.
bool CEditTemplateDlg::OnSave()
{
    auto* nameEdit = platform::ui::FindChildById<CVelmoraEditEx>(this, 46520);
    // Trimmed, so a name made of blanks counts as empty.
    const std::string name = nameEdit != nullptr ? nameEdit->text().trimmed().toStdString() : std::string();
    if (name.empty()) {
        CVelmoraMessageBox box(Text(45701), Text(45813), 0, 1, this);
        box.DoModal();
        return false;
    }
    // A name that exists in any letter case would overwrite that template.
    if (m_nEditMode == 0 && IsTemplateExist(name)) {
        CVelmoraMessageBox box(Text(45702), QString(), 0, 1, this);
        box.DoModal();
        return false;
    }
    QString text = m_text != nullptr ? m_text->toPlainText() : QString();
    if (text.isEmpty()) {
        // An empty template is allowed, but only after the user confirms it.
        CVelmoraMessageBox box(Text(45703), Text(45704), 1, 1, this);
        if (box.DoModal() != platform::ui::IDOK) return false;
    }
    // The editor separates lines with "\n" alone; the text is handed over with "\r\n".
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    if (!holter_view::WriteTemplate(m_strReportIni, name, text.toStdString())) {
        CVelmoraMessageBox box(holter_view::FileNotWrittenText(), Text(45813), 0, 1, this);
        box.DoModal();
        return false;
    }
    // Runs only after a successful write, so that the report dialog's list includes the new
    // template.
    if (m_pReportDlg != nullptr) m_pReportDlg->FillTemplateList();
    EndDialog(platform::ui::IDOK);
    return true;
}

// --- term editor -------------------------------------------------------------------------

CEditTermDlg::CEditTermDlg(QWidget*) : CVelmoraModalBaseDlg(IDD_EDIT_TERM, nullptr)
{
    holter_view::SizeToTemplate(this, IDD_EDIT_TERM);
}

CEditTermDlg::~CEditTermDlg() = default;

void CEditTermDlg::OnInitDialog()
{
    CVelmoraModalBaseDlg::OnInitDialog();
    SetTitle(Text(45807));
    m_edit = platform::ui::FindChildById<QPlainTextEdit>(this, 46569);
    // The line ends are changed to "\n" as the editor gives them back; the two comparisons below
    // do the same, or unchanged text would look edited.
    if (m_edit != nullptr) m_edit->setPlainText(QString::fromStdString(m_strTerms).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Skin(this, 46519);
    Skin(this, 46585);
    auto* save = platform::ui::FindChildById<CVelmoraBTN>(this, 46519);
    if (save != nullptr) {
        save->setEnabled(false);
        connect(save, &QAbstractButton::clicked, this, [this] { OnSave(); });
    }
    if (m_edit != nullptr && save != nullptr)
        connect(m_edit, &QPlainTextEdit::textChanged, this, [this, save] {
            // Setting the initial text happens before this connection, so it does not count as an
            // edit. The handler only enables the button; text typed back to its first state is
            // caught in OnSave.
            if (m_edit->toPlainText() != QString::fromStdString(m_strTerms).replace(QStringLiteral("\r\n"), QStringLiteral("\n")))
                save->setEnabled(true);
        });
    if (auto* close = platform::ui::FindChildById<CVelmoraBTN>(this, 46585))
        connect(close, &QAbstractButton::clicked, this, [this] { EndDialog(platform::ui::IDCANCEL); });
}

// Returns false without a message if the text equals the terms the dialog was opened with.
// Otherwise it writes, refreshes the report dialog and reports the outcome; the dialog itself
// stays open, unlike the template editor.
bool CEditTermDlg::OnSave()
{
    if (m_edit == nullptr) return false;
    const QString shown = m_edit->toPlainText();
    if (shown == QString::fromStdString(m_strTerms).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))) return false;
    std::vector<std::string> lines;
    // A block is one line as typed, however the editor wraps it on screen. Empty lines are passed
    // on as empty strings.
    for (QTextBlock block = m_edit->document()->begin(); block.isValid(); block = block.next())
        lines.push_back(block.text().toStdString());
    // An empty file path counts as a failed write, without trying one.
    const bool written = !m_strTermFile.empty() && holter_view::WriteTerms(m_strTermFile, lines);
    // The report dialog reloads its terms after a failed write as well.
    if (m_pReportDlg != nullptr) {
        m_pReportDlg->LoadTerms();
        m_pReportDlg->FillTermCombo();
    }
    // A failed write is reported, not announced as saved.
    CVelmoraMessageBox box(written ? Text(45814) : holter_view::FileNotWrittenText(), Text(45813), 0, 1, this);
    box.DoModal();
    // After a failure the button stays enabled, so that saving can be tried again.
    if (written)
        if (auto* save = platform::ui::FindChildById<CVelmoraBTN>(this, 46519)) save->setEnabled(false);
    return written;
}
