#include "WindowIcon.h"

#include <QDir>
#include <QIcon>
#include <QWidget>

void LoadWindowIcon(QWidget* window) {
    QIcon icon;
    for (const QFileInfo& size : QDir(":/icons").entryInfoList()) {
        icon.addFile(size.filePath());
    }
    window->setWindowIcon(icon);
}
