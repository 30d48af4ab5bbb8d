// Fuzz target: "Сравнить с эталоном", a dump compared with a reference file. The first byte of
// an input chooses how it is used: bit 0 set compares the rest with itself, else the rest is
// split at the second byte's share into the dump and the reference. The answer says "match"
// exactly when the two are the same bytes. The reference is an anonymous memory file.
#include "common/errors.h"
#include "tester/pages/service/dump_reader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The bytes as a file of their own that lives in memory; its name, empty on failure.
class MemoryFile {
public:
    explicit MemoryFile(const QByteArray& bytes) : fd_(::memfd_create("reference", MFD_CLOEXEC))
    {
        if (fd_ < 0 || ::write(fd_, bytes.constData(), size_t(bytes.size())) != ssize_t(bytes.size()))
            return;
        name_ = QStringLiteral("/proc/self/fd/%1").arg(fd_);
    }
    ~MemoryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    const QString& name() const { return name_; }

private:
    int fd_;
    QString name_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 2, static_cast<qsizetype>(size - 2));
    const qsizetype split = rest.size() * data[1] / 255;
    const QByteArray dump = (data[0] & 1) ? rest : rest.left(split);
    const QByteArray reference = (data[0] & 1) ? rest : rest.mid(split);
    const MemoryFile file(reference);
    if (file.name().isEmpty())
        return 0;
    const QString answer = fmuDump::CompareWithFile(dump, file.name());
    check(answer == (dump == reference ? QStringLiteral("Прошивка совпадает с эталонной.")
                                       : QStringLiteral("Прошивка не совпадает с эталонной.")));
    return 0;
}
