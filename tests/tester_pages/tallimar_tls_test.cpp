// The payment client against a TLS loopback server whose certificate comes from a throw-away CA
// made at test time with the openssl command line tool (the test is skipped without it).

#include "tester/pages/payments/tallimar_client.h"

#include "common/errors.h"
#include "tests/tester_pages/loopback_http_server.h"

#include <QFile>
#include <QNetworkProxy>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the openssl tool in the given directory; true only when it finishes within 30 seconds,
// exits normally and returns 0.
bool run(const QString& dir, const QStringList& args)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(QStringLiteral("openssl"), args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QByteArray read(const QString& name)
{
    QFile f(name);
    // Returns empty bytes when the file cannot be read, which gives a null certificate or key that
    // the assertions below catch.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(TallimarTls, PeerIsVerified)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path();
    {
        QFile ext(dir.filePath("ext.cnf"));
        ASSERT_TRUE(ext.open(QIODevice::WriteOnly));
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                  "extendedKeyUsage=serverAuth\n");
    }
    const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    // A failure here is taken to mean the tool is missing, so the test is skipped instead of
    // failing.
    if (!run(d, QStringList{"req", "-x509"} + ec +
                    QStringList{"-keyout", "ca.key", "-out", "ca.crt", "-days", "1", "-subj", "/CN=Loopback Test CA",
                                "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                                "keyUsage=critical,keyCertSign,cRLSign"}))
        GTEST_SKIP() << "the openssl tool is not available";
    ASSERT_TRUE(run(d, QStringList{"req"} + ec +
                           QStringList{"-keyout", "srv.key", "-out", "srv.csr", "-subj", "/CN=127.0.0.1"}));
    // The server certificate is signed by the test CA and takes the extensions from ext.cnf.
    ASSERT_TRUE(run(d, {"x509", "-req", "-in", "srv.csr", "-CA", "ca.crt", "-CAkey", "ca.key", "-CAcreateserial",
                        "-out", "srv.crt", "-days", "1", "-extfile", "ext.cnf"}));

    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(read(dir.filePath("srv.crt"))));
    tls.setPrivateKey(QSslKey(read(dir.filePath("srv.key")), QSsl::Ec));
    // The server asks the client for no certificate; only the client verifies its peer.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    ASSERT_FALSE(tls.localCertificate().isNull());
    ASSERT_FALSE(tls.privateKey().isNull());
    LoopbackHttpServer server(tls);
    server.answer("POST", "/api/v1/CreateCashRegisterCode", ScriptedAnswer::json(R"({"payData":"P"})"));

    TTallimarClient client;
    client.SetBaseUrl(server.baseUrl());
    client.Sender().Manager().setProxy(QNetworkProxy::NoProxy);
    client.Sender().SetTimeout(10000);

    // Unknown CA: refused before anything is sent.
    try {
        // The client does not know the test CA yet, so the handshake must fail and the call must
        // throw.
        client.CreateCashRegisterCode("R");
        ADD_FAILURE() << "an unverified peer was accepted";
    } catch (const UserError& e) {
        // The error names the method and the https address of the server.
        EXPECT_TRUE(e.message().startsWith("POST https://127.0.0.1:")) << e.message().toStdString();
    }
    // Verification fails before any request reaches the server.
    EXPECT_TRUE(server.requests().isEmpty());

    // With the service's CA added the same call goes through.
    client.Sender().AddCaCertificates(QSslCertificate::fromData(read(dir.filePath("ca.crt"))));
    EXPECT_EQ(client.CreateCashRegisterCode("R").payData.GetValue(), "P");
    EXPECT_EQ(server.requests().size(), 1);
}
