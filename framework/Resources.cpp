/*
 * Remembers one registered resource set and keeps the string table in step with it. The caller's
 * set must outlive its registration.
 */
#include "framework/Resources.h"

namespace {
const AfxResourceSet* g_resources = nullptr;
}

void AfxSetResources(const AfxResourceSet* resources)
{
    g_resources = resources;
    if (resources)
        AfxSetStringTable(resources->strings, resources->stringCount);
    else
        AfxSetStringTable(nullptr, 0);
}

const AfxResourceSet* AfxFindResources(UINT nID)
{
    return g_resources && g_resources->nID == nID ? g_resources : nullptr;
}
