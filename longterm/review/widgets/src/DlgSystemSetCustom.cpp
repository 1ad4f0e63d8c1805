// The user-defined template and event names dialog.
#include <HolterWidgets/DlgSystemSetCustom.h>

#include <HolterWidgets/DlgCaseListSetting.h>
#include <HolterWidgets/VelmoraBTN.h>
#include <HolterWidgets/VelmoraEdit.h>
#include <HolterWidgets/VelmoraMessageBox.h>

#include "SettingsDialogCommon.h"

#include <HolterBase/EnvSingleton.h>
#include <HolterBase/Errors.h>
#include <HolterBase/HolterGlobalParam.h>
#include <HolterBase/IniReadWrite.h>

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>

#include <string>
#include <vector>

using settingsdlg::Text;

namespace {

// The dialog gives user-chosen names to slots 0 to 99 of one of two ini sections. SetMode picks
// the section and has to run before OnInitDialog, which loads the keys and fills two lists:
// default names of unused slots, and the keys already stored. The slot number is parsed back out
// of the key text, so the form of a key is what ties a name to its slot. Add and remove first
// change the ini file and then move the entry between the lists. The exit button finally has the
// environment update itself for the mode in use.
constexpr int kSlots = 100;
constexpr long kSectionBuffer = 32767;
constexpr int kNameCharacters = 50;
constexpr int kNameBytes = 100;
constexpr unsigned kCaption = 301;
constexpr unsigned kEmptyName = 12632;
constexpr unsigned kNameTooLong = 8061;

struct Mode {
    const char* section;
    unsigned title;
    // Texts for the labels with ids 1395, 1396 and 1397, in that order; in event mode label 1395
    // shows text 1732.
    unsigned labels[3];
    unsigned kindText;  // after text 342 in a default name
};
constexpr Mode kModes[2] = {
    {"CustomTemplate", 1730, {1395, 1396, 1397}, 340},
    {"CustomEvent", 1731, {1732, 1733, 1734}, 341},
};

// The digits that follow the first run of non-digits at `from` (the slot number), or -1.
int DigitsAfterText(const QString& text, int from) {
    int i = from;
    while (i < text.size() && !text[i].isDigit()) ++i;
    // A digit right at the start gives -1, so "12" holds no slot number while "ab12" gives 12.
    if (i == from) return -1;  // the text part must not be empty
    int value = 0;
    bool any = false;
    // The bound is tested before each step, so the largest result is 999999999, which fits an int;
    // digits after that are ignored.
    for (; i < text.size() && text[i].isDigit() && value < 100000000; ++i) {
        value = value * 10 + text[i].digitValue();
        any = true;
    }
    return any ? value : -1;
}

}  // namespace

CDlgSystemSetCustom::CDlgSystemSetCustom(QWidget*) : CVelmoraModalBaseDlg(IDD_SYSTEMSET_CUSTOM, nullptr) {}

CDlgSystemSetCustom::~CDlgSystemSetCustom() = default;

// Every value but 1 becomes 0, which keeps m_mode a valid index into kModes.
void CDlgSystemSetCustom::SetMode(int mode) { m_mode = mode == 1 ? 1 : 0; }

int CDlgSystemSetCustom::GetMode() const { return m_mode; }

QString CDlgSystemSetCustom::GetSection() const { return m_section; }

QListWidget* CDlgSystemSetCustom::FreeList() const { return m_free; }

QListWidget* CDlgSystemSetCustom::NamedList() const { return m_named; }

CVelmoraEditTip* CDlgSystemSetCustom::NameEdit() const { return m_name; }

const std::set<int>& CDlgSystemSetCustom::UsedSlots() const { return m_used; }

// The slot is padded to two digits: 7 ends in "07". SlotOfKey can read it back only while the text
// in front is not empty and holds no digit of its own.
QString CDlgSystemSetCustom::DefaultName(int slot) const {
    return Text(342) + Text(kModes[m_mode].kindText) + QString::asprintf("%02d", slot);
}

// An empty name passes here; OnBnClickedAdd has turned it down before this test.
bool CDlgSystemSetCustom::IsKeySafe(const QString& name) {
    for (const QChar c : name) {
        switch (c.unicode()) {
        case '=': case ';': case '[': case ']': case '(': case ')': case '\r': case '\n':
            return false;
        default:
            break;
        }
    }
    return true;
}

