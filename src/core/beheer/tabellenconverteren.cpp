/*
 * Reads thirteen "@"-separated text files from a folder and appends their records to thirteen
 * database tables, with a window to choose the folder and start the run. For each file in turn
 * Converteer runs Controleer and then Importeer, and the first failure ends the run. Both read the
 * file afresh through leesRegels and split its lines with AantalWaarden and Zarn4Waarde; the
 * import relies on what the check has established about the names, the counts and the empty table.
 * Progress goes out through three callbacks that may stay unset, which the window ties to its
 * label and bar.
 */
#include "core/beheer/tabellenconverteren.h"

#include "core/start/foutafhandeling.h"
#include "core/vensters/venster.h"
#include "core/start/hoofddatamodule.h"
#include "core/beheer/mapkeuze.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringDecoder>
#include <QToolButton>
#include <QVBoxLayout>

// A const at namespace level is local to its file by default; this one is shared because the
// header included above declares it extern. The 13 stands in both places and must change in both
// when an entry is added.
const Zarn4Bestand Zarn4Bestanden[13] = {
    {"BAG.ASC", "artgpn.db"}, {"BPR.ASC", "prdgpn.DB"}, {"BAR.ASC", "art.DB"},    {"BAK.ASC", "debkrtag.db"},
    {"BAS.ASC", "stdbst.db"}, {"BDK.ASC", "debkrtar.db"}, {"BGR.ASC", "gsn.DB"},  {"BBW.ASC", "rec.db"},
    {"BRE.ASC", "recign.DB"}, {"BRO.ASC", "rts.db"},    {"BSI.ASC", "str.db"},    {"BSO.ASC", "strign.DB"},
    {"BDA.ASC", "debavl.DB"},
};

namespace {

// Decides whether Zarn4Waarde strips leading zeros. A type not listed here is read as text, so
// "007" would reach such a field unchanged.
bool isNumeriek(db::FieldType t)
{
    switch (t) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::Float:
    case db::FieldType::Currency:
    case db::FieldType::AutoInc:
        return true;
    default:
        return false;
    }
}

// The tables whose records the windows keep as cached updates: their import
// is applied in one transaction, all or nothing.
bool gecached(const QString &tabel)
{
    // The list above names its tables with an extension and in mixed case, so the name is reduced
    // first and compared without regard to case.
    const QString t = db::Database::tableNameOf(tabel);
    return t.compare(QLatin1String("recign"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("strign"), Qt::CaseInsensitive) == 0;
}

// The export files come from the older Windows program.
QString decode(const QByteArray &bytes)
{
    // Qt may be built without this code page; Latin-1 then stands in, which differs only for the
    // bytes 0x80 to 0x9F, such as the euro sign.
    QStringDecoder d("windows-1252");
    if (!d.isValid())
        return QString::fromLatin1(bytes);
    return d(bytes);
}

// The lines of a file without their line ends; false when it cannot be read.
bool leesRegels(const QString &pad, QStringList *regels)
{
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString tekst = decode(f.readAll());
    regels->clear();
    // An empty file is a success with no lines, so that Controleer can tell it from a file that
    // cannot be opened and give each its own message.
    if (tekst.isEmpty())
        return true;
    // "a\r\nb\r\n" splits into "a\r", "b\r" and "", which ends up as "a" and "b". Just one empty
    // piece is dropped: further blank lines at the end stay in the list and are dealt with by the
    // check and the import.
    QStringList r = tekst.split(QLatin1Char('\n'));
    if (r.last().isEmpty())
        r.removeLast(); // the line end of the last line
    for (QString &l : r)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    *regels = r;
    return true;
}

QStringList veldNamen(const QString &regel)
{
    // Names are read as text values, so they are trimmed but keep any zeros. Their order is that
    // of the columns in the file.
    QStringList out;
    const int n = AantalWaarden(regel);
    for (int k = 1; k <= n; ++k)
        out << Zarn4Waarde(regel, k, false);
    return out;
}

void fout(const QString &tekst) { dlg::messageDlg(tekst, dlg::MsgType::Error, dlg::mbOK); }

} // namespace

int AantalWaarden(const QString &regel) { return int(regel.count(QLatin1Char('@'))) + 1; }

