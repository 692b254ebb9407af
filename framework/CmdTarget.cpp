/*
 * Answers class questions and dispatches commands by walking linked static tables. A walk starts
 * at the map the virtual GetMessageMap returns, tries its entries in order up to the End entry,
 * then moves to the base's map. CCmdTarget's own map has no base getter, which ends the chain.
 */
#include "framework/CmdTarget.h"

const CRuntimeClass CObject::classCObject = {"CObject", nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // The walk starts at this class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base)
            return true;
    return false;
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {AFX_MSGMAP_ENTRY{}};
    static const AFX_MSGMAP map = {nullptr, entries};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, CmdCode nCode, CCmdUI* pCmdUI)
{
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->sig != AfxSig::End; ++e) {
            // Single-ID entries have nID equal to nLastID, so one test serves both kinds: a range
            // of 100 to 109 takes 105 and passes over 110.
            if (nID < e->nID || nID > e->nLastID)
                continue;
            const bool isUpdate = e->sig == AfxSig::UpdateCommand || e->sig == AfxSig::UpdateCommandRange;
            const bool isCommand = e->sig == AfxSig::Command || e->sig == AfxSig::CommandRange;
            if (nCode == CmdCode::UpdateUI && isUpdate) {
                // UpdateUI needs a non-null pCmdUI. A handler for a range learns from m_nID which
                // command is meant.
                pCmdUI->m_nID = nID;
                (this->*e->pfnUpdate)(pCmdUI);
                return TRUE;
            }
            if (nCode == CmdCode::HasHandler && isCommand)
                return TRUE;
            if (nCode == CmdCode::Command && e->sig == AfxSig::Command) {
                (this->*e->pfnCommand)();
                return TRUE;
            }
            if (nCode == CmdCode::Command && e->sig == AfxSig::CommandRange) {
                (this->*e->pfnCommandRange)(nID);
                return TRUE;
            }
        }
    }
    return FALSE;
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT message) const
{
    // End doubles as "no such message" here; it can never match an entry, as it closes each table.
    const AfxSig wanted = message == WM_TIMER ? AfxSig::Timer : message == WM_CREATE ? AfxSig::Create : AfxSig::End;
    if (wanted == AfxSig::End)
        return nullptr;
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->sig != AfxSig::End; ++e)
            if (e->sig == wanted)
                return e;
    return nullptr;
}