// "Rest(ab07)" is read from after the bracket and gives 7, and a plain "ab07" gives 7 too. A key
// without a readable number counts as slot 0.
int CDlgSystemSetCustom::SlotOfKey(const QString& key) {
    int slot = -1;
    if (key.contains(QLatin1Char('(')) && key.contains(QLatin1Char(')'))) {
        // name "(" default-name text, digits
        const int open = key.indexOf(QLatin1Char('('));
        // A bracket in first place means there is no name before it, so the slot stays unread.
        if (open > 0) slot = DigitsAfterText(key, open + 1);
    } else {
        slot = DigitsAfterText(key, 0);
    }
    return slot < 0 ? 0 : slot;
}

void CDlgSystemSetCustom::OnInitDialog() {
    CVelmoraModalBaseDlg::OnInitDialog();
    m_free = FindChildById<QListWidget>(IDC_CUSTOM_FREE);
    m_named = FindChildById<QListWidget>(IDC_CUSTOM_NAMED);
    m_name = FindChildById<CVelmoraEditTip>(IDC_CUSTOM_NAME);
    if (m_name) m_name->SetInputParameter(INPUT_TEXT, QString(), 0, 0, kNameCharacters, true);
    InitToolTip();

    const Mode& mode = kModes[m_mode];
    // LoadNames and the add and remove handlers all address the ini file through this member, so
    // it is set before the names are loaded.
    m_section = QString::fromLatin1(mode.section);
    SetTitle(Text(mode.title));
    for (int i = 0; i < 3; ++i)
        if (auto* label = FindChildById<QLabel>(1395 + i)) label->setText(Text(mode.labels[i]));

    // This must come before the free list is filled, because the loop below offers just the slots
    // missing from m_used.
    LoadNames();
    if (m_free) {
        m_free->clear();
        for (int slot = 0; slot < kSlots; ++slot)
            if (!m_used.count(slot)) m_free->addItem(DefaultName(slot));
        // itemClicked answers to the user's clicks and not to setCurrentRow, so the two handlers
        // can clear each other's list without calling one another.
        connect(m_free, &QListWidget::itemClicked, this, [this] { OnFreeSelChange(); });
    }
    if (m_named) connect(m_named, &QListWidget::itemClicked, this, [this] { OnNamedSelChange(); });

    settingsdlg::SetUpPushButton(*this, IDC_CUSTOM_ADD, [this] { OnBnClickedAdd(); });
    settingsdlg::SetUpPushButton(*this, IDC_CUSTOM_REMOVE, [this] { OnBnClickedRemove(); });
}

void CDlgSystemSetCustom::LoadNames() {
    std::vector<std::string> keys;
    // INI_LAB selects the same ini target that add and remove write to.
    CIniReadWrite::GetSection(keys, m_section.toStdString(), kSectionBuffer, INI_LAB);
    m_used.clear();
    m_keys.clear();
    if (m_named) m_named->clear();
    for (const std::string& key : keys) {
        if (key.empty()) continue;
        const QString text = QString::fromStdString(key);
        m_keys.append(text);
        if (m_named) m_named->addItem(text);
        // The slot comes from the key text, not from the stored value. Two keys with the same slot
        // both show in the list but take one entry in the set.
        m_used.insert(SlotOfKey(text));
    }
}

// The buttons exclude each other: a free slot can only be added, a named one only removed.
void CDlgSystemSetCustom::EnableButtons(bool add) {
    if (auto* button = FindChildById<QAbstractButton>(IDC_CUSTOM_ADD)) button->setEnabled(add);
    if (auto* button = FindChildById<QAbstractButton>(IDC_CUSTOM_REMOVE)) button->setEnabled(!add);
}

void CDlgSystemSetCustom::OnFreeSelChange() {
    if (!m_free) return;
    m_freeIndex = m_free->currentRow();
    // The box starts with the default name; added unchanged, it is stored as a plain key without
    // brackets.
    if (m_name && m_free->currentItem()) m_name->setText(m_free->currentItem()->text());
    if (m_named) m_named->setCurrentRow(-1);
    EnableButtons(true);
}

void CDlgSystemSetCustom::OnNamedSelChange() {
    if (!m_named) return;
    // The remove handler works from this remembered row, not from the list's current row.
    m_namedIndex = m_named->currentRow();
    if (m_free) m_free->setCurrentRow(-1);
    if (m_name) m_name->clear();
    EnableButtons(false);
}

void CDlgSystemSetCustom::Warn(const QString& text, unsigned captionId) {
    CVelmoraMessageBox box(text, Text(captionId), VELMORA_MB_OK, 1, this);
    box.DoModal();
}

