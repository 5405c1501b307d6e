#pragma once
#include "base/input_server.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QSet>
#include <QString>
#include <optional>

#include <QHttpServer>
class QHttpServerRequest;
class QHttpServerResponder;
class QTcpServer;

// The two small HTTP servers: the advertisement-filter proxy for HLS playlists
// and the page through which a phone types text into the application. Both
// run on this thread's event loop and answer asynchronously.
class LocalServe : public QObject, public InputServerHost
{
    Q_OBJECT
public:
    static constexpr quint16 defaultAdPort = 7777;
    static constexpr quint16 defaultInputPort = 7700;
    static inline const QString marker = QStringLiteral("vornaVideoApp");

    struct Options
    {
        // Nothing: the machine's local network address, else 127.0.0.1.
        std::optional<QHostAddress> bindAddress;
        quint16 adPort = defaultAdPort;       // 0: any free port
        quint16 inputPort = defaultInputPort; // 0: any free port
    };

    explicit LocalServe(QObject *parent = nullptr);
    explicit LocalServe(const Options &options, QObject *parent = nullptr);
    ~LocalServe() override;

    // The first instance created and still alive.
    static LocalServe *instance();

    // First IPv4 address of an interface that is up and not loopback.
    static std::optional<QHostAddress> getLocalIP();
    // The address the servers bind to.
    QHostAddress bindAddress() const;

    // Advertisement-filter proxy.
    bool isAdRunning() const { return m_isAdRunning; }
    quint16 adPort() const; // the bound port while running
    QString adLocalServeUrl() const;
    // Registers `url` as an upstream the proxy may reach, (re)starts the proxy
    // and gives the proxy's address for it; nothing when the proxy cannot start.
    std::optional<QString> getFilterADUrl(const QString &url);
    bool startADFilterLocalServe();
    void closeADFilterLocalServe();

    // Phone-input page.
    quint16 inputPort() const;
    QString inputText() const { return m_inputText; }
    // The page's address with its access token; meaningful while running.
    QString inputLocalServeUrl() const;
    bool startInputLocalServe(const QString &text);
    void closeInputLocalServe(bool showToast = true);
    bool isInputRunning() const { return m_inputServe != nullptr; }

    std::optional<QString> startInputServer(const QString &initialText) override;
    void stopInputServer() override;

    // The page as served, for the current text and token.
    QString getHtmlString() const;

private:
    friend class LocalServeExchange;
    QHttpServer *listen(quint16 port, quint16 *boundPort);
    void handleProxy(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    void handleInput(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    bool isAllowed(const QString &upstream) const;
    void allowReferenced(const QString &playlistText, const QString &base);
    static QString upstreamKey(const QString &url);

    Options m_options;
    QPointer<QHttpServer> m_adServer;
    quint16 m_adBoundPort = 0;
    bool m_isAdRunning = false;
    QPointer<QHttpServer> m_inputServe;
    quint16 m_inputBoundPort = 0;
    QString m_inputText;
    QByteArray m_inputToken;
    QSet<QString> m_registered;
    // Addresses reached from served playlists, oldest first, bounded.
    QSet<QString> m_derived;
    QQueue<QString> m_derivedOrder;
};
