#pragma once
// The program's one data module: the session, the company database, the
// company-list database and the tables, queries and data sources that the
// windows of every subsystem share. A window binds its controls to these
// data sources and works on these tables instead of owning its own.
//
// Every component carries its name as object name, so it is also found with
// HoofdDataModule->findChild<db::Table *>("ArtikelTabel").
//
// A window does not open or close these tables itself: it takes a use of
// each one it works on (NeemInGebruik) and gives it back when it closes, so
// the table stays open while any other window still uses it.

#include "core/start/tabelgebruik.h"
#include "platform/db/datasource.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"

#include <QObject>
#include <QString>

#include <memory>

class THoofddatamodule : public QObject {
    Q_OBJECT
public:
    // Creates every component; the session is active and ZarnDatabase
    // connected afterwards (it throws when that fails). No table is opened.
    // Without an alias configuration the session reads the program's own.
    explicit THoofddatamodule(std::unique_ptr<db::AliasConfig> aliases = {}, QObject *parent = nullptr);
    ~THoofddatamodule() override;

    // Points ZarnDatabase at a company's folder: closes it (and with it every
    // open table of it), replaces its first parameter line by "PATH=" +
    // folder and connects again. Tables opened afterwards read that folder.
    // A folder that does not exist leaves the database closed; the tables
    // then fail when they are opened.
    void ZetZarnDatabaseMap(const QString &map);
    // What the main window does when it closes: the company table, every
    // connected database and the session are closed.
    void SluitAlles();

    // A use of a shared table (see tabelgebruik.h): opened when closed,
    // closed again when the last use that opened it is given back.
    tabelgebruik::Gebruik NeemInGebruik(db::Dataset *tabel) { return m_gebruik.Neem(tabel); }
    // The uses of a table not given back.
    int Gebruikers(const db::Dataset *tabel) const { return m_gebruik.Gebruikers(tabel); }
    // A closed cursor of its own over the file of a shared table, in the
    // same order: for reading it through without moving the record, filter
    // or range a window shows.
    std::unique_ptr<db::Table> EigenCursor(const db::Table &gedeeld) const;

    // The path of an alias as the session's configuration holds it.
    QString AliasPad(const QString &alias) const;

    // The engine keeps no error context to clear; kept for the windows that
    // call it after a failed save.
    void ErrorHandlerDatabase();
    // The short form of a path (the common routine of the same name).
    QString KortePadNaam(const QString &pad) const;

    db::Session *ZarnSession = nullptr;
    db::Database *ZarnDatabase = nullptr;
    db::Database *ZarnBedrijfDatabase = nullptr;

    db::Table *BedrijfsKonstantenTabel = nullptr;
    db::Table *ArtikelTabel = nullptr;
    db::Table *ProduktieGroepenTabel = nullptr;
    db::Table *ArtikelGroepenTabel = nullptr;
    db::Table *GrondstoffenTabel = nullptr;
    db::Table *ReceptenTabel = nullptr;
    db::Table *ReceptenIngredientenTabel = nullptr;
    db::Query *ReceptZoekenQuery = nullptr;
    db::Query *AfdrukkenArtikelQuery = nullptr;
    db::Table *RoutesTabel = nullptr;
    db::Table *DebiteurenTabel = nullptr;
    db::Table *DebiteurenKortingPerArtikelTabel = nullptr;
    db::Query *DebiteurenKortingPerArtikelZoekenQuery = nullptr;
    db::Table *DebiteurenKortingPerArtikelgroepTabel = nullptr;
    db::Table *StandaardBestellingenTabel = nullptr;
    db::Table *GroothandelTabel = nullptr;
    db::Table *OrderHoofdgegevensTabel = nullptr;
    db::Table *OrderRegelgegevensTabel = nullptr;
    db::Table *SorteringenTabel = nullptr;
    db::Table *SorteringenIngredientenTabel = nullptr;
    db::Table *DrogeStofBerekeningTabel = nullptr;
    db::Table *TitulatuurEnAanhefTabel = nullptr;
    db::Query *VerdeellijstQuery = nullptr;
    db::Query *OverzichtBestellingenQuery = nullptr;
    db::Query *PrijslijstPerDebiteurQuery = nullptr;
    db::Query *OverzichtKortingenPerKlantPerArtikelQuery = nullptr;
    db::Query *OverzichtKortingenPerKlantPerArtikelgroepQuery = nullptr;
    db::Table *InkoopGrondstoffenTabel = nullptr;
    db::Table *AssortimentTabel = nullptr;
    db::Table *FaktuurRegisterTabel = nullptr;
    db::Table *VerzamelFaktuurPerDebiteurPerOrderTable = nullptr;
    db::Table *VerzamelFaktuurPerDebiteurPerArtikelTable = nullptr;
    db::Table *WeekFaktuurTabel = nullptr;
    db::Table *OmzetStatistiekenTable = nullptr;
    db::Table *OverzichtDebiteurenKortingPerArtikelStandaardprijsTabel = nullptr;
    db::Table *ReceptenProduktiegroepTable = nullptr;
    db::Table *ReceptenIngredientenProduktiegroepTable = nullptr;
    db::Table *DrogeStofTable = nullptr;
    db::Table *PrijsNiveauTable = nullptr;
    db::Table *ActiePrijsTable = nullptr;
    db::Table *VerzamelFaktuurtekstregelsPerDebiteurPerOrderTable = nullptr;
    db::Table *SysteemTable = nullptr;
    db::Table *KlokKlantenTabel = nullptr;

