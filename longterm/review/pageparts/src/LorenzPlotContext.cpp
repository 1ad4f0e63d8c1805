/*
 * Provides the single Lorenz plot context, created on first use.
 */
#include <HolterPageParts/LorenzPlotContext.h>

SLorenzPlotContext& GetLorenzPlotContext()
{
    static SLorenzPlotContext context;
    return context;
}
