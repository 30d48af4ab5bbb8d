#pragma once
// Where the tests' data files are: QV_TEST_DATA when set (ctest sets it), else the source tree's
// tests/data, so that a test program run by hand finds them too.

#include <QByteArray>
#include <QString>

inline QString testDataDir()
{
    const QString env = qEnvironmentVariable("QV_TEST_DATA");
#ifdef QV_TEST_DATA_DIR
    return env.isEmpty() ? QStringLiteral(QV_TEST_DATA_DIR) : env;
#else
    return env;
#endif
}

// The 256 byte values in order.
inline QByteArray allBytes()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    return all;
}
