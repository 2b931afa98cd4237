// Second program for the capture tests: prints a small report a number of
// times, as a second copy of the program would, into the capture folder its
// environment names.
//
//   capture_writer <jobs> <kind>

#include "platform/report/report.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int jobs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1;
    const QString kind = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("Lijst");
    for (int j = 1; j <= jobs; ++j) {
        report::ListCursor data({QStringLiteral("N")}, {{j}});
        report::Report r;
        r.setTitle(kind);
        r.setDataSet(&data);
        r.addBand(report::BandType::Detail, QStringLiteral("Regel"), 5)
            ->addField("n", "N", QRectF(0, 0, 30, 5))
            ->setCaption(kind + u' ');
        QString error;
        if (!r.print(&error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}