QString Zarn4Waarde(const QString &regel, int k, bool numeriek)
{
    // Without this test k = 0 would ask for section -1, which QString counts from the right, and
    // so give the last value. The empty result looks the same to the caller as a value that is
    // empty in the file.
    if (k < 1 || AantalWaarden(regel) < k)
        return QString();
    // The untrimmed text is kept because its length settles what a remaining "0" means: "000" is
    // cut to "0" by the loop, and as ruw has 3 characters the value is then emptied.
    const QString ruw = regel.section(QLatin1Char('@'), k - 1, k - 1);
    QString w = ruw.trimmed();
    if (numeriek) {
        while (w.size() >= 2 && w.startsWith(QLatin1Char('0')))
            w.remove(0, 1);
        if (w == QLatin1String("0") && ruw.size() > 1)
            w.clear();
    }
    if (w.contains(QLatin1Char('$'))) {
        // Each part is trimmed on its own, so "Dorp $ Straat" gives two lines without blanks
        // around the break.
        QStringList delen = w.split(QLatin1Char('$'));
        for (QString &d : delen)
            d = d.trimmed();
        w = delen.join(QStringLiteral("\r\n"));
    }
    return w;
}

Zarn4Conversie::Zarn4Conversie(db::Database &zarn) : m_zarn(zarn) {}

void Zarn4Conversie::Status(const QString &s)
{
    if (status)
        status(s);
}

bool Zarn4Conversie::Converteer(const QString &directory)
{
    // Both kinds of separator are accepted and the slash is added when needed, as the file names
    // are simply pasted behind it. An empty directory stays empty and the files are then looked
    // for in the current folder.
    QString map = QDir::fromNativeSeparators(directory);
    if (!map.isEmpty() && !map.endsWith(QLatin1Char('/')))
        map += QLatin1Char('/');
    for (const Zarn4Bestand &b : Zarn4Bestanden) {
        const QString pad = map + QString::fromLatin1(b.bestand);
        const QString tabel = QString::fromLatin1(b.tabel);
        bool goed = false;
        try {
            // The order matters: Importeer looks up fields by the names in the file and takes the
            // line counts as checked. Each file is checked just before its own import, not all of
            // them beforehand.
            goed = Controleer(pad, tabel) && Importeer(pad, tabel);
        } catch (const std::exception &e) {
            // A target table that is missing or cannot be opened.
            fout(exceptionMessage(e));
        }
        // The user sees the specific message first and this general one after it; it also follows
        // when the user stopped the import. A new run begins at the first file again, and
        // Controleer then refuses a table that was filled before.
        if (!goed) {
            dlg::messageDlg(Zarn4ConversieFout, dlg::MsgType::Information, dlg::mbOK);
            return false;
        }
    }
    return true;
}

bool Zarn4Conversie::Controleer(const QString &pad, const QString &tabel)
{
    Status(QStringLiteral("Bezig met controleren ") + pad + QStringLiteral("..."));
    // Puts the idle text back on every way out of the method, early returns and exceptions
    // included. Importeer does the same.
    struct Terug {
        Zarn4Conversie *c;
        ~Terug() { c->Status(Zarn4NietActief); }
    } terug{this};

    QStringList regels;
    if (!leesRegels(pad, &regels)) {
        fout(QStringLiteral("Er is een fout opgetreden bij het openen van een ZARN 4 tabel. (") + pad + QStringLiteral(")"));
        return false;
    }
    if (regels.isEmpty()) {
        fout(QStringLiteral("Er kan niets worden gelezen uit een ZARN 4 bestand. (") + pad + QStringLiteral(")"));
        return false;
    }
    const db::TableDef def = m_zarn.tableDef(tabel);
    // The loop goes on after an unknown name, so there is one message for each of them before the
    // file is refused.
    bool namenGoed = true;
    for (const QString &naam : veldNamen(regels.first())) {
        if (!def.field(naam)) {
            fout(QStringLiteral("Een ZARN 4 tabel is corrupt. (") + pad + QStringLiteral(")"));
            namenGoed = false;
        }
    }
    if (!namenGoed)
        return false;
    // The header sets the count: three names mean two "@" on every record line. A blank line with
    // another count ends the check without an error, and lines after it are not looked at;
    // Importeer stops at the same line.
    const int aantal = AantalWaarden(regels.first());
    for (int i = 1; i < regels.size(); ++i) {
        if (AantalWaarden(regels[i]) != aantal) {
            if (!regels[i].trimmed().isEmpty()) {
                fout(QStringLiteral("Een ZARN 4 tabel bevat corrupte record(s). (") + pad + QStringLiteral(")"));
                return false;
            }
            break;
        }
    }
    // The import appends and never merges, so the target must have no records. The table is closed
    // again before the import opens its own.
    db::Table t(&m_zarn, tabel);
    t.open();
    const bool leeg = t.isEmpty();
    t.close();
    if (!leeg) {
        fout(QStringLiteral("Een ZARN 5 tabel is (nog) niet leeg. U heeft waarschijnlijk al gegevens ingevoerd. "
                            "Verwijder deze gegevens voordat u deze conversie uitvoert."));
        return false;
    }
    return true;
}

