#pragma once
// Starts a helper program as a second process on the same folder and talks
// to it one line at a time: db_peer by default, or another one named by its
// path below the build tree.

#include "testenv.h"

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

class Peer {
public:
    explicit Peer(const QString &programma = QStringLiteral("/tests/platform/db/db_peer"))
    {
        m_proc.setProgram(testenv::binaryDir() + programma);
        m_proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_proc.start();
        m_started = m_proc.waitForStarted(10000);
        if (m_started)
            m_started = readLine() == QLatin1String("ready");
    }
    ~Peer()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.closeWriteChannel();
            if (!m_proc.waitForFinished(10000))
                m_proc.kill();
            m_proc.waitForFinished(10000);
        }
    }
    bool started() const { return m_started; }
    qint64 pid() const { return m_proc.processId(); }

    // Sends one command and returns its one-line answer ("\r" comes back
    // as a real carriage return).
    QString ask(const QString &command)
    {
        send(command);
        return reply();
    }
    // The two halves of ask(), to let two peers work at the same moment.
    void send(const QString &command)
    {
        m_proc.write((command + QLatin1Char('\n')).toUtf8());
        m_proc.waitForBytesWritten(10000);
    }
    QString reply()
    {
        QString r = readLine();
        return r.replace(QLatin1String("\\r"), QLatin1String("\r"));
    }

    // SIGKILL: the process gets no chance to clean up after itself.
    void kill()
    {
        m_proc.kill();
        m_proc.waitForFinished(10000);
    }

private:
    QString readLine()
    {
        while (!m_proc.canReadLine())
            if (!m_proc.waitForReadyRead(20000))
                return QStringLiteral("<no answer>");
        return QString::fromUtf8(m_proc.readLine()).trimmed();
    }

    QProcess m_proc;
    bool m_started = false;
};

// A peer that works as `user` and has opened what `openCommand` names
// ("db <folder>" for a folder's database, "registry <folder>" for its lock
// registry alone).
inline std::unique_ptr<Peer> startPeer(const QString &user, const QString &openCommand)
{
    auto p = std::make_unique<Peer>();
    EXPECT_TRUE(p->started());
    EXPECT_EQ(p->ask(QStringLiteral("user ") + user), QStringLiteral("ok"));
    EXPECT_EQ(p->ask(openCommand), QStringLiteral("ok"));
    return p;
}
