// CVelmoraProCtrl: a two-colour bar with a centred percentage that can show the usage of the
// file system holding a folder, turning red when it runs short of space (under 15 GB free or
// over 80 % used), and write a text about it into a neighbouring label.
#pragma once

#include <GdiTypes.h>
#include <HolterWidgets/HolterWidgetsExport.h>

#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class HOLTERWIDGETS_EXPORT CVelmoraProCtrl : public QWidget {
    Q_OBJECT

public:
    struct DiskSpace {
        uint64_t total = 0;  // bytes
        uint64_t free = 0;   // bytes free in total
    };
    // Measures the file system holding a folder; nothing when it cannot be measured.
    using SpaceProvider = std::function<std::optional<DiskSpace>(const QString& folder)>;

    explicit CVelmoraProCtrl(QWidget* parent = nullptr);
    ~CVelmoraProCtrl() override;

    // Measures `folder`, sets the colour and percent and writes text 213 (short of space) or 214
    // into the parent's child named `textId`. A failed measure leaves the text and shows 0 %.
    void SetDiskInfo(const QString& folder, unsigned textId);
    // The measure SetDiskInfo uses (statvfs by default).
    void SetSpaceProvider(SpaceProvider provider);
    static std::optional<DiskSpace> MeasureWithStatvfs(const QString& folder);

    int Percent() const { return percent_; }
    void SetPercent(int percent);
    COLORREF BarColor() const { return barColour_; }
    float FreeGigabytes() const { return freeSpace_; }
    // The drive text of a template (213 or 214): "\" splits lines as the text's kind asks.
    static QString DriveText(const QString& format, bool shortOfSpace, const QString& drive, const QString& used,
                             const QString& total);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF textColour_ = 0;
    COLORREF barColour_ = RGB(125, 219, 67);
    COLORREF backgroundColour_ = 0xFFFFFF;
    int percent_ = 0;
    float freeSpace_ = 0;
    SpaceProvider provider_;
};
