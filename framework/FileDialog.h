#pragma once
// The file dialogs of Open and Save As.

#include <QString>

class QWidget;

struct AfxFileDialogRequest {
    QString title;
    QString filterName;       // e.g. "Capture Files (*.bin)"
    QString filterPattern;    // "*.bin wav": one pattern, blanks included
    QString allFilesName;     // "All Files (*.*)"
    QString defaultSuffix;    // without the leading point
    bool open = true;         // open: only an existing file can be chosen
};

// Shows the dialog; answers whether the user chose a file, which goes to fileName (also the
// proposed name on entry).
bool AfxRunFileDialog(QWidget* parent, const AfxFileDialogRequest& request, QString& fileName);
