// CDlgSystemSetCustom: the modal dialog (template 1394) that names the 100 user-defined beat
// template slots (mode 0, ini section "CustomTemplate") or event slots (mode 1, "CustomEvent").
// A named slot is one key of the section in the lab ini: the user's name followed by "(", the
// slot's default name and ")", or the default name alone, with the slot number as value. Adding
// and removing write the ini at once; the exit button makes the settings store reload the names,
// Escape closes without that reload.
//
// Names that would break the ini file or the slot parsing are refused with a message: names
// holding "=", ";", "[", "]", "(", ")" or a line break, and names over 100 bytes in the legacy
// code page. A failed ini write is reported and leaves the lists as they were.
#pragma once

#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/VelmoraBaseWnd.h>

#include <QStringList>

#include <set>

class CVelmoraEditTip;
class QListWidget;

inline constexpr unsigned IDD_SYSTEMSET_CUSTOM = 1394;
inline constexpr int IDC_CUSTOM_ADD = 1398;
inline constexpr int IDC_CUSTOM_REMOVE = 1399;
inline constexpr int IDC_CUSTOM_FREE = 1400;
inline constexpr int IDC_CUSTOM_NAMED = 1401;
inline constexpr int IDC_CUSTOM_NAME = 1402;

class HOLTERWIDGETS_EXPORT CDlgSystemSetCustom : public CVelmoraModalBaseDlg {
    Q_OBJECT

public:
    explicit CDlgSystemSetCustom(QWidget* parent = nullptr);
    ~CDlgSystemSetCustom() override;

    // 0 templates, 1 events; set before the dialog runs.
    void SetMode(int mode);
    int GetMode() const;
    QString GetSection() const;

    // The default name of a slot: text 342, text 340 (templates) or 341 (events), "%02d".
    QString DefaultName(int slot) const;
    // Whether `name` may become (part of) an ini key: none of = ; [ ] ( ) CR LF.
    static bool IsKeySafe(const QString& name);

    void OnInitDialog() override;

    QListWidget* FreeList() const;
    QListWidget* NamedList() const;
    CVelmoraEditTip* NameEdit() const;
    const std::set<int>& UsedSlots() const;

protected:
    void LoadNames();
    void OnFreeSelChange();
    void OnNamedSelChange();
    void OnBnClickedAdd();
    void OnBnClickedRemove();
    // The exit button: the settings store reloads the names of the mode, then the dialog cancels.
    void OnBnClickedModalExitBtn() override;

private:
    // The slot number a key names (0 when none can be read).
    static int SlotOfKey(const QString& key);
    void Warn(const QString& text, unsigned captionId);
    void EnableButtons(bool add);

    std::set<int> m_used;
    int m_mode = 0;
    QString m_section = QStringLiteral("CustomTemplate");
    int m_freeIndex = 0;
    int m_namedIndex = 0;
    QStringList m_keys;
    QListWidget* m_free = nullptr;
    QListWidget* m_named = nullptr;
    CVelmoraEditTip* m_name = nullptr;
};
