// HolterWidgetGallery --out <folder>: draws every control of the review's control library in
// each of its states, offscreen, with the skin of the current theme, one PNG per control class
// (<folder>/<class>.png). Exit code 0 when every picture was written, 1 when one was not, 2 for
// a wrong command line.
#include "ChartSheets.h"
#include "GallerySheets.h"
#include "StripSheets.h"

#include <HolterWidgets/VelmoraBmpManage.h>
#include <platform/ui/Application.h>
#include <platform/ui/ImageFiles.h>

#include <QDir>

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    QString out;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) out = QString::fromLocal8Bit(argv[++i]);
    }
    if (out.isEmpty()) {
        std::fprintf(stderr, "usage: HolterWidgetGallery --out <folder>\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ui::KitApplication app(argc, argv, QStringLiteral("HolterWidgetGallery"));

    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "HolterWidgetGallery: cannot create %s\n", qPrintable(out));
        return 1;
    }
    std::printf("skin folder: %s\n", qPrintable(CVelmoraBmpManage().GetBmpPath()));
    int failures = 0;
    std::vector<gallery::Sheet> sheets = gallery::Sheets();
    for (gallery::Sheet& strip : gallery::StripSheets())
        sheets.push_back(std::move(strip));
    for (gallery::Sheet& chart : gallery::ChartSheets())
        sheets.push_back(std::move(chart));
    for (const gallery::Sheet& sheet : sheets) {
        const QString file = QDir(out).filePath(sheet.name + QStringLiteral(".png"));
        if (platform::ui::SaveImageFile(sheet.render(), file, QStringLiteral("image/png"))) {
            std::printf("%s\n", qPrintable(file));
        } else {
            std::fprintf(stderr, "HolterWidgetGallery: cannot write %s\n", qPrintable(file));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
