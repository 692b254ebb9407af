#include "framework/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QSettings>

namespace {

// The dialog splits a filter's patterns at blanks; its model is told the one real pattern.
void applyPattern(QFileDialog& dialog, const AfxFileDialogRequest& request, const QString& selectedFilter)
{
    auto* proxy = qobject_cast<QAbstractProxyModel*>(dialog.proxyModel());
    auto* model = proxy ? qobject_cast<QFileSystemModel*>(proxy->sourceModel()) : nullptr;
    if (!model)
        return;
    const bool documentFilter = selectedFilter == request.filterName && !request.filterPattern.isEmpty();
    model->setNameFilters(documentFilter ? QStringList{request.filterPattern} : QStringList{QStringLiteral("*")});
}

// The dialog keeps its history in settings of its own, QtProject.conf beside the program's.
// While it exists, such settings point to a place no file can be made in, so the program's
// settings file stays the only one it writes.
class DialogSettingsDiscarded {
public:
    DialogSettingsDiscarded()
        : m_userPath(QFileInfo(QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("QtProject")).fileName()).path())
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
    }
    ~DialogSettingsDiscarded() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_userPath); }
    DialogSettingsDiscarded(const DialogSettingsDiscarded&) = delete;
    DialogSettingsDiscarded& operator=(const DialogSettingsDiscarded&) = delete;

private:
    QString m_userPath;
};

}  // namespace

bool AfxRunFileDialog(QWidget* parent, const AfxFileDialogRequest& request, QString& fileName)
{
    const DialogSettingsDiscarded noDialogSettings;
    QFileDialog dialog(parent, request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new QIdentityProxyModel(&dialog));
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    QStringList filters;
    if (!request.filterName.isEmpty())
        filters << request.filterName;
    filters << request.allFilesName;
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    applyPattern(dialog, request, filters.first());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &request](const QString& filter) { applyPattern(dialog, request, filter); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName = dialog.selectedFiles().first();
    return true;
}
