#include "tester/pages/payments/tallimar_client.h"
#include "tests/support/test_data.h"

#include "common/errors.h"
#include "common/log_file.h"
#include "tests/tester_pages/loopback_http_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return exceptionText(e);
    }
    return QStringLiteral("<no exception>");
}

class TallimarClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.port() != 0);
        client.SetBaseUrl(server.baseUrl());
        client.Sender().Manager().setProxy(QNetworkProxy::NoProxy);
        client.Sender().SetTimeout(10000);
    }

    // Authorizes with the token "T1".
    void authorize()
    {
        server.answer("POST", "/api/v1/AuthorizeByLogin",
                      ScriptedAnswer::json(R"({"token":"T1","tokenExpirationDate":"2030-01-01","errorCode":0})"));
        client.Authorize("x", "y", "user", "pw", "7700000000");
        ASSERT_EQ(client.GetToken(), "T1");
        server.clearRequests();
    }

    QByteArray lastBody() const { return server.requests().isEmpty() ? QByteArray() : server.requests().last().body; }

    LoopbackHttpServer server;
    TTallimarClient client;
};

const QByteArray kHead = R"({"processingName":"NSPK_SBP_Login",)";

// A client that writes its log to a file of its own, for what the log shows.
struct LoggedClient {
    explicit LoggedClient(const LoopbackHttpServer& server)
    {
        log.SetFileName(dir.filePath("sbp.log"));
        log.SetEnabled(true);
        client.SetBaseUrl(server.baseUrl());
        client.Sender().Manager().setProxy(QNetworkProxy::NoProxy);
    }
    QByteArray text()
    {
        log.CloseFile();
        QFile f(dir.filePath("sbp.log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    TLogFile log;
    TTallimarClient client{&log};
};

} // namespace

TEST_F(TallimarClientTest, RequestsInTheServiceOrder)
{
    struct Case {
        const char* what;
        std::function<void(TTallimarClient&)> call;
        QByteArray method, target, body;
    };
    const Case cases[] = {
        {"Authorize", [](TTallimarClient& c) { c.Authorize("a", "b", "user", "p\"w", "7700000000"); }, "POST",
         "/api/v1/AuthorizeByLogin",
         R"({"processingName":"NSPK_SBP_Login","Login":"user","Password":"p\"w","INN":"7700000000"})"},
        {"CreatePayData", [](TTallimarClient& c) { c.CreatePayData("R1", "C1", 1099511627700ULL, ""); }, "POST",
         "/api/v1/CreatePayData",
         kHead + R"("requestId":"R1","token":"T1","clientPaymentId":"C1","amount":1099511627700})"},
        {"CreatePayData static",
         [](TTallimarClient& c) { c.CreatePayData("R2", "C2", 100, "https://qr.nspk.ru/AS1000/CODE123?type=01"); },
         "POST", "/api/v1/CreatePayData",
         kHead +
             R"("requestId":"R2","token":"T1","clientPaymentId":"C2","amount":100,"qrcId":"CODE123","useStaticCode":true})"},
        {"CreateCashRegisterCode", [](TTallimarClient& c) { c.CreateCashRegisterCode("R3"); }, "POST",
         "/api/v1/CreateCashRegisterCode", kHead + R"("requestId":"R3","token":"T1"})"},
        {"GetPayStatus", [](TTallimarClient& c) { c.GetPayStatus("R4", "C4"); }, "POST", "/api/v1/GetPayStatus",
         kHead + R"("requestId":"R4","token":"T1","clientPaymentId":"C4"})"},
        {"Cancel", [](TTallimarClient& c) { c.Cancel("R5", "C5", "X5"); }, "POST", "/api/v1/Cancel",
         kHead + R"("requestId":"R5","token":"T1","clientPaymentId":"C5","cancelClientPaymentId":"X5"})"},
        {"Refund", [](TTallimarClient& c) { c.Refund("R6", "S6", "P6", 250); }, "POST", "/api/v1/Refund",
         kHead +
             R"("requestId":"R6","token":"T1","serverPaymentId":"S6","refundPaymentClientId":"P6","amountToRefund":250})"},
        {"GetProcessingInfos", [](TTallimarClient& c) { c.GetProcessingInfos(); }, "GET", "/api/v1/GetProcessingInfos",
         ""},
        {"TestRun", [](TTallimarClient& c) { c.TestRun(QStringLiteral("id 1&x#+é")); }, "GET",
         "/nspk/test/run/?testNum=10001&userQR=id%201%26x%23%2B%C3%A9", ""},
    };
    authorize();
    for (const Case& c : cases) {
        server.clearRequests();
        c.call(client);
        ASSERT_EQ(server.requests().size(), 1) << c.what;
        const RecordedRequest& r = server.requests().first();
        EXPECT_EQ(r.method, c.method) << c.what;
        EXPECT_EQ(r.target, c.target) << c.what;
        EXPECT_EQ(r.body, c.body) << c.what;
        EXPECT_EQ(r.headers.value("user-agent"), "ZORVAN CLIENT/1.0") << c.what;
        EXPECT_FALSE(r.headers.contains("authorization")) << c.what;
        if (c.method == "POST") {
            EXPECT_EQ(r.headers.value("content-type"), "application/json") << c.what;
        }
    }
}

TEST_F(TallimarClientTest, BaseUrlJoining)
{
    const QString root = server.baseUrl().chopped(1);
    for (const QString& base : {root, root + "/", root + "/svc", root + "/svc/"}) {
        client.SetBaseUrl(base);
        server.clearRequests();
        client.CreateCashRegisterCode("R");
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests().first().target,
                  base.contains("svc") ? "/svc/api/v1/CreateCashRegisterCode" : "/api/v1/CreateCashRegisterCode")
            << base.toStdString();
    }
}

