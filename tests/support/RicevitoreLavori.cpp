// The printer behind the tests' raw queue: listens on a free port of
// 127.0.0.1 (written on the standard output), and writes what each
// connection sends, whole, to "lavoro-N" in the folder given; the file is
// renamed "lavoro-N.fatto" once the connection has closed.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QDir cartella(QString::fromLocal8Bit(argv[1]));
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 1;
    std::printf("%d\n", int(server.serverPort()));
    std::fflush(stdout);
    int numero = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *connessione = server.nextPendingConnection()) {
            const QString nome = cartella.filePath(QStringLiteral("lavoro-%1").arg(++numero));
            auto *file = new QFile(nome, connessione);
            file->open(QIODevice::WriteOnly);
            QObject::connect(connessione, &QTcpSocket::readyRead, [connessione, file] { file->write(connessione->readAll()); });
            QObject::connect(connessione, &QTcpSocket::disconnected, [connessione, file, nome] {
                file->write(connessione->readAll());
                file->close();
                QFile::rename(nome, nome + QStringLiteral(".fatto"));
                connessione->deleteLater();
            });
        }
    });
    return app.exec();
}
