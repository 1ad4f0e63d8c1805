/*
 * Holds one process-wide edit page runner that callers can replace and read; setting one returns
 * the previous runner, so that a caller can put it back later.
 */
#include <HolterPageParts/EventEditPageHook.h>

#include <utility>

namespace {

holter_review::EventEditPageRunner& EditPageRunner()
{
    static holter_review::EventEditPageRunner runner;
    return runner;
}

}  // namespace

namespace holter_review {

EventEditPageRunner SetEventEditPageRunner(EventEditPageRunner runner)
{
    EventEditPageRunner previous = std::move(EditPageRunner());
    EditPageRunner() = std::move(runner);
    return previous;
}

const EventEditPageRunner& GetEventEditPageRunner() { return EditPageRunner(); }

}  // namespace holter_review