void CDlgSystemSetCustom::OnBnClickedAdd() {
    if (!m_free || !m_name || m_freeIndex < 0 || m_freeIndex >= m_free->count()) return;
    const QString name = m_name->text();
    if (name.isEmpty()) {
        Warn(Text(kEmptyName), kCaption);
        return;
    }
    const std::u16string wide = name.toStdU16String();
    // A false result brings up the warning, so true means here that the name fits, whatever the
    // function's name suggests.
    if (!CHolterGlobalParamSingleton::GetInstance()->IsCharNumExceed(wide.c_str(), kNameBytes)) {
        Warn(Text(kNameTooLong), kCaption);
        return;
    }
    // The name becomes an ini key: these characters would end it, start a comment or a
    // section, or break reading the slot number back.
    if (!IsKeySafe(name)) {
        Warn(settingsdlg::BuiltInText("名称不能包含 = ; [ ] ( ) 或换行符",
                                      "A name may not hold = ; [ ] ( ) or a line break"),
             kCaption);
        return;
    }
    const QString entry = m_free->item(m_freeIndex)->text();
    // "Rest" on entry "ab07" becomes "Rest(ab07)", which keeps the default name for the slot
    // number and for a later remove.
    const QString key = name != entry ? name + QLatin1Char('(') + entry + QLatin1Char(')') : entry;
    const int slot = SlotOfKey(key);
    // Written first: when the file cannot be written the lists stay as they are.
    if (CIniReadWrite::SaveInt(m_section.toStdString(), key.toStdString(), slot, INI_LAB) != ERR_SUCCESS) {
        Warn(settingsdlg::BuiltInText("无法写入设置文件", "The settings file could not be written"), kCaption);
        return;
    }
    if (m_named) m_named->addItem(key);
    m_keys.append(key);
    m_used.insert(slot);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete m_free->takeItem(m_freeIndex);
    // Taking the last row moves the index up, from 4 to 3 in a list of five. An emptied list gives
    // -1, which the check at the top of this handler rejects.
    if (m_freeIndex >= m_free->count()) m_freeIndex = m_free->count() - 1;
    m_free->setCurrentRow(m_freeIndex);
    m_name->clear();
}

void CDlgSystemSetCustom::OnBnClickedRemove() {
    if (!m_named || m_namedIndex < 0 || m_namedIndex >= m_named->count()) return;
    const QString key = m_named->item(m_namedIndex)->text();
    if (CIniReadWrite::ClearItem(m_section.toStdString(), key.toStdString(), INI_LAB) != ERR_SUCCESS) {
        Warn(settingsdlg::BuiltInText("无法写入设置文件", "The settings file could not be written"), kCaption);
        return;
    }
    delete m_named->takeItem(m_namedIndex);
    if (m_namedIndex >= m_named->count()) m_namedIndex = m_named->count() - 1;
    m_named->setCurrentRow(m_namedIndex);
    // Just one occurrence goes, matching the single row taken from the list.
    m_keys.removeOne(key);

    // A key without brackets is itself the default name and goes back to the free list unchanged.
    QString freed = key;
    const int open = key.indexOf(QLatin1Char('('));
    if (open >= 0 && key.contains(QLatin1Char(')'))) {
        // The text between the brackets: from after the first "(" to the next ")".
        freed.clear();
        if (open > 0) {
            const int close = key.indexOf(QLatin1Char(')'), open + 1);
            // For "Rest(ab07)" open is 4 and close is 9, so four characters from position 5 are
            // taken: "ab07". Without a later ")" the rest of the key is used.
            freed = key.mid(open + 1, close < 0 ? -1 : close - open - 1);
        }
        // Empty brackets or a leading "(" leave no default name, so one is built from the slot
        // number.
        if (freed.isEmpty())
            freed = Text(342) + Text(kModes[m_mode].kindText) + QString::number(SlotOfKey(key));
    }
    if (m_free) m_free->addItem(freed);
}

void CDlgSystemSetCustom::OnBnClickedModalExitBtn() {
    // Names were written to the file as they were added or removed, so nothing is left to save;
    // the environment is updated before the base class handles the exit.
    if (m_mode == 1)
        CEnvSingleton::Instance()->UpdateCustomEvt();
    else
        CEnvSingleton::Instance()->UpdateCustomTmp();
    CVelmoraModalBaseDlg::OnBnClickedModalExitBtn();
}
