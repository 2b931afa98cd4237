/*
 * Writes a print job to a folder as a PDF and a text file that share a number. The first addPage
 * calls start, which reserves the number and opens both outputs; each page then goes to the text
 * and to the PDF. finish completes the PDF, commits the text and gives up the reservation, while
 * abort, also run by the destructor, discards what was not committed. m_number stays set
 * afterwards, so a sink serves one job.
 */
#include "platform/report/capture.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace report {

namespace {

QString captureError(const QString &folder)
{
    return QStringLiteral("In de map %1 kan de afdruk niet worden vastgelegd.").arg(QDir::toNativeSeparators(folder));
}

// The highest number the folder's files or reservations carry.
int highestNumber(const QDir &dir)
{
    // Matches finished files and reservations alike: "0007-Faktuur.pdf" and ".0007.nummer" both
    // give 7. The leading dot makes reservations hidden files, hence QDir::Hidden in the listing.
    static const QRegularExpression numbered(QStringLiteral("^\\.?(\\d{4,})[-.]"));
    int high = 0;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const auto m = numbered.match(name);
        if (m.hasMatch())
            high = std::max(high, m.captured(1).toInt());
    }
    return high;
}

QString numberText(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

} // namespace

QString captureFolder() { return qEnvironmentVariable("FACTURERING_RAPPORT_MAP"); }

QString captureKindName(const QString &kind)
{
    QString out;
    // Letters outside ASCII are replaced too: "Café 1" becomes "Caf__1".
    for (const QChar c : kind.trimmed())
        out += (c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_' ? c : QChar(u'_');
    return out.isEmpty() ? QStringLiteral("Rapport") : out;
}

CaptureSink::CaptureSink(const QString &folder, const QString &kind, const QPageLayout &layout,
                         const QString &title)
    : m_folder(folder), m_kind(captureKindName(kind)), m_layout(layout), m_title(title)
{
}

CaptureSink::~CaptureSink() { abort(); }

void CaptureSink::abort()
{
    m_pdf.reset();
    // After a successful finish the text file and the reservation are already gone from the sink,
    // so the destructor's abort leaves the finished text alone.
    if (m_text)
        m_text->cancelWriting();
    m_text.reset();
    releaseNumber();
}

QString CaptureSink::baseName() const { return m_number ? numberText(m_number) + u'-' + m_kind : QString(); }

void CaptureSink::releaseNumber()
{
    if (!m_reservation.isEmpty())
        QFile::remove(m_reservation);
    m_reservation.clear();
}

bool CaptureSink::start(QString *error)
{
    QDir dir(m_folder);
    if (!dir.exists() && !QDir().mkpath(m_folder)) {
        if (error)
            *error = captureError(m_folder);
        return false;
    }
    // Take the next free number: its reservation file is created
    // exclusively, and a number whose files a finished job left is passed.
    const int from = highestNumber(dir) + 1;
    // With 0007 as the highest number the search starts at 8 and tries at most 1000 numbers.
    for (int n = from; n < from + 1000; ++n) {
        const QString reservation = dir.filePath(u'.' + numberText(n) + QStringLiteral(".nummer"));
        const int fd = ::open(QFile::encodeName(reservation).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) {
            // Another program holds this number, so the next is tried; any other error ends the
            // search with m_number still 0.
            if (errno == EEXIST)
                continue;
            break;
        }
        ::close(fd);
        // Checked after reserving, because another program may have finished with this number and
        // removed its reservation since the folder was scanned.
        if (!dir.entryList({numberText(n) + QStringLiteral("-*")}, QDir::Files).isEmpty()) {
            QFile::remove(reservation);
            continue;
        }
        m_number = n;
        m_reservation = reservation;
        break;
    }
    if (!m_number) {
        if (error)
            *error = captureError(m_folder);
        return false;
    }
    const QString base = dir.filePath(baseName());
    m_pdf = std::make_unique<PdfFileSink>(base + QStringLiteral(".pdf"), m_layout, m_title);
    m_text = std::make_unique<QSaveFile>(base + QStringLiteral(".txt"));
    if (!m_text->open(QIODevice::WriteOnly)) {
        if (error)
            *error = captureError(m_folder);
        return false;
    }
    return true;
}

bool CaptureSink::addPage(const Page &page, QString *error)
{
    if (!m_number && !start(error))
        return false;
    // Reached with a number but no text file once the job was finished or aborted, so later pages
    // are refused.
    if (!m_text)
        return false;
    QByteArray text = page.text().toUtf8();
    // The form feed goes before every page but the first, so two pages give "A", form feed, "B"
    // with none at the end.
    if (m_pages > 0)
        text.prepend('\f');
    ++m_pages;
    if (m_text->write(text) != text.size()) {
        if (error)
            *error = captureError(m_folder);
        return false;
    }
    return m_pdf->addPage(page, error);
}

bool CaptureSink::finish(QString *error)
{
    if (!m_number)
        return true;
    // The PDF goes first: if it fails, the text is not committed and the reservation stays until
    // abort.
    if (!m_pdf || !m_text || !m_pdf->finish(error))
        return false;
    if (!m_text->commit()) {
        if (error)
            *error = captureError(m_folder);
        return false;
    }
    m_text.reset();
    // Released only after the commit, so the number is held by the reservation or by the text file
    // at every moment.
    releaseNumber();
    return true;
}

} // namespace report
