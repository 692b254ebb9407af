// Writes the application icon as PNG files for installation: kivrel-icons OUTDIR
#include <QDir>
#include <cstdio>

#include "res/AppIcon.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: kivrel-icons OUTDIR\n", stderr);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    for (const int size : KivrelAppIconSizes()) {
        if (!KivrelAppIconImage(size).save(QStringLiteral("%1/kivrel-%2.png").arg(dir).arg(size), "PNG"))
            return 1;
    }
    return 0;
}
