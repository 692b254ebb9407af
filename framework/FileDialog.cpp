#include "framework/FileDialog.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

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

}  // namespace

bool AfxRunFileDialog(QWidget* parent, const AfxFileDialogRequest& request, QString& fileName)
{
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
