// The QRS axis tools of the screen calipers: the axis entry (amplitudes of leads I and III
// stepped by 0.01 and the axis typed and sent), the axis dial with its sectors and needle, and
// the axis table picture. Nothing here computes the axis from the amplitudes.
#pragma once

#include <WorkstationMeasure/MagnetDialog.h>

#include <QImage>
#include <QString>
#include <QWidget>

namespace workstation {

// One step of an amplitude box: `plus` adds 0.01, otherwise subtracts it; the sign is only ever
// the leading "-" ("0.00" minus gives "-0.01", "-0.01" plus gives "0.00").
QString StepAmplitude(const QString& text, bool plus);

// The axis to store and the needle angle (degrees counter-clockwise on screen) of an axis text:
// "60" gives 60 and 300, "-30" gives -30 and 30, an empty text 0 and 360.
struct SAxisSend {
    int Axis;
    int Needle;
};
SAxisSend ParseAxisText(const QString& text);

// The dial (a static control): five coloured sectors, labels and a needle.
class CMeter : public QWidget {
    Q_OBJECT

public:
    explicit CMeter(QWidget* parent = nullptr);

    // Points the needle (degrees counter-clockwise from the positive x axis) and shows it.
    void SetNeedle(int angle);
    int NeedleAngle() const { return needle_; }
    bool NeedleShown() const { return needleShown_; }
    // Radius and ring width for the current size: r = min(w, h) x 9 / 21, g = 2 x (r / 10).
    int Radius() const;
    int RingWidth() const;
    // The cached dial face (built on first use, dropped on resize).
    const QImage& Face();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildFace();

    int arcEnd_ = 360, arcStart_ = 360;
    int needle_ = 0;
    bool needleShown_ = false;
    QImage face_;
};

class CEcgAxisMeterDlg : public CMagnetDialog {
    Q_OBJECT

public:
    explicit CEcgAxisMeterDlg(QWidget* parent = nullptr);
    CMeter* Meter() const { return meter_; }

protected:
    void OnInitTool() override;

private:
    CMeter* meter_ = nullptr;
};

class CEcgAxisMeasureDlg : public CMagnetDialog {
    Q_OBJECT

public:
    explicit CEcgAxisMeasureDlg(QWidget* parent = nullptr);
    // The dial the send button points (not owned; may be null).
    void SetMeter(CEcgAxisMeterDlg* meter) { meter_ = meter; }
    bool OnEvent(const platform::ui::KitEvent& event) override;

private:
    void Step(int editId, bool plus);
    void SendAxis();

    CEcgAxisMeterDlg* meter_ = nullptr;
};

// The axis table: bitmap 149 of EcgPrime stretched over the client area.
class CEcgAxisTableDlg : public platform::ui::HostDialog {
    Q_OBJECT

public:
    explicit CEcgAxisTableDlg(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace workstation
