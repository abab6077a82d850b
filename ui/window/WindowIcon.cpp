#include "WindowIcon.h"

#include <QDir>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

// The icon's files, each decoded when a size is asked for and not kept: the window system keeps
// the pixels it was given. Kept here as well, as an icon of files keeps them, or in the pixmap
// cache, as a pixmap loaded from a file is, they would hold some 380 KB for the life of the
// window. The window's icon has one look, whatever the mode or state asked for.
class IconFiles : public QIconEngine {
  public:
    explicit IconFiles(const QString& folder) {
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            const QSize size = QImageReader(file.filePath()).size(); // from the file's header
            if (size.isValid()) {
                files_.push_back({size, file.filePath()});
            }
        }
        std::sort(files_.begin(), files_.end(),
                  [](const File& a, const File& b) { return a.size.width() < b.size.width(); });
    }

    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        QList<QSize> sizes;
        for (const File& file : files_) {
            sizes.push_back(file.size);
        }
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        const File* file = Nearest(size);
        return file != nullptr ? file->size.scaled(size.boundedTo(file->size), Qt::KeepAspectRatio)
                               : QSize();
    }

    // The file of that size, or the next larger one made smaller, or the largest there is.
    QPixmap pixmap(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        const File* file = Nearest(size);
        if (file == nullptr) {
            return {};
        }
        QPixmap pixmap = QPixmap::fromImage(QImageReader(file->path).read());
        if (pixmap.width() > size.width() || pixmap.height() > size.height()) {
            pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QIconEngine* clone() const override { return new IconFiles(*this); }
    QString key() const override { return QStringLiteral("IconFiles"); }

  private:
    struct File {
        QSize size;
        QString path;
    };

    const File* Nearest(const QSize& size) const {
        for (const File& file : files_) {
            if (file.size.width() >= size.width() && file.size.height() >= size.height()) {
                return &file;
            }
        }
        return files_.empty() ? nullptr : &files_.back();
    }

    std::vector<File> files_;
};

} // namespace

void LoadWindowIcon(QWidget* window) {
    window->setWindowIcon(QIcon(new IconFiles(QStringLiteral(":/icons"))));
}
