// Drawing on a white image through the real graphics library, for the drawing tests.
#pragma once

#include <WorkstationDrawing/GdiPlusLib.h>
#include <platform/ui/DeviceContext.h>

#include <QImage>

#include <filesystem>
#include <functional>
#include <string>

namespace drawingtest {

// Runs `draw` with a painter on a white width x height image and returns the image.
inline QImage Render(int width, int height, const std::function<void(workstation::CGraphicsPtr&)>& draw,
                     const workstation::CGdiPlusLib& lib = workstation::GetGdiPlusLib())
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        platform::ui::DeviceContext dc(&image);
        workstation::CGraphicsPtr graphics(&dc, lib);
        draw(graphics);
    }
    return image;
}

// Pixels that are not white.
inline int InkedPixels(const QImage& image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    return inked;
}

// A folder without any library.
inline std::filesystem::path EmptyFolder()
{
    const auto folder = std::filesystem::temp_directory_path() / ("quenta-no-canvas-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace drawingtest
