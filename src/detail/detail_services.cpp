/*
 * Returns the one process-wide set of hooks, created empty on first use.
 */
#include "detail/detail_services.h"

DetailServices &DetailServices::current()
{
    static DetailServices services;
    return services;
}
