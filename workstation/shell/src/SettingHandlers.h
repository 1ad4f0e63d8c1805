// The four sub-page handlers of the settings page. Each serves one sub-page window and handles
// only events whose sender is that window or lies inside it (btn_save, btn_reset and btn_cancel
// exist on several sub-pages).
#pragma once

#include <WorkstationShell/SettingDlg.h>

#include <platform/ui/Events.h>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace workstation {

class CSystemSet;

// The folder browser and opener the Basic sub-page uses (hooks of CSettingDlg).
QString PickFolder(QWidget* owner, const QString& title);
bool OpenFolder(const std::filesystem::path& folder);

class CSettingHandler {
public:
    CSettingHandler(CSystemSet& settings, const char* pageName) : m_settings(settings), m_pageName(pageName) {}
    virtual ~CSettingHandler() = default;

    // Finds the sub-page window (by name) under the tab's page window.
    void Bind(QWidget* tabPage);
    QWidget* Page() const { return m_page; }
    // True when the event's sender is the sub-page window or lies inside it.
    bool Owns(const platform::ui::KitEvent& event) const;

    virtual void Init() = 0;
    virtual void Display() = 0;
    // An event of the sub-page; true when handled.
    virtual bool OnEvent(const platform::ui::KitEvent& event) = 0;

protected:
    template <class T>
    T* Find(const char* name) const
    {
        return m_page ? qobject_cast<T*>(FindControl(QLatin1String(name))) : nullptr;
    }
    QWidget* FindControl(const QString& name) const;
    // Sets the caption of a label or button to interface text `textId`.
    void SetCaption(const char* name, int textId) const;

    CSystemSet& m_settings;
    const char* m_pageName;
    QPointer<QWidget> m_page;
};

class CBasicHandler : public CSettingHandler {
public:
    explicit CBasicHandler(CSystemSet& settings) : CSettingHandler(settings, "pagewnd_setting_basic") {}
    void Init() override;
    void Display() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;

private:
    // The general group of the record, edited here until Save.
    struct General {
        int AutoLogin = 0;
        int AutoGenSubId = 0;
        int DateFomat = 0;
        int Output_Log = 0;
        std::string FontFamily;
        std::string DefaultWorkPath;
        int ReportFormatNaming = 4;
    };
    void Browse();
    void Save();
    // Takes a path typed into the edit when it names an existing folder; false (with a message)
    // when it does not.
    bool TakeTypedPath();

    General m_work;
};

class CCollectHandler : public CSettingHandler {
public:
    explicit CCollectHandler(CSystemSet& settings) : CSettingHandler(settings, "pagewnd_setting_collect") {}
    void Init() override;
    void Display() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;

private:
    void EnablePortCombos(bool enable) const;
    void Save();
};

class CNetworkHandler : public CSettingHandler {
public:
    explicit CNetworkHandler(CSystemSet& settings) : CSettingHandler(settings, "pagewnd_setting_network") {}
    void Init() override;
    void Display() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;

private:
    void Save();
};

class CAdvancedHandler : public CSettingHandler {
public:
    explicit CAdvancedHandler(CSystemSet& settings) : CSettingHandler(settings, "pagewnd_setting_advanced") {}
    void Init() override;
    void Display() override;
    bool OnEvent(const platform::ui::KitEvent& event) override;

private:
    struct Entry {
        int id = 0;
        int textId = -1;
        int value = 0;  // the key's value when the page was built
        QPointer<QCheckBox> box;
    };
    void Reset();
    void Save();

    std::vector<Entry> m_entries;
};

}  // namespace workstation
