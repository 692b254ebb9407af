/*
 * Global functions forward to the object in g_pServices, or answer nullptr or 0 while there is
 * none.
 */
#include "framework/AppServices.h"

#include "framework/Strings.h"

namespace {
CAppServices* g_pServices = nullptr;
}  // namespace

CAppServices::CAppServices() { g_pServices = this; }

CAppServices::~CAppServices()
{
    // When a newer object has registered meanwhile, destroying this one leaves that registration
    // alone.
    if (g_pServices == this)
        g_pServices = nullptr;
}

CAppServices* AfxGetAppServices() { return g_pServices; }

CWnd* AfxGetMainWnd() { return g_pServices ? g_pServices->GetMainWnd() : nullptr; }

int AfxMessageBox(const QString& text, UINT nType, UINT nIDHelp)
{
    return g_pServices ? g_pServices->DoMessageBox(text, nType, nIDHelp) : 0;
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    // UINT(-1) means no help ID was given, so the prompt's own ID serves.
    return AfxMessageBox(AfxLoadString(nIDPrompt), nType, nIDHelp == UINT(-1) ? nIDPrompt : nIDHelp);
}
