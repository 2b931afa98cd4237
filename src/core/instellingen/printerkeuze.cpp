#include "core/instellingen/printerkeuze.h"

#include "core/hoofdvenster/hoofdvensteromgeving.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/capture.h"
#include "platform/report/printsystem.h"
#include "platform/report/report.h"
#include "platform/settings/settings.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
settings::RegIniFile *g_regIni = nullptr;

const char *const kLabels[5] = {"Facturen", "Afleverbon", "Bestelbon", "Etiketten", "Diversen"};
// A tray name is at most this long, as the drivers hand them out.
constexpr int kMaxTrayName = 24;
} // namespace

settings::RegIniFile &PrinterRegIni()
{
    if (g_regIni)
        return *g_regIni;
    static const std::unique_ptr<settings::RegIniFile> own = hfd::platform::createRegIni();
    return *own;
}

void SetPrinterRegIni(settings::RegIniFile *regIni) { g_regIni = regIni; }

int GetPrinterIndex(const QString &kind) { return GetPrinterIndex(PrinterRegIni(), kind); }

int GetPrinterIndex(settings::RegIniFile &regIni, const QString &kind)
{
    QString name = regIni.readString(QStringLiteral("Printer"), kind, QString());
    if (name.isEmpty())
        name = StandaardPrinter;
    const QStringList printers = report::printSystem().printers();
    int index = -1;
    for (int i = 0; i < printers.size(); ++i)
        if (printers[i].compare(name, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    // A captured run prints on no printer: nothing to warn about, and no
    // message may hold the run up.
    if (index < 0 && name != StandaardPrinter && report::captureFolder().isEmpty())
        dlg::messageDlg(PrinterNietGevondenMelding, dlg::MsgType::Information, dlg::mbOK);
    return index;
}

void RapportPrinterInstellen(report::Report &report, const QString &kind)
{
    RapportPrinterInstellen(report, kind, PrinterRegIni());
}

void RapportPrinterInstellen(report::Report &report, const QString &kind, settings::RegIniFile &regIni)
{
    report.setPrinterIndex(GetPrinterIndex(regIni, kind));
    report.setPrinterKind(QString::fromLatin1(kLabels[std::max(0, int(PrinterSoorten.indexOf(kind)))]),
                          PrinterKeuzePlaats);
    // Tray 0 means "none set": a report that chose its own tray keeps it.
    const int bak = regIni.readInteger(QStringLiteral("printer"), kind + QStringLiteral("Bak"), 0);
    if (bak != 0)
        report.setOutputBin(bak);
}

int BakNummer(const QString &trayText, int selectedIndex, const std::array<int, 10> &bakNummers)
{
    const QString t = trayText.trimmed();
    if (t.toUpper().startsWith(QStringLiteral("BAK="))) {
        bool ok = false;
        const int n = t.mid(4).trimmed().toInt(&ok);
        return ok ? n : 0;
    }
    if (selectedIndex >= 0 && selectedIndex < int(bakNummers.size()))
        return bakNummers[selectedIndex];
    return 0;
}

// ------------------------------------------------------------ the window

namespace {
// Calls a function when a widget loses the focus (its own list opening is
// no leaving).
class FocusOut : public QObject {
public:
    FocusOut(QObject *parent, std::function<void()> f) : QObject(parent), m_f(std::move(f)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(e)->reason() != Qt::PopupFocusReason)
            m_f();
        return false;
    }

private:
    std::function<void()> m_f;
};
} // namespace

TPrintersSelectForm::TPrintersSelectForm(settings::RegIniFile *regIni, QWidget *parent)
    : controls::Form(parent, Qt::Dialog), m_regIni(regIni ? *regIni : PrinterRegIni())
{
    setObjectName(QStringLiteral("PrintersSelectForm"));
    setWindowTitle(QStringLiteral("Printers selecteren"));

    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Printer"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Papierinvoer"), this), 0, 2);
    for (int k = 0; k < 5; ++k) {
        grid->addWidget(new QLabel(QString::fromLatin1(kLabels[k]), this), k + 1, 0);
        auto *printer = new QComboBox(this);
        printer->setObjectName(PrinterSoorten[k]);
        printer->setEditable(true);
        printer->setInsertPolicy(QComboBox::NoInsert);
        printer->setMinimumWidth(260);
        auto *tray = new QComboBox(this);
        tray->setObjectName(PrinterSoorten[k] + QStringLiteral("Bak"));
        tray->setEditable(true);
        tray->setInsertPolicy(QComboBox::NoInsert);
        tray->setMinimumWidth(180);
        grid->addWidget(printer, k + 1, 1);
        grid->addWidget(tray, k + 1, 2);
        m_printer[k] = printer;
        m_tray[k] = tray;

        connect(printer, &QComboBox::textActivated, this, [this, printer] { PrinterChange(printer); });
        connect(printer->lineEdit(), &QLineEdit::textEdited, this, [this, printer] { PrinterChange(printer); });
        // The box itself has the focus; its line edit never sees the events.
        printer->installEventFilter(new FocusOut(printer, [this, printer] { PrinterExit(printer); }));
        connect(tray, &QComboBox::textActivated, this, [this, tray] { BakChange(tray); });
        connect(tray->lineEdit(), &QLineEdit::textEdited, this, [this, tray] { BakChange(tray); });
    }
    outer->addLayout(grid);
    AfsluitenBitBtn = controls::named<QPushButton>("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(AfsluitenBitBtn);
    outer->addLayout(buttons);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &TPrintersSelectForm::AfsluitenBitBtnClick);

    FormCreate();
}