TEST_F(TallimarClientTest, RefusesAddressesOtherThanHttpsOrLoopback)
{
    for (const QString& base :
         {QString(), QStringLiteral("https://"), QStringLiteral("http://example.com"),
          QStringLiteral("ftp://127.0.0.1/"), QStringLiteral("api/v1"), QStringLiteral("http://10.0.0.1:8080/")}) {
        client.SetBaseUrl(base);
        const QString message = errorOf([&] { client.Authorize("", "", "u", "p", "i"); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Недопустимый адрес сервиса"))) << message.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(TDataSender::IsAllowedUrl(QUrl("https://sbp.example.ru/api/")));
    EXPECT_TRUE(TDataSender::IsAllowedUrl(QUrl("http://localhost:8080/")));
    EXPECT_TRUE(TDataSender::IsAllowedUrl(QUrl("http://[::1]:8080/")));
    EXPECT_FALSE(TDataSender::IsAllowedUrl(QUrl("http://127.0.0.1.example.com/")));
}

TEST_F(TallimarClientTest, TokenFlow)
{
    // A service processing name goes into the requests, never into the authorization.
    client.SetProcessingName("OTHER");
    authorize();
    EXPECT_EQ(client.ProcessingName(), "OTHER");
    client.GetPayStatus("R", "C");
    EXPECT_EQ(lastBody(), R"({"processingName":"OTHER","requestId":"R","token":"T1","clientPaymentId":"C"})");

    // A failed authorization (HTTP status) leaves no token.
    server.answer("POST", "/api/v1/AuthorizeByLogin", ScriptedAnswer::json("{}", 500, "Internal Server Error"));
    EXPECT_NE(errorOf([&] { client.Authorize("", "", "u", "p", "i"); }), "<no exception>");
    EXPECT_TRUE(server.requests().last().body.startsWith(kHead));
    EXPECT_EQ(client.GetToken(), "");
    client.GetPayStatus("R", "C");
    EXPECT_EQ(lastBody(), R"({"processingName":"OTHER","requestId":"R","token":"","clientPaymentId":"C"})");

    // Refused by the service with a token in the answer: still no token.
    authorize();
    server.answer("POST", "/api/v1/AuthorizeByLogin",
                  ScriptedAnswer::json(R"({"token":"T2","errorCode":3,"errorMessage":"bad login"})"));
    EXPECT_EQ(errorOf([&] { client.Authorize("", "", "u", "p", "i"); }), "Authorize error: 3, bad login");
    EXPECT_EQ(client.GetToken(), "");
}

TEST_F(TallimarClientTest, StatusCodes)
{
    struct Case {
        int status;
        QByteArray reason;
        QString message;
    } cases[] = {
        {200, "OK", "<no exception>"},
        {201, "Created", "CreatePayData error:201, Created; {\"a\":1}"},
        {404, "Not Found", "CreatePayData error:404, Not Found; {\"a\":1}"},
        {500, "Internal Server Error", "CreatePayData error:500, Internal Server Error; {\"a\":1}"},
    };
    for (const auto& c : cases) {
        server.answer("POST", "/api/v1/CreatePayData", ScriptedAnswer::json(R"({"a":1})", c.status, c.reason));
        EXPECT_EQ(errorOf([&] { client.CreatePayData("R", "C", 1, ""); }), c.message) << c.status;
    }
    // The two GET operations: the list checks its status, the test request ignores its answer.
    server.answer("GET", "/api/v1/GetProcessingInfos", ScriptedAnswer::json("<html/>", 500, "Internal Server Error"));
    EXPECT_EQ(errorOf([&] { client.GetProcessingInfos(); }),
              "GetProcessingInfos error:500, Internal Server Error; <html/>");
    server.answer("GET", "/nspk/test/run/", ScriptedAnswer::json("<html/>", 500, "Internal Server Error"));
    EXPECT_EQ(errorOf([&] { client.TestRun("Q1"); }), "<no exception>");
}

TEST_F(TallimarClientTest, RedirectIsNotFollowed)
{
    LoopbackHttpServer other;
    ScriptedAnswer redirect = ScriptedAnswer::json("", 307, "Temporary Redirect");
    redirect.headers.append(
        QPair<QByteArray, QByteArray>("Location", other.baseUrl().toUtf8() + "api/v1/AuthorizeByLogin"));
    server.answer("POST", "/api/v1/AuthorizeByLogin", redirect);
    EXPECT_EQ(errorOf([&] { client.Authorize("", "", "u", "secret", "i"); }),
              "Authorize error:307, Temporary Redirect; ");
    EXPECT_TRUE(other.requests().isEmpty());
}

TEST_F(TallimarClientTest, ErrorCodes)
{
    struct Case {
        std::function<void(TTallimarClient&)> call;
        QByteArray path;
        QByteArray answer;
        QString message;
    } cases[] = {
        {[](TTallimarClient& c) { c.CreatePayData("R", "C", 1, ""); }, "/api/v1/CreatePayData",
         R"({"errorCode":0,"payData":"https://qr"})", "<no exception>"},
        {[](TTallimarClient& c) { c.CreatePayData("R", "C", 1, ""); }, "/api/v1/CreatePayData",
         R"({"errorCode":5,"errorMessage":"msg"})", "CreatePayData error: 5, msg"},
        {[](TTallimarClient& c) { c.CreateCashRegisterCode("R"); }, "/api/v1/CreateCashRegisterCode",
         R"({"errorCode":-1,"errorMessage":"нет"})", "CreateCashRegisterCode error: -1, нет"},
        {[](TTallimarClient& c) { c.GetPayStatus("R", "C"); }, "/api/v1/GetPayStatus", R"({"errorCode":7})",
         "GetPayStatus error: 7, "},
        {[](TTallimarClient& c) { c.Cancel("R", "C", "X"); }, "/api/v1/Cancel",
         R"({"errorCode":5,"errorMessage":"msg"})", "Cancel error: 5, msg\r\n"},
        {[](TTallimarClient& c) { c.Refund("R", "S", "P", 1); }, "/api/v1/Refund",
         R"({"errorCode":5,"errorMessage":"msg"})", "Refund error: 5, msg\r\n"},
        {[](TTallimarClient& c) { c.Refund("R", "S", "P", 1); }, "/api/v1/Refund",
         R"({"errorCode":null,"errorMessage":"msg"})", "<no exception>"},
        {[](TTallimarClient& c) { c.GetPayStatus("R", "C"); }, "/api/v1/GetPayStatus", R"({"errorCode":"5"})",
         "Не удалось преобразовать значение JSON \"errorCode\" в целое число"},
    };
    for (const auto& c : cases) {
        server.answer("POST", c.path, ScriptedAnswer::json(c.answer));
        EXPECT_EQ(errorOf([&] { c.call(client); }), c.message) << c.answer.constData();
    }
}

TEST_F(TallimarClientTest, AnswersAreParsed)
{
    server.answer("POST", "/api/v1/GetPayStatus",
                  ScriptedAnswer::json(R"({"status":4,"isStatusFinal":true,"amount":"10.00","payerId":null,)"
                                       R"("additionalProcessingInfo":[{"name":"a","value":"1"},{"name":"b"}]})"));
    const TSbpGetPayStatusResp status = client.GetPayStatus("R", "C");
    EXPECT_EQ(status.status.GetValue(), 4);
    EXPECT_EQ(status.StatusDesc(), "успешно выполнен");
    EXPECT_TRUE(status.isStatusFinal.GetValue());
    EXPECT_EQ(status.amount.GetValue(), "10.00");
    EXPECT_FALSE(status.payerId.HasValue());
    EXPECT_FALSE(status.errorCode.HasValue());
    ASSERT_EQ(status.additionalProcessingInfo.GetValue().size(), 2);
    EXPECT_EQ(status.additionalProcessingInfo.GetValue()[1].name, "b");
    EXPECT_EQ(status.additionalProcessingInfo.GetValue()[1].value, "");
    EXPECT_TRUE(status.rawData.startsWith(R"({"status":4,)"));

    // A body that is not JSON gives an empty record, with the raw text kept.
    server.answer("POST", "/api/v1/GetPayStatus", ScriptedAnswer::json("not json"));
    const TSbpGetPayStatusResp empty = client.GetPayStatus("R", "C");
    EXPECT_FALSE(empty.status.HasValue());
    EXPECT_EQ(empty.StatusDesc(), "");
    EXPECT_EQ(empty.rawData, "not json");

    // A deflate-compressed answer is inflated.
    ScriptedAnswer deflated = ScriptedAnswer::json(qCompress(R"({"responseId":"Z9"})").mid(4));
    deflated.headers.append(QPair<QByteArray, QByteArray>("Content-Encoding", "deflate"));
    server.answer("POST", "/api/v1/CreateCashRegisterCode", deflated);
    EXPECT_EQ(client.CreateCashRegisterCode("R").responseId.GetValue(), "Z9");
}

TEST_F(TallimarClientTest, StaticLinkWithoutCodeSendsNothing)
{
    for (const QString& link :
         {QStringLiteral("CODE"), QStringLiteral("https://qr.nspk.ru/"), QStringLiteral("https://host/?x=1")}) {
        EXPECT_EQ(errorOf([&] { client.CreatePayData("R", "C", 1, link); }),
                  QStringLiteral("Некорректный формат кассовой ссылки"))
            << link.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(TallimarClientTest, TransportFailures)
{
    // Refused: a port that was just released.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    client.SetBaseUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort));
    QString message = errorOf([&] { client.CreateCashRegisterCode("R"); });
    EXPECT_TRUE(message.startsWith("POST http://127.0.0.1:")) << message.toStdString();

    // Closed without an answer.
    client.SetBaseUrl(server.baseUrl());
    ScriptedAnswer close;
    close.mode = ScriptedAnswer::Mode::CloseWithoutReply;
    server.answer("POST", "/api/v1/CreateCashRegisterCode", close);
    message = errorOf([&] { client.CreateCashRegisterCode("R"); });
    EXPECT_TRUE(message.startsWith("POST http://127.0.0.1:")) << message.toStdString();

    // No answer at all: the call returns after its timeout.
    ScriptedAnswer silent;
    silent.mode = ScriptedAnswer::Mode::NeverReply;
    server.answer("POST", "/api/v1/CreateCashRegisterCode", silent);
    client.Sender().SetTimeout(300);
    message = errorOf([&] { client.CreateCashRegisterCode("R"); });
    EXPECT_TRUE(message.endsWith("нет ответа за 300 мс")) << message.toStdString();

    // The client is usable again afterwards.
    server.answer("POST", "/api/v1/CreateCashRegisterCode", ScriptedAnswer::json(R"({"payData":"P"})"));
    client.Sender().SetTimeout(10000);
    EXPECT_EQ(client.CreateCashRegisterCode("R").payData.GetValue(), "P");
}

TEST_F(TallimarClientTest, LogMasksPasswordAndToken)
{
    LoggedClient l(server);
    TTallimarClient& logged = l.client;
    server.answer("POST", "/api/v1/AuthorizeByLogin",
                  ScriptedAnswer::json(R"({"token":"tok-XYZ","tokenExpirationDate":"2030-01-01"})"));
    logged.Authorize("", "", "user", "s3cret", "7700000000");
    logged.Cancel("R1", "C1", "X1");
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_TRUE(server.requests()[0].body.contains("s3cret"));
    EXPECT_TRUE(server.requests()[1].body.contains("tok-XYZ"));
    const QByteArray text = l.text();
    EXPECT_FALSE(text.contains("s3cret"));
    EXPECT_FALSE(text.contains("tok-XYZ"));
    EXPECT_TRUE(
        text.contains(R"(TDataSender POST: {"processingName":"NSPK_SBP_Login","Login":"user","Password":"***")"));
    EXPECT_TRUE(text.contains(R"(TDataSender Resp JSON: {"token":"***")"));
    EXPECT_TRUE(text.contains("TTallimarClient AuthorizeSbp"));
    EXPECT_TRUE(text.contains("TTallimarClient Cancel(requestId: R1; clientPaymentId: C1; cancelClientPaymentId: X1)"));
}

TEST(TallimarTypes, StrictReading)
{
    struct Case {
        QByteArray json;
        QString message;
    } cases[] = {
        {R"({"errorCode":"5"})", "Не удалось преобразовать значение JSON \"errorCode\" в целое число"},
        {R"({"errorCode":5.5})", "Не удалось преобразовать значение JSON \"errorCode\" в целое число"},
        {R"({"errorCode":true})", "Не удалось преобразовать значение JSON \"errorCode\" в целое число"},
        {R"({"amount":10})", "Не удалось преобразовать значение JSON \"amount\" в строку"},
        {R"({"isStatusFinal":1})", "Не удалось преобразовать значение JSON \"isStatusFinal\" в логическое значение"},
        {R"({"additionalProcessingInfo":"x"})",
         "Не удалось преобразовать значение JSON \"additionalProcessingInfo\" в массив"},
        {R"({"additionalProcessingInfo":[1]})",
         "Не удалось преобразовать значение JSON \"additionalProcessingInfo\" в объект"},
        {R"({"additionalProcessingInfo":[{"name":1}]})", "Не удалось преобразовать значение JSON \"name\" в строку"},
        {R"({"errorCode":null,"amount":null,"additionalProcessingInfo":null})", "<no exception>"},
        {R"([1,2])", "<no exception>"},
        {"", "<no exception>"},
    };
    for (const auto& c : cases) {
        TSbpGetPayStatusResp r;
        EXPECT_EQ(errorOf([&] { r.Parse(c.json); }), c.message) << c.json.constData();
    }
}

TEST(TallimarTypes, ProcessingInfos)
{
    TSbpGetProcessingInfos r;
    r.Parse(R"({"errorCode":0,"processingInfos":[{"processingId":"P1","name":"СБП","useRefund":true,)"
            R"("refundTimeoutSec":60,"isSBP":true,"settings":[{"name":"key","settingTypeEnum":4,"isRequired":false,)"
            R"("options":["a","b"]},{"name":"n"}]},{"processingId":"P2","settings":null}]})");
    ASSERT_EQ(r.processingInfos.GetValue().size(), 2);
    const TSbpProcessingInfo& p = r.processingInfos.GetValue()[0];
    EXPECT_EQ(p.name.GetValue(), "СБП");
    EXPECT_TRUE(p.useRefund.GetValue());
    EXPECT_FALSE(p.usePay.HasValue());
    EXPECT_EQ(p.refundTimeoutSec.GetValue(), 60);
    ASSERT_EQ(p.settings.GetValue().size(), 2);
    EXPECT_EQ(p.settings.GetValue()[0].options.GetValue(), (TStringArray{"a", "b"}));
    EXPECT_EQ(p.settings.GetValue()[0].SettingTypeAsString(), "выбор");
    EXPECT_EQ(errorOf([&] { p.settings.GetValue()[1].SettingTypeAsString(); }), "Optional value is Empty");
    EXPECT_FALSE(r.processingInfos.GetValue()[1].settings.HasValue());

    struct Type {
        int code;
        QString text;
    } types[] = {
        {1, "строка"}, {2, "целое число"}, {3, "дробное число"}, {5, "булево"}, {6, "Base64"}, {0, "Неизвестный тип"},
    };
    for (const auto& t : types) {
        TSbpProcessingSetting s;
        s.settingTypeEnum.SetValue(t.code);
        EXPECT_EQ(s.SettingTypeAsString(), t.text);
    }
    EXPECT_EQ(errorOf([&] { TSbpGetProcessingInfos().Parse(R"({"processingInfos":{"a":1}})"); }),
              "Не удалось преобразовать значение JSON \"processingInfos\" в массив");
    EXPECT_EQ(
        errorOf([&] { TSbpGetProcessingInfos().Parse(R"({"processingInfos":[{"settings":[{"options":[1]}]}]})"); }),
        "Не удалось преобразовать значение JSON \"options\" в строку");
}

TEST(TallimarTypes, StatusTexts)
{
    const char* texts[] = {"Неизвестный",
                           "новый",
                           "создан в процессинге",
                           "в процессе выполнения в процессинге",
                           "успешно выполнен",
                           "ошибка",
                           "отменен",
                           "частично возвращен",
                           "возвращен полностью",
                           "в процессе возврата",
                           "Неизвестный"};
    for (int code = 0; code <= 10; ++code)
        EXPECT_EQ(SbpStatusToStr(code), QString::fromUtf8(texts[code])) << code;
}

TEST(TallimarTypes, MaskSecrets)
{
    EXPECT_EQ(MaskSecrets(R"({"Login":"u","Password":"a\"b","token":"t", "TOKEN" : "x","tokenExpirationDate":"d"})"),
              R"({"Login":"u","Password":"***","token":"***", "TOKEN" : "***","tokenExpirationDate":"d"})");
    EXPECT_EQ(MaskSecrets(R"({"token":""})"), R"({"token":""})");
}

TEST(TallimarIds, GuidAndUniqueId)
{
    const QRegularExpression guid(QStringLiteral("^[0-9A-F]{32}$"));
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(guid.match(TTallimarClient::CreateGUID()).hasMatch());
    EXPECT_NE(TTallimarClient::CreateGUID(), TTallimarClient::CreateGUID());

    const QRegularExpression digits(QStringLiteral("^[0-9]{16,}$"));
    QSet<QString> seen;
    for (int i = 0; i < 1000; ++i) {
        const QString id = TTallimarClient::CreateUniqueID();
        EXPECT_TRUE(digits.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000);
}

TEST(TallimarIds, ExtractCashLinkCode)
{
    EXPECT_EQ(TTallimarClient::ExtractCashLinkCode("https://h/p/CODE?x=1"), "CODE");
    EXPECT_EQ(TTallimarClient::ExtractCashLinkCode("https://qr.nspk.ru/AS100001/"
                                                   "AD10006M?type=01&bank=100000000111"),
              "AD10006M");
    EXPECT_EQ(TTallimarClient::ExtractCashLinkCode("a/b/c"), "c");
    EXPECT_EQ(TTallimarClient::ExtractCashLinkCode("a/b?c/d"), "b");
}

// Every seed of the answer fuzz corpus is read by every answer record: a value of the wrong
// JSON type is the only failure, and the log masking keeps the rest of the text.
TEST(TallimarTypes, FuzzCorpusReplays)
{
    const QByteArray dataDir = testDataDir().toLocal8Bit();
    if (dataDir.isEmpty())
        GTEST_SKIP() << "QV_TEST_DATA is not set";
    const QDir corpus(QFileInfo(QString::fromLocal8Bit(dataDir)).absolutePath() +
                      QStringLiteral("/../fuzz/corpus/tallimar"));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << corpus.path().toStdString();
    const auto readsOrRefuses = [](const std::function<void()>& parse) {
        const QString message = errorOf(parse);
        return message == "<no exception>" || message.startsWith("Не удалось преобразовать значение JSON");
    };
    for (const QString& name : files) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray in = f.readAll();
        const std::string n = name.toStdString();
        EXPECT_TRUE(readsOrRefuses([&] { TSbpAuthorizeResp().Parse(in); })) << n;
        EXPECT_TRUE(readsOrRefuses([&] { TSbpCreatePayDataResp().Parse(in); })) << n;
        EXPECT_TRUE(readsOrRefuses([&] { TSbpCreateCashRegisterCodeResp().Parse(in); })) << n;
        EXPECT_TRUE(readsOrRefuses([&] { TSbpCancelResp().Parse(in); })) << n;
        EXPECT_TRUE(readsOrRefuses([&] { TSbpRefundResp().Parse(in); })) << n;
        EXPECT_TRUE(readsOrRefuses([&] { TSbpGetProcessingInfos().Parse(in); })) << n;
        TSbpGetPayStatusResp status;
        EXPECT_TRUE(readsOrRefuses([&] { status.Parse(in); })) << n;
        if (!in.contains("token") && !in.contains("assword")) {
            EXPECT_EQ(MaskSecrets(in), in) << n;
        }
    }
}

// An answer body over the cap ends the request with an error as soon as it is known: from the
// announced length or from the bytes that arrived. One at the cap is read.
TEST_F(TallimarClientTest, AnswersOverTheCapAreRefused)
{
    const qint64 cap = TDataSender::MaxAnswerSize;
    client.Sender().SetTimeout(5000);
    ScriptedAnswer announced = ScriptedAnswer::json(R"({"payData":")");
    announced.announcedLength = 8LL << 30;
    announced.keepOpen = true;
    ScriptedAnswer unannounced = ScriptedAnswer::json(QByteArray(cap + 1, ' '));
    unannounced.announcedLength = cap + 1;
    ScriptedAnswer error = ScriptedAnswer::json(QByteArray(cap + 1, ' '), 500, "Internal Server Error");
    for (const ScriptedAnswer& a : {announced, unannounced, error}) {
        server.answer("POST", "/api/v1/CreateCashRegisterCode", a);
        const QString message = errorOf([&] { client.CreateCashRegisterCode("R"); });
        EXPECT_TRUE(message.startsWith("POST http://127.0.0.1:")) << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("ответ больше %1 байт").arg(cap))) << message.toStdString();
        EXPECT_TRUE(client.Sender().Response().Content.isEmpty());
    }
    server.answer("POST", "/api/v1/CreateCashRegisterCode",
                  ScriptedAnswer::json(R"({"payData":"P"})" + QByteArray(cap - 15, ' ')));
    EXPECT_EQ(client.CreateCashRegisterCode("R").payData.GetValue(), "P");
}

TEST(TallimarTypes, MaskSecretsAtAnyDepth)
{
    struct Case {
        QByteArray in, out;
    };
    const Case cases[] = {
        // The request echoed inside an error text.
        {R"({"errorMessage":"bad request {\"Login\":\"u\",\"Password\":\"pw1\"}"})",
         R"({"errorMessage":"bad request {\"Login\":\"u\",\"Password\":\"***\"}"})"},
        // Echoed twice over.
        {R"({"a":"{\"b\":\"{\\\"token\\\":\\\"tk\\\"}\"}"})", R"({"a":"{\"b\":\"{\\\"token\\\":\\\"***\\\"}\"}"})"},
        // Values of any type under a secret key, at any depth.
        {R"({"password":12345,"token":{"v":"x"},"list":[{"Password":"p"},[true,{"TOKEN":null}]]})",
         R"({"password":"***","token":"***","list":[{"Password":"***"},[true,{"TOKEN":"***"}]]})"},
        // Not JSON at all: an error page quoting the request.
        {R"(<p>{"Password": "pw2"}</p>)", R"(<p>{"Password": "***"}</p>)"},
        {R"(<p>{\"Password\": \"pw3\"}</p>)", R"(<p>{\"Password\": \"***\"}</p>)"},
        // A text cut short, whose string quotes a request cut short inside a string that closes:
        // the value ends where that string does.
        {R"({"e":"{\"m\":\"{\\\"token\\\":\\\"abc\", \"n\":1)", R"({"e":"{\"m\":\"{\\\"token\\\":\\\"***\", \"n\":1)"},
        // Unicode escapes in a key name are read as the name.
        {R"({"Passw\u006frd":"pw4"})", R"({"Passw\u006frd":"***"})"},
        // Nothing secret: unchanged, also an empty secret and keys that only start alike.
        {R"({"token":"","tokenExpirationDate":"d","passwordHint":"h"})",
         R"({"token":"","tokenExpirationDate":"d","passwordHint":"h"})"},
        {R"({"a":"x\"y","b":"\\"})", R"({"a":"x\"y","b":"\\"})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskSecrets(c.in), c.out) << c.in.toStdString();
}

// What reaches the log or a message never shows a password: not in an error answer that echoes
// the request, not in an error text of the service, not in a base address with credentials.
TEST_F(TallimarClientTest, NoPasswordInTheLogOrAMessage)
{
    LoggedClient l(server);
    TTallimarClient& logged = l.client;

    const QByteArray echo = R"({"error":"bad request: {\"Login\":\"user\",\"Password\":\"s3cret\"}"})";
    server.answer("POST", "/api/v1/AuthorizeByLogin", ScriptedAnswer::json(echo, 400, "Bad Request"));
    QString message = errorOf([&] { logged.Authorize("", "", "user", "s3cret", "7700000000"); });
    EXPECT_TRUE(message.startsWith("Authorize error:400, Bad Request; ")) << message.toStdString();
    EXPECT_FALSE(message.contains("s3cret")) << message.toStdString();

    server.answer("POST", "/api/v1/AuthorizeByLogin",
                  ScriptedAnswer::json(R"({"errorCode":3,"errorMessage":"refused: {\"Password\":\"s3cret\"}"})"));
    message = errorOf([&] { logged.Authorize("", "", "user", "s3cret", "7700000000"); });
    EXPECT_TRUE(message.startsWith("Authorize error: 3, refused: ")) << message.toStdString();
    EXPECT_FALSE(message.contains("s3cret")) << message.toStdString();

    for (const QString& base :
         {QStringLiteral("http://user:s3cret@example.com/"), QStringLiteral("ftp://user:s3cret@127.0.0.1/"),
          QStringLiteral("http://user:s3cret@exa mple.com/"), QStringLiteral("https://user:s3c/ret@host/")}) {
        logged.SetBaseUrl(base);
        message = errorOf([&] { logged.CreateCashRegisterCode("R"); });
        EXPECT_TRUE(message.startsWith(QStringLiteral("Недопустимый адрес сервиса"))) << message.toStdString();
        EXPECT_FALSE(message.contains("s3c")) << message.toStdString();
    }
    const QByteArray text = l.text();
    EXPECT_TRUE(text.contains("Resp JSON")) << text.toStdString();
    EXPECT_FALSE(text.contains("s3c")) << text.toStdString();
}
