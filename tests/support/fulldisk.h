// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace redadar::test {

// A tiny tmpfs mounted in a temporary folder, for saves on a real full disk. Mounting
// needs root (or the right capability); where it is refused, mounted() is false and
// why() says so, for a test to skip with.
class SmallTmpfs {
public:
    explicit SmallTmpfs(int kilobytes = 64)
    {
        if (!dir_.isValid()) {
            why_ = "no temporary folder";
            return;
        }
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
        if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0,
                    options.c_str())
            != 0) {
            why_ = std::string("cannot mount a tmpfs here (") + std::strerror(errno)
                + "); run as root where mounting is allowed";
            return;
        }
        mounted_ = true;
    }
    ~SmallTmpfs()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // Writes a filler file until the file system has no byte left; true when it is full.
    bool fill() const
    {
        QFile filler(dir_.filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(512, 'x');
        for (int i = 0; i < 1 << 16; ++i) {
            if (filler.write(block) != block.size())
                break;
        }
        // A last single byte must fail too, so no page is left half used.
        return filler.write("x", 1) != 1;
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace redadar::test