    db::DataSource *BedrijfsKonstantenDS = nullptr;
    db::DataSource *ArtikelDS = nullptr;
    db::DataSource *ProduktieGroepenDS = nullptr;
    db::DataSource *ArtikelGroepenDS = nullptr;
    db::DataSource *GrondstoffenDS = nullptr;
    db::DataSource *SorteringenDS = nullptr;
    db::DataSource *SorteringenIngredientenDS = nullptr;
    db::DataSource *ReceptenDS = nullptr;
    db::DataSource *ReceptenIngredientenDS = nullptr;
    db::DataSource *ReceptZoekenQueryDS = nullptr;
    db::DataSource *AfdrukkenArtikelDS = nullptr;
    db::DataSource *RoutesTabelDS = nullptr;
    db::DataSource *DebiteurenDS = nullptr;
    db::DataSource *DebiteurenKortingPerArtikelDS = nullptr;
    db::DataSource *DebiteurenKortingPerArtikelZoekenQueryDS = nullptr;
    db::DataSource *DebiteurenKortingPerArtikelgroepDS = nullptr;
    db::DataSource *StandaardBestellingenDS = nullptr;
    db::DataSource *GroothandelDS = nullptr;
    db::DataSource *OrderHoofdgegevensDS = nullptr;
    db::DataSource *OrderRegelgegevensDS = nullptr;
    db::DataSource *DrogeStofBerekeningDS = nullptr;
    db::DataSource *TitulatuurEnAanhefDS = nullptr;
    db::DataSource *InkoopGrondstoffenDS = nullptr;
    db::DataSource *AssortimentDS = nullptr;
    db::DataSource *FaktuurRegisterDS = nullptr;
    db::DataSource *VerzamelFaktuurPerDebiteurPerOrderDS = nullptr;
    db::DataSource *VerzamelFaktuurPerDebiteurPerArtikelDS = nullptr;
    db::DataSource *WeekFaktuurDS = nullptr;
    db::DataSource *OverzichtKortingenPerKlantPerArtikelQueryDs = nullptr;
    db::DataSource *OverzichtDebiteurenKortingPerArtikelStandaardprijsTabelDs = nullptr;
    db::DataSource *ReceptenProduktiegroepDataSource = nullptr;
    db::DataSource *ReceptenIngredientenProduktiegroepDataSource = nullptr;
    db::DataSource *PrijslijstPerDebiteurQueryDS = nullptr;
    db::DataSource *KlokKlantenDS = nullptr;

private:
    void createComponents();
    void destroyComponents();

    tabelgebruik::Teller m_gebruik;
};

// The data module, from start-up until the main window closes; null before
// and after.
extern THoofddatamodule *HoofdDataModule;

// What closing the main window does: SluitAlles, then the module is freed
// and HoofdDataModule is null again. Nothing happens when there is none.
void VrijgevenHoofdDataModule();

// A use of a shared table through the data module's count; with no data
// module (a window over a table of its own in a test) through a count of
// the program's.
tabelgebruik::Gebruik NeemInGebruik(db::Dataset *tabel);
