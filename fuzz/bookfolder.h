// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

// A book folder made once per run, with every kind of thing a picture name may reach:
//   book/garden.bmp, book/GARDEN.bmp, book/Sub/Leaf.png, book/Sub/Deeper/x.bmp
//   book/inlink.bmp -> garden.bmp     book/outlink.bmp -> ../outside.bmp
//   book/up -> ..                     book/loop -> loop       book/broken -> nowhere
//   book/dir.bmp/                     book/pipe.bmp (FIFO)    book/zero.bmp -> /dev/zero
//   outside.bmp beside the book folder
// Removed when the run ends.
class BookFolder {
public:
    static const BookFolder& get()
    {
        static const BookFolder folder;
        return folder;
    }
    QString docdir() const { return root_ + QStringLiteral("/book/"); }
    // The book folder with links resolved, ending with '/'.
    QString realDocdir() const { return QFileInfo(docdir()).canonicalFilePath() + u'/'; }
    QString scratch() const { return root_ + QStringLiteral("/scratch/"); }

private:
    QString root_;

    BookFolder()
    {
        // In memory where the system has a tmpfs: every save flushes its file and folder,
        // and on a disk that flush, not the harness, would set the pace.
        char inMemory[] = "/dev/shm/redadar-fuzz-XXXXXX";
        char onDisk[] = "/tmp/redadar-fuzz-XXXXXX";
        const char* made = ::mkdtemp(inMemory);
        root_ = QString::fromLocal8Bit(made ? made : ::mkdtemp(onDisk));
        QDir root(root_);
        root.mkpath(QStringLiteral("book/Sub/Deeper"));
        root.mkpath(QStringLiteral("book/dir.bmp"));
        root.mkpath(QStringLiteral("scratch"));
        QImage picture(12, 9, QImage::Format_RGB32);
        picture.fill(qRgb(10, 120, 200));
        picture.save(root.filePath(QStringLiteral("book/garden.bmp")), "BMP");
        picture.save(root.filePath(QStringLiteral("book/GARDEN.bmp")), "BMP");
        picture.save(root.filePath(QStringLiteral("book/Sub/Leaf.png")), "PNG");
        picture.save(root.filePath(QStringLiteral("book/Sub/Deeper/x.bmp")), "BMP");
        picture.save(root.filePath(QStringLiteral("outside.bmp")), "BMP");
        QFile::link(QStringLiteral("garden.bmp"), root.filePath(QStringLiteral("book/inlink.bmp")));
        QFile::link(QStringLiteral("../outside.bmp"),
                    root.filePath(QStringLiteral("book/outlink.bmp")));
        QFile::link(QStringLiteral(".."), root.filePath(QStringLiteral("book/up")));
        QFile::link(QStringLiteral("loop"), root.filePath(QStringLiteral("book/loop")));
        QFile::link(QStringLiteral("nowhere"), root.filePath(QStringLiteral("book/broken")));
        QFile::link(QStringLiteral("/dev/zero"), root.filePath(QStringLiteral("book/zero.bmp")));
        ::mkfifo(QFile::encodeName(root.filePath(QStringLiteral("book/pipe.bmp"))).constData(),
                 0600);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(QFile::encodeName(get().root_).toStdString(), ec);
        });
    }
};
