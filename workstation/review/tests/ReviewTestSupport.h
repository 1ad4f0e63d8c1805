// The program's real-window handler as far as the review needs it, for the review's tests: the
// classes registered by RegisterReviewWindows, one window per element (shared ones: the same
// window every time; it goes with its element, and the next request makes a new one).
#pragma once

#include <WorkstationReview/ReviewWindows.h>
#include <platform/ui/Layout.h>

#include <map>
#include <utility>

namespace workstation {

class ReviewWindowHandler : public platform::ui::RealWindowHandler {
public:
    ReviewWindowHandler()
    {
        RegisterReviewWindows([this](const QString& name, bool shared, RealWindowFactory factory) {
            classes[name] = {shared, std::move(factory)};
        });
        platform::ui::SetRealWindowHandler(this);
    }
    ~ReviewWindowHandler() override { platform::ui::SetRealWindowHandler(nullptr); }
    QWidget* CreateRealWindow(platform::ui::RealWindowElement& element) override
    {
        const auto it = classes.find(element.WindowClass());
        return it != classes.end() ? it->second.second(element) : nullptr;
    }
    void DestroyRealWindow(platform::ui::RealWindowElement&) override {}

    std::map<QString, std::pair<bool, RealWindowFactory>> classes;
};

}  // namespace workstation
