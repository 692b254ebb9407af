/*
 * Gathers what the desktop must know about the program's document type and passes it on to be
 * written under the user's data folder. AfxShellTypeInfo fills the description from the template's
 * strings and its resources; registering and unregistering both work from that result, and an
 * empty type identifier in it turns either into a no-op.
 */
#include "framework/ShellFileTypes.h"

#include <QCoreApplication>
#include <QIcon>

#include "framework/DocTemplate.h"
#include "framework/Resources.h"

platform::ShellTypeInfo AfxShellTypeInfo(CDocTemplate* pTemplate, const QString& appName)
{
    platform::ShellTypeInfo info;
    if (!pTemplate)
        return info;
    pTemplate->GetDocString(info.displayName, CDocTemplate::fileNewName);
    pTemplate->GetDocString(info.typeId, CDocTemplate::regFileTypeId);
    pTemplate->GetDocString(info.typeName, CDocTemplate::regFileTypeName);
    pTemplate->GetDocString(info.extension, CDocTemplate::filterExt);
    info.appName = appName;
    info.programPath = QCoreApplication::applicationFilePath();
    if (const AfxResourceSet* res = AfxFindResources(pTemplate->GetResourceID())) {
        const QIcon icon = res->icon ? res->icon() : QIcon();
        // The ratio 1.0 asks for plain pixels, whatever the screen's scaling.
        for (const QSize& size : icon.availableSizes())
            info.icons << icon.pixmap(size, 1.0).toImage();
        info.magic = res->documentMagic;
        info.keywords = QString::fromUtf8(res->shellKeywords);
    }
    return info;
}

void AfxRegisterShellFileTypes(const platform::ShellTypeInfo& info)
{
    if (!info.typeId.isEmpty())
        platform::registerShellFileTypes(info, platform::userDataHome());
}

void AfxUnregisterShellFileTypes(const platform::ShellTypeInfo& info)
{
    if (!info.typeId.isEmpty())
        platform::unregisterShellFileTypes(info, platform::userDataHome());
}
