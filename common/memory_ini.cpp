/*
 * Puts an INI text where QSettings can read it by path. On Linux that is a memory file reached
 * through /proc/self/fd; elsewhere, or after a failed write, it is a kept temporary file.
 */
#include "common/memory_ini.h"

#include <QTemporaryFile>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

MemoryIni::MemoryIni(const QByteArray& text)
{
    QString path;
#ifdef Q_OS_LINUX
    fd_ = ::memfd_create("ini", MFD_CLOEXEC);
    if (fd_ >= 0) {
        qsizetype written = 0;
        // Loops because write may take fewer bytes than asked. A failed or zero write leaves path
        // empty, and the temporary file is used instead.
        while (written < text.size()) {
            const ssize_t n = ::write(fd_, text.constData() + written, size_t(text.size() - written));
            if (n <= 0)
                break;
            written += n;
        }
        if (written == text.size())
            path = QStringLiteral("/proc/self/fd/%1").arg(fd_);
    }
#endif
    if (path.isEmpty()) {
        file_ = std::make_unique<QTemporaryFile>();
        if (!file_->open() || file_->write(text) != text.size() || !file_->flush())
            return;
        path = file_->fileName();
    }
    // A read-only use reads the file anew on opening, whatever was read under the same name before.
    settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (settings_->status() != QSettings::NoError)
        settings_.reset();
}

MemoryIni::~MemoryIni()
{
    // The settings go before the descriptor they read through is closed.
    settings_.reset();
#ifdef Q_OS_LINUX
    if (fd_ >= 0)
        ::close(fd_);
#endif
}
