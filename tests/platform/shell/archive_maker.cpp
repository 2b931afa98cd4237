// Test helper: makes the archive again and again until it is killed.
//   archive_maker <archive> <folder>

#include "platform/shell/archiver.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 3)
        return 2;
    for (;;)
        if (!shell::createArchive(a.at(1), a.at(2)).ok())
            return 1;
}
