#pragma once
// Settings in INI format read from a text held in memory. The settings reader wants a file: on
// Linux the text goes into an anonymous memory file (never on a disk, gone with the object),
// elsewhere into a private temporary file.

#include <QByteArray>
#include <QSettings>

#include <memory>

class QTemporaryFile;

class MemoryIni {
public:
    explicit MemoryIni(const QByteArray& text);
    ~MemoryIni();
    MemoryIni(const MemoryIni&) = delete;
    MemoryIni& operator=(const MemoryIni&) = delete;

    // The settings over the text, read-only by use; null when the text could not be put in place.
    QSettings* settings() const { return settings_.get(); }

private:
    int fd_ = -1;
    std::unique_ptr<QTemporaryFile> file_;
    std::unique_ptr<QSettings> settings_;
};
