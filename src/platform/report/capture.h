#pragma once
// The capture of what the program prints: with FACTURERING_RAPPORT_MAP set
// to a folder, a job that would go to a printer or to the preview is
// written there instead, as a PDF and as the text of its pages (pages
// separated by a form feed), one numbered pair per job:
// "0001-Faktuur.pdf" and "0001-Faktuur.txt". A number is taken by creating
// a reservation file exclusively, so two programs writing into one folder
// never share a number, and a job's files appear under their names only
// when complete.

#include "platform/report/output.h"

#include <QString>

#include <memory>

namespace report {

// The capture folder; empty when the variable is not set.
QString captureFolder();

// The part of a file name a document kind gives: letters, digits, '-' and
// '_' kept, anything else as '_'; "Rapport" when nothing is left.
QString captureKindName(const QString &kind);

// A sink for one job into the folder, named after the document kind. Its
// number is taken at the first page, so a job without pages leaves nothing.
class CaptureSink : public PageSink {
public:
    CaptureSink(const QString &folder, const QString &kind, const QPageLayout &layout, const QString &title);
    ~CaptureSink() override;
    bool addPage(const Page &page, QString *error) override;
    bool finish(QString *error) override;
    void abort() override;
    // The job's number (0 until its first page) and the file names without
    // extension ("0001-Faktuur").
    int number() const { return m_number; }
    QString baseName() const;

private:
    bool start(QString *error);
    void releaseNumber();
    QString m_folder;
    QString m_kind;
    QPageLayout m_layout;
    QString m_title;
    int m_number = 0;
    QString m_reservation;
    std::unique_ptr<PdfFileSink> m_pdf;
    std::unique_ptr<class QSaveFile> m_text;
    int m_pages = 0;
};

} // namespace report