bool Zarn4Conversie::Importeer(const QString &pad, const QString &tabel)
{
    Status(QStringLiteral("Bezig met converteren ") + pad + QStringLiteral("..."));
    struct Terug {
        Zarn4Conversie *c;
        ~Terug() { c->Status(Zarn4NietActief); }
    } terug{this};

    QStringList regels;
    if (!leesRegels(pad, &regels) || regels.isEmpty())
        return false;
    int positie = 0;
    // Two steps per line, the header included: a header with 4 records gives a maximum of 10,
    // reached by five calls of stap. An import that ends early at a blank line leaves the bar
    // short of it.
    if (voortgangMaximum)
        voortgangMaximum(2 * int(regels.size()));
    auto stap = [&] {
        positie += 2;
        if (voortgang)
            voortgang(positie);
    };

    db::Table t(&m_zarn, tabel);
    t.open();
    // Value k of a line goes to velden[k - 1], so the file's column order counts and the table's
    // own order plays no part. The pointers belong to t and are used only while it is open.
    const QStringList namen = veldNamen(regels.first());
    QList<db::Field *> velden;
    for (const QString &n : namen)
        velden << &t.fieldByName(n);
    stap();
    const int aantal = AantalWaarden(regels.first());

    // Only for these tables does stopping halfway undo the records already posted; for the others
    // there is no rollback here.
    const bool transactie = gecached(tabel);
    if (transactie)
        m_zarn.startTransaction();
    bool gelukt = true;
    try {
        for (int i = 1; i < regels.size(); ++i) {
            const QString &regel = regels[i];
            // The check passed everything up to the first line that does not
            // fit, which can only be a blank one: the import ends there.
            if (AantalWaarden(regel) != aantal)
                break;
            try {
                t.append();
                for (int k = 0; k < velden.size(); ++k) {
                    db::Field *f = velden[k];
                    // ",50" is read as 0,50 by the field itself.
                    const QString w = Zarn4Waarde(regel, k + 1, isNumeriek(f->dataType()));
                    // An empty value is not written at all, so the field keeps what append gave
                    // it.
                    if (!w.isEmpty())
                        f->setAsString(w);
                }
                t.post();
            } catch (const db::DbError &) {
                // Drops the half-filled record, so that the next append starts from a clean one.
                // Errors other than DbError are not offered to the user but go to the outer
                // handler.
                t.cancel();
                const QString vraag = QStringLiteral("Er is op regel ") + QString::number(i + 1) +
                                      QStringLiteral(" in bestand ") + pad +
                                      QStringLiteral(" een verkeerd record gevonden. Dit record kan niet opgenomen "
                                                     "worden in de tabel. Wilt u doorgaan met de conversie?");
                if (dlg::messageDlg(vraag, dlg::MsgType::Warning, dlg::mbYes | dlg::mbNo) != dlg::mrYes) {
                    gelukt = false;
                    break;
                }
            }
            stap();
        }
        // Records the user chose to skip do not prevent the commit; only the answer to stop leads
        // to the rollback.
        if (transactie) {
            if (gelukt)
                m_zarn.commit();
            else
                m_zarn.rollback();
        }
    } catch (...) {
        // The commit itself may have thrown, so the transaction is ended only when it is still
        // open. The exception then travels on to Converteer, which shows it.
        if (transactie && m_zarn.inTransaction())
            m_zarn.rollback();
        t.close();
        throw;
    }
    t.close();
    return gelukt;
}

// ------------------------------------------------------------ the window

