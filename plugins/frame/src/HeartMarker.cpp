#include <PluginFrame/HeartMarker.h>

#include <platform/ui/DeviceContext.h>

#include <iterator>

namespace plugin {

void DrawHeartMarker(platform::ui::DeviceContext& dc, int x, int y)
{
    // The outline from the tip up the right lobe, across the notch and down the left lobe; the
    // polygon closes back to the tip.
    static constexpr POINT kHeartOutline[] = {{0, 0},  {9, -6},   {9, -9},   {6, -12}, {3, -12}, {0, -9},
                                              {0, -9}, {-3, -12}, {-6, -12}, {-9, -9}, {-9, -6}};
    POINT points[std::size(kHeartOutline)];
    for (std::size_t i = 0; i < std::size(kHeartOutline); ++i) {
        points[i] = POINT{x + kHeartOutline[i].x, y + kHeartOutline[i].y};
    }
    dc.Polygon(points, static_cast<int>(std::size(points)));
}

}  // namespace plugin
