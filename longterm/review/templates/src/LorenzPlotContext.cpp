/*
 * Shares one context object, created on the first call, with all callers.
 */
#include <HolterTemplates/LorenzPlotContext.h>

SLorenzPlotContext& GetLorenzPlotContext()
{
    static SLorenzPlotContext context;
    return context;
}
