/*
 * Maintains the sub groups, whose main group can be typed or picked from a list. Typing runs
 * through hoofdgroepGetypt, which puts the code into the record in capitals, and the calculated
 * field then looks up the description that goes with it. The list of codes is read again each time
 * the box gets the focus, and Controleer holds back a save until the rules for code and main group
 * are met. Lookup, list and check share m_hoofdgroepen, which stays open until the window closes.
 */
#include "catalogue/groepen/subgroepen.h"

#include "catalogue/groepen/subgroepzoeken.h"
#include "catalogue/stamregels.h"
#include "catalogue/zoekkeuze.h"
#include "core/start/hoofddatamodule.h"
#include "platform/dialogs/dialogs.h"
#include "platform/db/table.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

TOnderhoudArtikelgroepenForm::TOnderhoudArtikelgroepenForm(QWidget *owner) : Venster(owner)
{
    setWindowTitle(QStringLiteral("Onderhoud subgroepen"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ZoekenBitBtn->setText(QStringLiteral("Zoeken"));

    // A separate table, so that walking through the codes does not move the main group table of
    // the data module. It is opened before BouwVenster, whose calculated field looks up in it.
    m_hoofdgroepen = std::make_unique<db::Table>(HoofdDataModule->ZarnDatabase, QStringLiteral("prdgpn.DB"));
    m_hoofdgroepen->setIndexFieldNames(QStringLiteral("Kode"));
    m_hoofdgroepen->open();

    OnderhoudOpties o;
    o.sleutelNegeertHoofdletters = true;
    o.vraagVoorToevoegen = false;
    o.zoekenKnop = true;
    o.zoekVeldUitBijWijzigen = true;
    o.verwijderVraag = QStringLiteral("Wilt U deze omzetgroep verwijderen ?");
    o.dubbeleSleutelMelding = QStringLiteral("Een omzetgroep met de opgegeven kode bestaat reeds.");
    // Any other failure shows the database's own message.
    o.opslaanFoutMelding.clear();
    o.navigatorNaam = QStringLiteral("ArtikelGroepenDBNavigator");
    ZetOnderhoud(HoofdDataModule->ArtikelGroepenTabel, QStringLiteral("Kode"), o);
    // Plain pointers for the lambda below, which keeps them after the constructor has ended. The
    // table behind m_hoofdgroepen must therefore not be replaced while the window is in use.
    db::Table *groepen = HoofdDataModule->ArtikelGroepenTabel;
    db::Table *hoofdgroepen = m_hoofdgroepen.get();
    BouwVenster(HoofdDataModule->ArtikelGroepenDS, {
        onderhoud::Sleutel(QStringLiteral("Kode")).MetLengte(6).Hoofdletters(),
        onderhoud::Paneel("ArtikelGroepenGegevensPanel"),
        onderhoud::Keuzelijst(QStringLiteral("Hoofdgroep"), "ArtikelGroepenProduktieGroepDBComboBox",
                              QStringLiteral("ProduktieGroepKode"), {}),
        onderhoud::Edit(QStringLiteral("Omschrijving"), "ArtikelGroepenOmschrijvingDBEdit",
                        QStringLiteral("Omschrijving")).MetLengte(30),
        onderhoud::Berekend({}, "PGOmsDBEdit", [groepen, hoofdgroepen] {
            // Without a code there is nothing to look up, and the description stays empty.
            const QString kode = groepen->fieldByName(QStringLiteral("ProduktieGroepKode")).asString();
            return kode.isEmpty() ? QString()
                                  : hoofdgroepen->lookup(QStringLiteral("Kode"), kode, QStringLiteral("Omschrijving"))
                                        .toString();
        }),
        onderhoud::Einde(),
    });
    ArtikelGroepenProduktieGroepDBComboBox = Veld<QComboBox>("ArtikelGroepenProduktieGroepDBComboBox");
    // Comes first, since a combo box has a line edit and takes a completer only when it is
    // editable. NoInsert keeps a typed code from being added to the list on Enter.
    ArtikelGroepenProduktieGroepDBComboBox->setEditable(true);
    ArtikelGroepenProduktieGroepDBComboBox->setInsertPolicy(QComboBox::NoInsert);
    ArtikelGroepenProduktieGroepDBComboBox->setCompleter(nullptr);
    ArtikelGroepenProduktieGroepDBComboBox->lineEdit()->setMaxLength(6);
    // Made as a fixed list, it showed the current code only as an item.
    ArtikelGroepenProduktieGroepDBComboBox->setEditText(
        HoofdDataModule->ArtikelGroepenTabel->fieldByName(QStringLiteral("ProduktieGroepKode")).asString());
    // Connected after the first text is set, so that filling the box does not count as typing.
    connect(ArtikelGroepenProduktieGroepDBComboBox, &QComboBox::editTextChanged, this,
            &TOnderhoudArtikelgroepenForm::hoofdgroepGetypt);
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, [this] { ZoekEdit->selectAll(); });
    adjustSize();
    centreOnScreen();
}

// Defined here because the header only declares db::Table, while the unique_ptr needs the full
// type to delete it.
TOnderhoudArtikelgroepenForm::~TOnderhoudArtikelgroepenForm() = default;

// The codes of all main groups in key order, read when the list is entered.
void TOnderhoudArtikelgroepenForm::vulHoofdgroepen()
{
    QComboBox *lijst = ArtikelGroepenProduktieGroepDBComboBox;
    // Clearing and filling the list changes the edit text as well. Without the block,
    // hoofdgroepGetypt could write an empty code or the first code of the list into the record.
    const QSignalBlocker stil(lijst);
    const QString tekst = lijst->currentText();
    lijst->clear();
    m_hoofdgroepen->refresh();
    for (m_hoofdgroepen->first(); !m_hoofdgroepen->eof(); m_hoofdgroepen->next())
        lijst->addItem(m_hoofdgroepen->fieldByName(QStringLiteral("Kode")).asString());
    lijst->setEditText(tekst);
}

// Every change goes into the record at once, in capitals, so that the main
// group's description follows.
void TOnderhoudArtikelgroepenForm::hoofdgroepGetypt(const QString &tekst)
{
    // Outside a change or addition the text follows the record and must not be written back to it.
    if (!InModus())
        return;
    QComboBox *lijst = ArtikelGroepenProduktieGroepDBComboBox;
    const QString kode = tekst.toUpper();
    db::Field &f = Tabel()->fieldByName(QStringLiteral("ProduktieGroepKode"));
    // Typing "ab1" stores "AB1". The field is written only when the code differs, so a text that
    // matches the record leaves it untouched.
    if (f.asString() != kode) {
        if (kode.isEmpty())
            f.clear();
        else
            f.setAsString(kode);
    }
    // The capitals are put back with the signals blocked, otherwise this text change would call
    // the method again.
    if (lijst->currentText() != kode) {
        const QSignalBlocker stil(lijst);
        lijst->setEditText(kode);
    }
    // Leaves the caret behind the last character with nothing selected, ready for the next key.
    lijst->lineEdit()->end(false);
}

bool TOnderhoudArtikelgroepenForm::eventFilter(QObject *watched, QEvent *event)
{
    // The list is filled before the base handles the event, and the event itself is still passed
    // on.
    if (watched == ArtikelGroepenProduktieGroepDBComboBox && event->type() == QEvent::FocusIn)
        vulHoofdgroepen();
    return TOnderhoudForm::eventFilter(watched, event);
}

bool TOnderhoudArtikelgroepenForm::Controleer()
{
    const QString hoofdgroep = ArtikelGroepenProduktieGroepDBComboBox->currentText().trimmed();
    // The rules take the code, the trimmed main group and the table to look it up in, and report
    // one fault at a time.
    const stamregels::Fout fout = stamregels::ControleerSubgroep(ZoekEdit->text(), hoofdgroep, *m_hoofdgroepen);
    if (fout == stamregels::Fout::Geen)
        return true;
    Informatie(stamregels::Melding(fout));
    // Only a missing code sends the user to the code box; the other faults concern the main group.
    // The cast gives both branches a common pointer type.
    GaNaar(fout == stamregels::Fout::GeenKode ? static_cast<QWidget *>(ZoekEdit) : ArtikelGroepenProduktieGroepDBComboBox);
    return false;
}

void TOnderhoudArtikelgroepenForm::NaOpslaan(bool) { Tabel()->refresh(); }

void TOnderhoudArtikelgroepenForm::NaOpslaanFout()
{
    // While the code box is disabled it cannot take the focus, so the focus stays where it is.
    if (ZoekEdit->isEnabled())
        GaNaar(ZoekEdit);
}

QWidget *TOnderhoudArtikelgroepenForm::EersteVeld()
{
    // A new group goes on with its main group, a changed one with its description.
    if (InvoegModus)
        return ArtikelGroepenProduktieGroepDBComboBox;
    return Veld("ArtikelGroepenOmschrijvingDBEdit");
}

void TOnderhoudArtikelgroepenForm::Zoeken() { zoekkeuze::Toon<TZoekenArtikelGroepForm>(nullptr); }

bool TOnderhoudArtikelgroepenForm::formKeyDown(QKeyEvent *event)
{
    // With nothing being edited, Escape selects the code for retyping and goes no further.
    if (!InModus() && event->key() == Qt::Key_Escape) {
        ZoekEdit->selectAll();
        return true;
    }
    return TOnderhoudForm::formKeyDown(event);
}

void TOnderhoudArtikelgroepenForm::formClose()
{
    // The base closes first; the table behind the calculated description goes last.
    TOnderhoudForm::formClose();
    m_hoofdgroepen->close();
}