void TPrintersSelectForm::FormCreate()
{
    QStringList list{StandaardPrinter};
    list << report::printSystem().printers();
    for (int k = 0; k < 5; ++k) {
        QComboBox *printer = m_printer[k];
        printer->clear();
        printer->addItems(list);
        QString name = m_regIni.readString(QStringLiteral("Printer"), PrinterSoorten[k], QString());
        if (name.isEmpty()) {
            name = StandaardPrinter;
            Bewaard(m_regIni.writeString(QStringLiteral("Printer"), PrinterSoorten[k], name));
        }
        const int at = printer->findText(name, Qt::MatchFixedString);
        if (at >= 0)
            printer->setCurrentIndex(at);
        printer->setEditText(name);
        VulBakken(k);
        // Show the stored tray; when it is one of the listed trays, select
        // it, so that closing the window keeps its number.
        const QString bakNaam =
            m_regIni.readString(QStringLiteral("Printer"), PrinterSoorten[k] + QStringLiteral("BakNaam"), QString());
        QComboBox *tray = m_tray[k];
        const int t = bakNaam.isEmpty() ? -1 : tray->findText(bakNaam, Qt::MatchFixedString);
        tray->setCurrentIndex(t);
        tray->setEditText(bakNaam);
    }
}

int TPrintersSelectForm::SoortVanNaam(const QString &name)
{
    const QString kind = name.left(name.size() - 3);
    for (int k = 0; k < PrinterSoorten.size(); ++k)
        if (PrinterSoorten[k].compare(kind, Qt::CaseInsensitive) == 0)
            return k;
    return 0;
}

void TPrintersSelectForm::VulBakken(int kind)
{
    QComboBox *tray = m_tray[kind];
    tray->clear();
    PrinterBakNummers[kind].fill(0);
    // The whole printer name is both device and port on this print system.
    const QString device = m_printer[kind]->currentText();
    QList<report::Tray> trays;
    if (!report::printSystem().trays(device, &trays))
        return;
    // Ten places per kind: further trays are not offered.
    const int n = std::min<int>(int(trays.size()), int(PrinterBakNummers[kind].size()));
    for (int i = 0; i < n; ++i) {
        tray->addItem(trays[i].name.left(kMaxTrayName));
        PrinterBakNummers[kind][i] = trays[i].bin & 0xFF;
    }
    if (n > 0)
        tray->setCurrentIndex(0);
}

void TPrintersSelectForm::PrinterChange(QComboBox *printer)
{
    if (printer->currentText().startsWith(QStringLiteral("Rendering Subsystem")))
        dlg::messageDlg(OngeldigePrinterMelding, dlg::MsgType::Information, dlg::mbOK);
    for (int k = 0; k < 5; ++k)
        if (m_printer[k] == printer)
            VulBakken(k);
}

void TPrintersSelectForm::PrinterExit(QComboBox *printer)
{
    Bewaard(m_regIni.writeString(QStringLiteral("Printer"), printer->objectName(), printer->currentText()));
}

void TPrintersSelectForm::BakChange(QComboBox *tray)
{
    const int kind = SoortVanNaam(tray->objectName());
    const QString text = tray->currentText();
    // The selected entry is the listed tray the text names (the current one
    // when it does); typed text that names no tray selects none.
    int selected = tray->currentIndex();
    if (selected < 0 || tray->itemText(selected).compare(text, Qt::CaseInsensitive) != 0)
        selected = tray->findText(text, Qt::MatchFixedString);
    const int nummer = BakNummer(text, selected, PrinterBakNummers[kind]);
    Bewaard(m_regIni.writeInteger(QStringLiteral("Printer"), PrinterSoorten[kind] + QStringLiteral("Bak"), nummer) &&
            m_regIni.writeString(QStringLiteral("Printer"), PrinterSoorten[kind] + QStringLiteral("BakNaam"), text));
}

void TPrintersSelectForm::Bewaard(bool gelukt)
{
    // A choice that was not stored must not pass for stored; once per window
    // is enough, every later write fails for the same reason.
    if (gelukt || m_schrijfFoutGemeld)
        return;
    m_schrijfFoutGemeld = true;
    dlg::messageDlg(PrinterkeuzeNietOpgeslagenMelding, dlg::MsgType::Error, dlg::mbOK);
}

void TPrintersSelectForm::AfsluitenBitBtnClick()
{
    // Closing leaves the printer choice that has the focus (Alt+A keeps it
    // there), so its printer is stored as leaving it would.
    for (int k = 0; k < 5; ++k)
        if (m_printer[k]->hasFocus())
            PrinterExit(m_printer[k]);
    for (int k = 0; k < 5; ++k)
        BakChange(m_tray[k]);
    close();
}
