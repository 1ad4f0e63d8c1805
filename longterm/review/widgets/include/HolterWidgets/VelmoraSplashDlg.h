// CVelmoraSplashDlg: a maximised white window showing the large logo of the user-interface
// language centred at its natural size; it ends itself with IDOK two seconds after it opens.
// Without its logo file it is a plain white window that still ends after two seconds.
#pragma once

#include <HolterWidgets/HolterWidgetsExport.h>
#include <HolterWidgets/VelmoraBmpManage.h>
#include <platform/ui/HostWindow.h>

#include <QImage>
#include <QString>

// The dialog template of the splash window.
inline constexpr unsigned IDD_VELMORA_SPLASH = 288;
// How long the splash stays, in milliseconds.
inline constexpr int VELMORA_SPLASH_MS = 2000;

class HOLTERWIDGETS_EXPORT CVelmoraSplashDlg : public platform::ui::HostDialog {
    Q_OBJECT

public:
    explicit CVelmoraSplashDlg(QWidget* parent = nullptr);
    ~CVelmoraSplashDlg() override;

    // Runs the splash modally over the parent given at construction; returns the end code.
    int DoModal();

    // Loads the logo of the current language, shows the window maximised and starts the timer.
    void OnInitDialog() override;
    // Stops the timer and ends the window with IDOK.
    void EndWnd();

    // The logo file of a user-interface language: "BigLogo2.bmp" for English, German and Turkish,
    // "BigLogo3.bmp" for Czech, "BigLogo1.bmp" for every other language.
    static QString LogoFileName(int language);
    // The logo loaded by OnInitDialog; null before or when its file is missing.
    const QImage& Logo() const { return m_logo; }

protected:
    // Loads a skin picture through the skin loader.
    virtual QImage LoadSkinBitmap(const QString& name) const;

    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

    CVelmoraBmpManage m_bmpManage;

private:
    QWidget* m_parent;
    QImage m_logo;
    int m_timer = 0;
};
