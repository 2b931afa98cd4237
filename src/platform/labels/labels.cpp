/*
 * Chooses where labels go and builds the bytes a printer gets. maakPrinter returns one of three
 * backends behind the same interface, so callers open, set text and print in the same way wherever
 * the label ends up. Two backends live here and keep only the last text set, using it when print
 * is called. The recording one also writes into a RecordingPrinter it does not own, which must
 * outlive it.
 */
#include "platform/labels/labels.h"

#include "platform/labels/serialport.h"
#include "platform/report/capture.h"
#include "platform/settings/settings.h"

#include <QDir>
#include <QFile>

namespace labels {

namespace {

// Not owned: the RecordingPrinter constructor sets it and its destructor clears it, so the most
// recently constructed one receives the labels.
RecordingPrinter *g_recording = nullptr;

class Opname : public LabelPrinter {
public:
    explicit Opname(RecordingPrinter &r) : m_r(r) {}
    QString currentLabelFile() override { return {}; }
    bool openLabelFile(const QString &) override { return true; }
    QString objectNames(bool) override { return TekstObject; }
    bool setText(const QString &, const QString &text) override { m_tekst = text; return true; }
    bool print(int, bool) override
    {
        // The text is added before the size is read, so the first label is number 1. With mislukt
        // holding 2, the second print returns false, yet its text stays in the list and the third
        // label is still number 3.
        m_r.labels << m_tekst;
        return !m_r.mislukt.contains(int(m_r.labels.size()));
    }

private:
    RecordingPrinter &m_r;
    QString m_tekst;
};

// Each label a text file in the capture folder, in the order printed.
class Vangst : public LabelPrinter {
public:
    explicit Vangst(const QString &map) : m_map(map) {}
    QString currentLabelFile() override { return {}; }
    bool openLabelFile(const QString &) override { return true; }
    QString objectNames(bool) override { return TekstObject; }
    bool setText(const QString &, const QString &text) override { m_tekst = text; return true; }
    bool print(int, bool) override
    {
        QDir().mkpath(m_map);
        // The search starts at 1 on each print and stops at the first name not in use: with 000001
        // and 000002 present the label becomes etiket-000003.txt.
        int n = 1;
        QString pad;
        do
            pad = QDir(m_map).filePath(QStringLiteral("etiket-%1.txt").arg(n++, 6, 10, QLatin1Char('0')));
        while (QFile::exists(pad));
        QFile f(pad);
        // The sizes are compared in UTF-8 bytes, not characters, since a letter such as é takes
        // two.
        return f.open(QIODevice::WriteOnly) && f.write(m_tekst.toUtf8()) == m_tekst.toUtf8().size();
    }

private:
    QString m_map;
    QString m_tekst;
};

} // namespace

PrinterFout::PrinterFout(const QString &p, const QString &r)
    : std::runtime_error((p + QStringLiteral(": ") + r).toStdString()), poort(p), reden(r)
{
}

Instellingen Instellingen::uit(const QString &iniBestand)
{
    const settings::IniFile ini(iniBestand);
    const QString sectie = QStringLiteral("ETIKETTEN");
    Instellingen i;
    i.poort = ini.readString(sectie, QStringLiteral("Poort"), QString());
    i.baudrate = ini.readInteger(sectie, QStringLiteral("Baudrate"), 9600);
    i.sjabloon = ini.readString(sectie, QStringLiteral("Sjabloon"), QString());
    return i;
}

QByteArray Vul(const QString &sjabloon, const QString &tekst)
{
    const QString plek = QLatin1Char('{') + TekstObject + QLatin1Char('}');
    // Without the placeholder the template's content is dropped: text "x" gives "x" and a form
    // feed, while template "A{TEKST}B" gives "AxB" with no form feed added.
    if (!sjabloon.contains(plek))
        return tekst.toLatin1() + '\f';
    QString s = sjabloon;
    s.replace(plek, tekst);
    return s.toLatin1();
}

std::unique_ptr<LabelPrinter> maakPrinter(const Instellingen &instellingen)
{
    // Tested first, so an installed recorder wins even when a capture folder is set.
    if (g_recording) {
        ++g_recording->geopend;
        return std::make_unique<Opname>(*g_recording);
    }
    const QString map = report::captureFolder();
    if (!map.isEmpty())
        return std::make_unique<Vangst>(map);
    return std::make_unique<SerialPrinter>(instellingen);
}

RecordingPrinter::RecordingPrinter() { g_recording = this; }
RecordingPrinter::~RecordingPrinter() { g_recording = nullptr; }

} // namespace labels
