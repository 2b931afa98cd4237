#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Facturering"));
    QLabel label(QStringLiteral("Facturering"));
    label.show();
    return app.exec();
}
