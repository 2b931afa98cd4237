// The label printer: the serial backend on a pseudo-terminal (its bytes read
// on the other side), a device that cannot be opened, the template, the
// settings, the recording backend and the capture folder.

#include "platform/labels/labels.h"
#include "platform/labels/serialport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// A pseudo-terminal pair: the printer writes to the device, the test reads
// the other side.
struct Terminal {
    // Stays -1 when opening fails, and the destructor closes only a descriptor that was really
    // opened.
    int master = -1;
    // Remains empty if a step of the set-up fails, which is what the tests check before they use
    // the device.
    QString apparaat;
    Terminal()
    {
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        // The other side can be opened only after grantpt and unlockpt, hence their order before
        // ptsname.
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            apparaat = QString::fromLocal8Bit(::ptsname(master));
    }
    ~Terminal()
    {
        if (master >= 0)
            ::close(master);
    }
    // Reads until the expected number of bytes is in, or until two seconds pass without any. It
    // then returns what it has, so a printer that writes too little gives a failed comparison and
    // not a test that hangs.
    QByteArray lees(qsizetype verwacht)
    {
        QByteArray uit;
        while (uit.size() < verwacht) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0)
                break;
            char buf[512];
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0)
                break;
            uit.append(buf, n);
        }
        return uit;
    }
};

// The file is closed when f goes out of scope, so its content is on disk before the caller uses
// the returned path.
QString Schrijf(const QTemporaryDir &map, const char *naam, const QByteArray &inhoud)
{
    const QString pad = QDir(map.path()).filePath(QString::fromLatin1(naam));
    QFile f(pad);
    f.open(QIODevice::WriteOnly);
    f.write(inhoud);
    return pad;
}

TEST(Labels, TheSerialPrinterWritesTheFilledTemplateInLatin1)
{
    Terminal t;
    ASSERT_FALSE(t.apparaat.isEmpty());
    QTemporaryDir map;
    labels::Instellingen i;
    i.poort = t.apparaat;
    i.sjabloon = Schrijf(map, "label.txt", "N\r\nA10,10,0,3,1,1,N,\"{TEKST}\"\r\nP1\r\n");
    labels::SerialPrinter printer(i);
    EXPECT_EQ(printer.currentLabelFile(), i.sjabloon);
    EXPECT_TRUE(printer.openLabelFile(printer.currentLabelFile()));
    ASSERT_EQ(printer.objectNames(false), "TEKST");
    EXPECT_TRUE(printer.setText(QStringLiteral("TEKST"), QStringLiteral("Kassa 1\rCrème")));
    EXPECT_TRUE(printer.print(1, true));
    // The è is the single byte E8 in Latin-1. The line ends must arrive untouched as well: a
    // terminal that processes its output would send \r\n as \r\r\n.
    const QByteArray verwacht = "N\r\nA10,10,0,3,1,1,N,\"Kassa 1\rCr\xe8me\"\r\nP1\r\n";
    EXPECT_EQ(t.lees(verwacht.size()), verwacht);
}

TEST(Labels, WithoutATemplateTheTextAndAFormFeed)
{
    Terminal t;
    ASSERT_FALSE(t.apparaat.isEmpty());
    labels::Instellingen i;
    i.poort = t.apparaat;
    labels::SerialPrinter printer(i);
    printer.openLabelFile(printer.currentLabelFile());
    ASSERT_EQ(printer.objectNames(false), "TEKST");
    printer.setText(printer.objectNames(false), QStringLiteral("Aantal:  2,5 st."));
    EXPECT_TRUE(printer.print(1, true));
    // Sixteen characters and the form feed make 17 bytes.
    EXPECT_EQ(t.lees(17), QByteArray("Aantal:  2,5 st.\f"));
    // A template without the {TEKST} mark is left out altogether, and the text goes with a form
    // feed as if there were none.
    EXPECT_EQ(labels::Vul(QStringLiteral("geen plek"), QStringLiteral("x")), QByteArray("x\f"));
}

