#pragma once
// Run-time classes, message maps and command routing.
//
// Every class that answers messages or commands has a static table of entries chained to its
// base's table; lookups search from the most derived class down, so a derived entry wins.

#include <QString>

#include "framework/AfxTypes.h"

class CObject;
class CCmdTarget;
class CCmdUI;
struct CREATESTRUCT;

struct CRuntimeClass {
    const char* m_lpszClassName;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    static const CRuntimeClass classCObject;
};

#define RUNTIME_CLASS(name) (&name::class##name)

#define DECLARE_DYNCREATE(name)                                    \
public:                                                            \
    static const CRuntimeClass class##name;                        \
    static CObject* CreateObject();                                \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNCREATE(name, base)                                                   \
    CObject* name::CreateObject() { return new name; }                                    \
    const CRuntimeClass name::class##name = {#name, &name::CreateObject, RUNTIME_CLASS(base)}; \
    const CRuntimeClass* name::GetRuntimeClass() const { return RUNTIME_CLASS(name); }

// Handler shapes. Derived-class member pointers are stored as base-class member pointers and
// only ever called on objects of the class that declared the entry.
using AFX_PMSG_COMMAND = void (CCmdTarget::*)();
using AFX_PMSG_COMMAND_RANGE = void (CCmdTarget::*)(UINT);
using AFX_PMSG_UPDATE = void (CCmdTarget::*)(CCmdUI*);
using AFX_PMSG_TIMER = void (CCmdTarget::*)(UINT_PTR);
using AFX_PMSG_CREATE = int (CCmdTarget::*)(CREATESTRUCT*);

enum class AfxSig { End, Command, CommandRange, UpdateCommand, UpdateCommandRange, Timer, Create };

struct AFX_MSGMAP_ENTRY {
    AfxSig sig = AfxSig::End;
    UINT nID = 0;
    UINT nLastID = 0;
    AFX_PMSG_COMMAND pfnCommand = nullptr;
    AFX_PMSG_COMMAND_RANGE pfnCommandRange = nullptr;
    AFX_PMSG_UPDATE pfnUpdate = nullptr;
    AFX_PMSG_TIMER pfnTimer = nullptr;
    AFX_PMSG_CREATE pfnCreate = nullptr;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                                 \
protected:                                                    \
    static const AFX_MSGMAP* GetThisMessageMap();             \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                            \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }     \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                       \
    {                                                                                     \
        using ThisClass [[maybe_unused]] = theClass;                                                     \
        using TheBaseClass = baseClass;                                                   \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                                 \
            AFX_MSGMAP_ENTRY{}};                                                          \
        static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries};        \
        return &map;                                                                      \
    }

#define ON_COMMAND(id, fn) \
    AFX_MSGMAP_ENTRY{.sig = AfxSig::Command, .nID = (id), .nLastID = (id), .pfnCommand = static_cast<AFX_PMSG_COMMAND>(&ThisClass::fn)},
#define ON_COMMAND_RANGE(first, last, fn) \
    AFX_MSGMAP_ENTRY{.sig = AfxSig::CommandRange, .nID = (first), .nLastID = (last), .pfnCommandRange = static_cast<AFX_PMSG_COMMAND_RANGE>(&ThisClass::fn)},
#define ON_COMMAND_EX(id, fn) ON_COMMAND_RANGE(id, id, fn)
#define ON_UPDATE_COMMAND_UI(id, fn) \
    AFX_MSGMAP_ENTRY{.sig = AfxSig::UpdateCommand, .nID = (id), .nLastID = (id), .pfnUpdate = static_cast<AFX_PMSG_UPDATE>(&ThisClass::fn)},
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn) \
    AFX_MSGMAP_ENTRY{.sig = AfxSig::UpdateCommandRange, .nID = (first), .nLastID = (last), .pfnUpdate = static_cast<AFX_PMSG_UPDATE>(&ThisClass::fn)},
#define ON_WM_TIMER() \
    AFX_MSGMAP_ENTRY{.sig = AfxSig::Timer, .pfnTimer = static_cast<AFX_PMSG_TIMER>(&ThisClass::OnTimer)},
#define ON_WM_CREATE() \
    AFX_MSGMAP_ENTRY{.sig = AfxSig::Create, .pfnCreate = static_cast<AFX_PMSG_CREATE>(&ThisClass::OnCreate)},

// The state of one user-interface element of a command, as a state handler sees it.
class CCmdUI {
public:
    UINT m_nID = 0;
    bool m_bEnabled = false;
    bool m_bChecked = false;
    bool m_bCheckChanged = false;
    QString m_strText;  // the item's new text, when m_bTextChanged
    bool m_bTextChanged = false;

    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE) { m_bEnabled = bOn != FALSE; }
    virtual void SetCheck(int nCheck = 1) { m_bChecked = nCheck != 0; m_bCheckChanged = true; }
    virtual void SetText(const QString& text) { m_strText = text; m_bTextChanged = true; }
};

// What OnCmdMsg is asked to do with a command.
enum class CmdCode {
    Command,      // carry it out
    UpdateUI,     // let a state handler set the element's state
    HasHandler,   // only answer whether a handler for it exists
};

class CCmdTarget : public CObject {
public:
    // Answers whether an entry of this object's map (or a base's) took the command.
    virtual BOOL OnCmdMsg(UINT nID, CmdCode nCode, CCmdUI* pCmdUI = nullptr);

    // Finds the entry for a window message (WM_TIMER, WM_CREATE) in this object's map chain.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT message) const;

    static const AFX_MSGMAP* GetThisMessageMap();

protected:
    virtual const AFX_MSGMAP* GetMessageMap() const;
};
