#pragma once
// The program's document type as the desktop registers it for the current user: named by the
// template's strings, shown with the icon of its resources, opened by this program. What is
// written where: platform/ShellRegistration.h.

#include <QString>

#include "platform/ShellRegistration.h"

class CDocTemplate;

// Empty without a template.
platform::ShellTypeInfo AfxShellTypeInfo(CDocTemplate* pTemplate, const QString& appName);

// Both leave a type without an identifier alone.
void AfxRegisterShellFileTypes(const platform::ShellTypeInfo& info);
void AfxUnregisterShellFileTypes(const platform::ShellTypeInfo& info);