TEST(Labels, ADeviceThatIsNotSetOrCannotBeOpenedSaysWhy)
{
    QTemporaryDir map;
    const struct {
        QString poort;
        QString reden;
    } gevallen[] = {
        {QString(), QStringLiteral("geen poort ingesteld")},
        {QStringLiteral("/dev/bestaat-niet-f54"), QStringLiteral("No such file or directory")},
        // A plain file is no terminal.
        {Schrijf(map, "gewoon.txt", "x"), QStringLiteral("Inappropriate ioctl for device")},
    };
    for (const auto &g : gevallen) {
        labels::Instellingen i;
        i.poort = g.poort;
        try {
            // The constructor already opens the device, so the exception has to come from here.
            // The expected reasons are the system's own English messages.
            labels::SerialPrinter printer(i);
            ADD_FAILURE() << "opened " << g.poort.toStdString();
        } catch (const labels::PrinterFout &f) {
            EXPECT_EQ(f.poort, g.poort);
            EXPECT_EQ(f.reden, g.reden);
        }
    }
}

// The section name is matched in either case, a missing Baudrate gives 9600 and a missing Poort an
// empty text. The backslash in the path is kept and not read as an escape.
TEST(Labels, TheSettingsComeFromSectionEtiketten)
{
    QTemporaryDir map;
    const QString ini = Schrijf(map, "VizAved.ini", "[ETIKETTEN]\r\nPoort=/dev/ttyS1\r\nSjabloon=C:\\label.txt\r\n");
    const labels::Instellingen i = labels::Instellingen::uit(ini);
    EXPECT_EQ(i.poort, "/dev/ttyS1");
    EXPECT_EQ(i.baudrate, 9600);
    EXPECT_EQ(i.sjabloon, "C:\\label.txt");
    const labels::Instellingen j = labels::Instellingen::uit(Schrijf(map, "b.ini", "[etiketten]\r\nBaudrate=19200\r\n"));
    EXPECT_EQ(j.baudrate, 19200);
    EXPECT_TRUE(j.poort.isEmpty());
}

TEST(Labels, TheRecordingPrinterRecordsAndRefusesTheChosenLabels)
{
    // Has to exist before maakPrinter is called, which then returns a printer that reports to it
    // and opens no device.
    labels::RecordingPrinter opname;
    // Counted from 1, so "twee" is refused. It is recorded all the same, and opening is counted
    // once for the three labels.
    opname.mislukt = {2};
    auto printer = labels::maakPrinter({});
    for (const char *t : {"een", "twee", "drie"}) {
        printer->setText(printer->objectNames(false), QString::fromLatin1(t));
        EXPECT_EQ(printer->print(1, true), std::string(t) != "twee") << t;
    }
    EXPECT_EQ(opname.labels, (QStringList{"een", "twee", "drie"}));
    EXPECT_EQ(opname.geopend, 1);
}

TEST(Labels, WithTheCaptureFolderSetEachLabelIsAFileAndNoDeviceIsOpened)
{
    QTemporaryDir map;
    qputenv("FACTURERING_RAPPORT_MAP", QFile::encodeName(map.path()));
    labels::Instellingen i;
    i.poort = QStringLiteral("/dev/bestaat-niet-f54");
    auto printer = labels::maakPrinter(i);
    for (const char *t : {"een", "twee"}) {
        printer->setText(printer->objectNames(false), QString::fromLatin1(t));
        EXPECT_TRUE(printer->print(1, true));
    }
    // Unset before the ASSERTs, which could otherwise leave the variable in place for later tests.
    qunsetenv("FACTURERING_RAPPORT_MAP");
    const QStringList namen = QDir(map.path()).entryList(QDir::Files, QDir::Name);
    // The leading zeros make the order by name equal to the order of printing, so namen[1] is the
    // second label.
    ASSERT_EQ(namen, (QStringList{"etiket-000001.txt", "etiket-000002.txt"}));
    QFile f(QDir(map.path()).filePath(namen[1]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "twee");
}

} // namespace