TConverterenTabellenForm::TConverterenTabellenForm(QWidget *owner) : Venster(owner, Qt::Dialog)
{
    setWindowTitle(QStringLiteral("Converteren van ZARN 4 tabellen"));
    // The widgets are made without a parent; being placed in this layout, or in one nested in it,
    // makes them children of the window, which deletes them.
    auto *lay = new QVBoxLayout(this);
    auto uitleg = [&](const QString &t) {
        auto *l = new QLabel(t);
        l->setWordWrap(true);
        lay->addWidget(l);
    };
    uitleg(QStringLiteral("Hiermee kunt u de gegevens van een aantal tabellen van ZARN 4 overzetten naar de huidige "
                          "versie van ZARN. De conversie kan alleen correct uitgevoerd worden als alle tabellen leeg zijn."));
    uitleg(QStringLiteral("Als u nu de conversie wilt starten, druk dan op OK, druk op Annuleren om de gegevens "
                          "onveranderd te laten."));
    Kiezer = new TMapKiezer("DriveComboBox1", "DirectoryListBox1");
    lay->addWidget(Kiezer, 1);
    SpeedButton1 = controls::named<QToolButton>("SpeedButton1");
    SpeedButton1->setText(QStringLiteral("Selecteer directory en klik"));
    lay->addWidget(SpeedButton1);
    auto *rij = new QGridLayout;
    rij->addWidget(new QLabel(QStringLiteral("Zarn4-data directory:")), 0, 0);
    // No drive C: here: the older program's data is looked for in the home folder.
    Directory = controls::named<QLineEdit>("Directory", QDir::homePath() + QStringLiteral("/Zarn/Data/"));
    rij->addWidget(Directory, 0, 1);
    lay->addLayout(rij);
    StatusLabel = controls::named<QLabel>("StatusLabel", QStringLiteral("(niet actief)"));
    StatusLabel->setAlignment(Qt::AlignCenter);
    StatusLabel->setEnabled(false);
    lay->addWidget(StatusLabel);
    ConversieProgressBar = controls::named<QProgressBar>("ConversieProgressBar");
    ConversieProgressBar->setEnabled(false);
    ConversieProgressBar->setValue(0);
    lay->addWidget(ConversieProgressBar);
    auto *knoppen = new QHBoxLayout;
    OKBitBtn = controls::named<QPushButton>("OKBitBtn", QStringLiteral("OK"));
    CancelBitBtn = controls::named<QPushButton>("CancelBitBtn", QStringLiteral("Annuleren"));
    knoppen->addStretch();
    knoppen->addWidget(OKBitBtn);
    knoppen->addWidget(CancelBitBtn);
    lay->addLayout(knoppen);
    connect(OKBitBtn, &QPushButton::clicked, this, &TConverterenTabellenForm::OKBitBtnClick);
    connect(CancelBitBtn, &QPushButton::clicked, this, &TConverterenTabellenForm::CancelBitBtnClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TConverterenTabellenForm::SpeedButton1Click);
    connect(Directory, &QLineEdit::editingFinished, this, &TConverterenTabellenForm::DirectoryExit);
    Directory->setFocus();
    resize(460, 480);
}

void TConverterenTabellenForm::DirectoryExit()
{
    // Setting the text from code does not emit editingFinished, so this does not call itself
    // again. An empty field is left empty.
    const QString t = Directory->text();
    if (!t.isEmpty() && !t.endsWith(QLatin1Char('/')))
        Directory->setText(t + QLatin1Char('/'));
}

void TConverterenTabellenForm::SpeedButton1Click()
{
    QString m = Kiezer->directory();
    if (!m.endsWith(QLatin1Char('/')))
        m += QLatin1Char('/');
    Directory->setText(m);
}

void TConverterenTabellenForm::OKBitBtnClick()
{
    StatusLabel->setEnabled(true);
    ConversieProgressBar->setEnabled(true);
    // Without a data module there is no database to fill and the window just closes.
    if (HoofdDataModule) {
        Zarn4Conversie c(*HoofdDataModule->ZarnDatabase);
        c.status = [this](const QString &s) {
            // The conversion runs inside this click and keeps the event loop waiting, so the label
            // has to be painted at once to show the new text.
            StatusLabel->setText(s);
            StatusLabel->repaint();
        };
        // Runs once per imported file, so the bar starts again from 0 for each.
        c.voortgangMaximum = [this](int m) {
            ConversieProgressBar->setMaximum(m);
            ConversieProgressBar->setValue(0);
        };
        c.voortgang = [this](int p) { ConversieProgressBar->setValue(p); };
        DirectoryExit();
        // The result is not needed: Converteer has shown its messages itself, and the window
        // closes either way.
        c.Converteer(Directory->text());
    }
    close();
}

void TConverterenTabellenForm::CancelBitBtnClick()
{
    // The message holds because only OK starts a conversion, and that handler closes the window
    // when it is done.
    dlg::messageDlg(Zarn4NietGewijzigd, dlg::MsgType::Information, dlg::mbOK);
    close();
}
