/*
 * Builds one set of shared database components and manages its life: a session, two databases on
 * it, then datasets, data sources and master-detail links, in that order because each step needs
 * the pointers of the one before. Opening data is left to the users of the tables; here only the
 * session and ZarnDatabase are connected. Choosing a company redirects ZarnDatabase by its PATH
 * parameter, so the tables on it move along without being rebuilt. Teardown runs the other way,
 * from datasets back to the session, both when the module ends and when its construction fails
 * halfway.
 */
#include "core/start/hoofddatamodule.h"

#include "core/algemeen/routines.h"
#include "core/bedrijven/bedrijfsgebruik.h"
#include "core/bedrijven/huidigbedrijf.h"
#include "core/start/mapnamen.h"
#include "platform/controls/form.h"
#include "platform/db/errors.h"
#include "platform/db/registrylocks.h"

#include <QFileInfo>

// The constructor does not fill this pointer, so code that runs while the module is being built
// cannot reach it through here.
THoofddatamodule *HoofdDataModule = nullptr;

namespace {

// Flags of a dataset: C cached updates, X exclusive, F filters without
// regard to case.
void applyFlags(db::Dataset *ds, const char *flags)
{
    // Letters combine: "CX" first turns on cached updates and then exclusive use, while the
    // default "" leaves the dataset as it was made.
    for (const char *f = flags; *f; ++f) {
        switch (*f) {
        case 'C':
            ds->setCachedUpdates(true);
            break;
        case 'X':
            // Exclusive use exists for tables only; the cast gives null for a query, and the X
            // then has no effect.
            if (auto t = qobject_cast<db::Table *>(ds))
                t->setExclusive(true);
            break;
        case 'F':
            // Added to the options already set, so that another filter option is not lost.
            ds->setFilterOptions(ds->filterOptions() | db::FilterCaseInsensitive);
            break;
        default:
            break;
        }
    }
}

} // namespace

THoofddatamodule::THoofddatamodule(std::unique_ptr<db::AliasConfig> aliases, QObject *parent)
    : QObject(parent)
{
    // Set by hand because the module itself is not made through controls::named, which names the
    // components.
    setObjectName(QStringLiteral("HoofdDataModule"));
    // A constructor that throws gets no destructor call. QObject would still delete the children,
    // but without regard to which of them depend on each other, so the orderly teardown has to be
    // called from here.
    try {
        // The alias configuration moves into the session; from here on it is read through
        // ZarnSession->aliases(), as AliasPad does.
        ZarnSession = controls::named<db::Session>("ZarnSession", std::move(aliases), this);
        ZarnSession->setSessionName(QStringLiteral("ZarnSession"));
        ZarnSession->open();
        // Record locks and exclusive opens shared with the other PCs.
        ZarnSession->setLockManager(&db::RegistryLockManager::instance());

        ZarnDatabase = controls::named<db::Database>("ZarnDatabase", ZarnSession, QStringLiteral("ZarnDatabase"),
                                                     QStringLiteral("ZarnDatabase"), this);
        ZarnBedrijfDatabase = controls::named<db::Database>("ZarnBedrijfDatabase", ZarnSession,
                                                            QStringLiteral("ZarnBedrijven"),
                                                            QStringLiteral("ZarnBedrijven"), this);

        // The components are made while both databases are still closed: they only need the
        // database pointers, and no table is opened here.
        createComponents();

        // Until a company is chosen the company database stands on the
        // alias's own folder, the template; nothing opens a table of it before.
        // On a server that is the template's schema.
        if (const QString zarn = AliasPad(QStringLiteral("ZarnDatabase")); db::isServerLocation(zarn))
            ZarnDatabase->setPath(core::templatePlace(zarn));
        // Comes after setPath, so that on a server the first connection is already made to the
        // template. For a folder location the alias is used as it stands. ZarnBedrijfDatabase is
        // not opened here.
        ZarnDatabase->open();
    } catch (...) {
        // Also right for a half-built module: a database or session not reached yet is still null,
        // and deleting null does nothing. The bare throw passes on the original exception, so a
        // db::DbError keeps its type and kind for the error text.
        destroyComponents();
        throw;
    }
}

// Runs before the QObject base destructor, which would otherwise delete the children itself and
// could take the session before the tables that use it.
THoofddatamodule::~THoofddatamodule() { destroyComponents(); }

// Only the session and database pointers are set to null again. The table, query and data source
// members keep their old addresses, so nothing may use them after this.
void THoofddatamodule::destroyComponents()
{
    // Datasets and data sources go before the databases they use, and the
    // databases before their session.
    const QObjectList kids = children();
    // Goes through a copy of the list, because each deleted child removes itself from children()
    // during the loop.
    for (QObject *c : kids)
        if (c != ZarnSession && c != ZarnDatabase && c != ZarnBedrijfDatabase)
            delete c;
    delete ZarnDatabase;
    ZarnDatabase = nullptr;
    delete ZarnBedrijfDatabase;
    ZarnBedrijfDatabase = nullptr;
    delete ZarnSession;
    ZarnSession = nullptr;
}

// The order of the three blocks matters: source and detail receive the current value of a pointer,
// so a data source made before its table, or a link made before its data source, would be given
// null.
void THoofddatamodule::createComponents()
{
    db::Database *zarn = ZarnDatabase;
    db::Database *bedrijven = ZarnBedrijfDatabase;

    // Takes the member by reference, so the new table lands in the class's own field. With a null
    // database the caller must name one afterwards; an empty index leaves the order unset.
    auto table = [this](db::Table *&member, const char *name, const char *file, db::Database *database,
                        const char *index, const char *flags = "") {
        member = controls::named<db::Table>(name, this);
        member->setSession(ZarnSession);
        if (database)
            member->setDatabase(database);
        member->setTableName(QString::fromLatin1(file));
        if (*index)
            member->setIndexFieldNames(QString::fromLatin1(index));
        applyFlags(member, flags);
    };
    // Queries all run on ZarnDatabase. One made with an empty text has to be given its SQL before
    // it can be opened.
    auto query = [this](db::Query *&member, const char *name, const QString &sql, const char *flags = "") {
        member = controls::named<db::Query>(name, this);
        member->setSession(ZarnSession);
        member->setDatabase(ZarnDatabase);
        if (!sql.isEmpty())
            member->setSql(sql);
        applyFlags(member, flags);
    };

    // The only table on ZarnBedrijfDatabase, so it keeps its place when ZetZarnDatabaseMap moves
    // the others to another company.
    table(BedrijfsKonstantenTabel, "BedrijfsKonstantenTabel", "bdrksn.DB", bedrijven, "Nummer");
    table(ArtikelTabel, "ArtikelTabel", "art.DB", zarn, "Kode");
    table(ProduktieGroepenTabel, "ProduktieGroepenTabel", "prdgpn.DB", zarn, "");
    table(ArtikelGroepenTabel, "ArtikelGroepenTabel", "artgpn.db", zarn, "Kode");
    table(GrondstoffenTabel, "GrondstoffenTabel", "gsn.DB", zarn, "");
    table(ReceptenTabel, "ReceptenTabel", "rec.db", zarn, "ArtikelKode");
    table(ReceptenIngredientenTabel, "ReceptenIngredientenTabel", "recign.DB", zarn, "ArtikelKode", "CX");
    query(ReceptZoekenQuery, "ReceptZoekenQuery", QString(), "F");
    query(AfdrukkenArtikelQuery, "AfdrukkenArtikelQuery", QStringLiteral("SELECT * FROM art"));
    table(RoutesTabel, "RoutesTabel", "rts.db", zarn, "");
    table(DebiteurenTabel, "DebiteurenTabel", "debavl.DB", zarn, "DebiteurNummer", "F");
    table(DebiteurenKortingPerArtikelTabel, "DebiteurenKortingPerArtikelTabel", "debkrtar.db", zarn,
          "DebiteurNummer;ArtikelKode");
    query(DebiteurenKortingPerArtikelZoekenQuery, "DebiteurenKortingPerArtikelZoekenQuery", QString());
    table(DebiteurenKortingPerArtikelgroepTabel, "DebiteurenKortingPerArtikelgroepTabel", "debkrtag.db", zarn,
          "DebiteurNummer;ArtikelgroepKode", "F");
    table(StandaardBestellingenTabel, "StandaardBestellingenTabel", "stdbst.db", zarn, "DebiteurNummer;ArtikelKode");
    table(GroothandelTabel, "GroothandelTabel", "grh.db", zarn, "");
    table(OrderHoofdgegevensTabel, "OrderHoofdgegevensTabel", "ordhg.DB", zarn, "OrderNummer", "CF");
    table(OrderRegelgegevensTabel, "OrderRegelgegevensTabel", "ordrg.DB", zarn, "OrderNummer;RegelNummer;ArtikelKode",
          "CF");
    table(SorteringenTabel, "SorteringenTabel", "str.db", zarn, "Kode");
    table(SorteringenIngredientenTabel, "SorteringenIngredientenTabel", "strign.DB", zarn, "SorteringKode;VolgNr", "C");
    table(DrogeStofBerekeningTabel, "DrogeStofBerekeningTabel", "drgstf.db", zarn, "", "X");
    table(TitulatuurEnAanhefTabel, "TitulatuurEnAanhefTabel", "titaan.db", zarn, "");
    query(VerdeellijstQuery, "VerdeellijstQuery",
          QStringLiteral("SELECT * FROM ordrg, ordhg WHERE ordrg.OrderNummer = ordhg.OrderNummer "
                         "ORDER BY ordrg.ArtikelKode"));
    query(OverzichtBestellingenQuery, "OverzichtBestellingenQuery",
          QStringLiteral("SELECT * FROM ordhg, ordrg WHERE ordhg.OrderNummer = ordrg.OrderNummer "
                         "ORDER BY ordhg.OrderNummer"));
    // There is no join condition between debavl and art: each customer in the number range is
    // paired with each article in the group range, so 3 customers and 50 articles give 150 rows.
    // All four parameters need a value before opening. Both bounds of a range are included, and
    // upper() makes the group range ignore case.
    query(PrijslijstPerDebiteurQuery, "PrijslijstPerDebiteurQuery",
          QStringLiteral("SELECT debavl.DebiteurNummer, debavl.DebiteurNaam, debavl.KortingKeuze,debavl.PrijsNiveau,"
                         "art.Kode,art.Omschrijving,art.Verkoopprijs,art.Artikelgroepkode,art.BTW FROM debavl,art\n"
                         "WHERE debavl.DebiteurNummer BETWEEN :dVanDebiteurNummer AND :dTotEnMetDebiteurNummer AND "
                         "upper(art.Artikelgroepkode) BETWEEN upper(:dVanArtikelgroep) AND "
                         "upper(:dTotEnMetArtikelgroep)"));
    // Inner joins: a discount whose customer or article no longer exists does not appear in the
    // result.
    query(OverzichtKortingenPerKlantPerArtikelQuery, "OverzichtKortingenPerKlantPerArtikelQuery",
          QStringLiteral("SELECT debkrtar.*, debavl.DebiteurNaam, art.Omschrijving FROM debkrtar, debavl, art "
                         "WHERE debkrtar.DebiteurNummer = debavl.DebiteurNummer AND debkrtar.ArtikelKode = art.Kode "
                         "ORDER BY debkrtar.DebiteurNummer, debkrtar.ArtikelKode"));
    query(OverzichtKortingenPerKlantPerArtikelgroepQuery, "OverzichtKortingenPerKlantPerArtikelgroepQuery",
          QStringLiteral("SELECT debkrtag.*, debavl.DebiteurNaam, artgpn.Omschrijving FROM debkrtag, debavl, artgpn "
                         "WHERE debkrtag.DebiteurNummer = debavl.DebiteurNummer AND "
                         "debkrtag.ArtikelgroepKode = artgpn.Kode "
                         "ORDER BY debkrtag.DebiteurNummer, debkrtag.ArtikelgroepKode"));
    table(InkoopGrondstoffenTabel, "InkoopGrondstoffenTabel", "inkgsn.db", zarn, "");
    // Ordered by a named index instead of a field list, which is why EigenCursor looks at the
    // index name first.
    InkoopGrondstoffenTabel->setIndexName(QStringLiteral("OpGroothandel"));
    table(AssortimentTabel, "AssortimentTabel", "ass.db", zarn, "");
    // Exclusive, like the other invoice tables below: opening it fails while someone else has it
    // open, so its users must be ready for that error.
    table(FaktuurRegisterTabel, "FaktuurRegisterTabel", "ftrrgr.DB", zarn, "FaktuurNummer", "X");
    table(VerzamelFaktuurPerDebiteurPerOrderTable, "VerzamelFaktuurPerDebiteurPerOrderTable", "fkrvrzpo.DB", zarn,
          "FaktuurNummer;OrderNummer;RegelNummer;ArtikelKode", "X");
    table(VerzamelFaktuurPerDebiteurPerArtikelTable, "VerzamelFaktuurPerDebiteurPerArtikelTable", "fkrvrzpa.DB", zarn,
          "FaktuurNummer;ArtikelKode;Prijs", "X");
    table(WeekFaktuurTabel, "WeekFaktuurTabel", "fkrwk.db", zarn, "FaktuurNummer;ArtikelKode;Prijs", "X");
    table(OmzetStatistiekenTable, "OmzetStatistiekenTable", "omzstat.db", zarn, "DebiteurNummer;ArtikelgroepKode;Datum",
          "X");
    // A second cursor on art.DB beside ArtikelTabel. It follows the discount overview as a detail,
    // which would otherwise move the record that the article windows show.
    table(OverzichtDebiteurenKortingPerArtikelStandaardprijsTabel,
          "OverzichtDebiteurenKortingPerArtikelStandaardprijsTabel", "art.DB", zarn, "Kode", "F");
    table(ReceptenProduktiegroepTable, "ReceptenProduktiegroepTable", "recp.DB", zarn, "ProduktiegroepKode");
    table(ReceptenIngredientenProduktiegroepTable, "ReceptenIngredientenProduktiegroepTable", "recpign.db", zarn,
          "ProduktiegroepKode;VolgNr");
    // Named in its own spelling: database names match without regard to case.
    table(DrogeStofTable, "DrogeStofTable", "Bklgrdst.db", nullptr, "", "X");
    // The name leads to ZarnDatabase, so this table also goes along to another company.
    DrogeStofTable->setDatabaseName(QStringLiteral("Zarndatabase"));
    table(PrijsNiveauTable, "PrijsNiveauTable", "artprsnv.db", zarn, "ArtikelKode;PrijsNiveau");
    table(ActiePrijsTable, "ActiePrijsTable", "artprsac.db", zarn, "ArtikelKode");
    // A second cursor on ordrg.DB: OrderRegelgegevensTabel follows the order header, this one
    // follows the lines of the collective invoice.
    table(VerzamelFaktuurtekstregelsPerDebiteurPerOrderTable, "VerzamelFaktuurtekstregelsPerDebiteurPerOrderTable",
          "ordrg.DB", zarn, "OrderNummer;RegelNummer;ArtikelKode", "F");
    // The sibling program's database, reached through its alias alone.
    table(SysteemTable, "SysteemTable", "Systeem.db", nullptr, "", "X");
    // Stands outside ZarnDatabase, so choosing another company does not move it.
    SysteemTable->setDatabaseName(QStringLiteral("QelReken"));
    table(KlokKlantenTabel, "KlokKlantenTabel", "Commis.db", zarn, "");

    // With autoEdit on, typing in a bound control is enough to put the dataset into edit mode.
    auto source = [this](db::DataSource *&member, const char *name, db::Dataset *ds, bool autoEdit = true) {
        member = controls::named<db::DataSource>(name, ds, this);
        member->setAutoEdit(autoEdit);
    };
    // These do not start editing by themselves: the window puts the table
    // into edit or insert mode first.
    const bool handmatig = false;
    // handmatig is passed as autoEdit, so it is its value false that makes these sources wait for
    // the window.
    source(BedrijfsKonstantenDS, "BedrijfsKonstantenDS", BedrijfsKonstantenTabel, handmatig);
    source(ArtikelDS, "ArtikelDS", ArtikelTabel, handmatig);
    source(ProduktieGroepenDS, "ProduktieGroepenDS", ProduktieGroepenTabel, handmatig);
    source(ArtikelGroepenDS, "ArtikelGroepenDS", ArtikelGroepenTabel, handmatig);
    source(GrondstoffenDS, "GrondstoffenDS", GrondstoffenTabel);
    source(SorteringenDS, "SorteringenDS", SorteringenTabel);
    source(SorteringenIngredientenDS, "SorteringenIngredientenDS", SorteringenIngredientenTabel);
    source(ReceptenDS, "ReceptenDS", ReceptenTabel);
    source(ReceptenIngredientenDS, "ReceptenIngredientenDS", ReceptenIngredientenTabel);
    source(ReceptZoekenQueryDS, "ReceptZoekenQueryDS", ReceptZoekenQuery);
    source(AfdrukkenArtikelDS, "AfdrukkenArtikelDS", AfdrukkenArtikelQuery);
    source(RoutesTabelDS, "RoutesTabelDS", RoutesTabel);
    source(DebiteurenDS, "DebiteurenDS", DebiteurenTabel);
    source(DebiteurenKortingPerArtikelDS, "DebiteurenKortingPerArtikelDS", DebiteurenKortingPerArtikelTabel);
    source(DebiteurenKortingPerArtikelZoekenQueryDS, "DebiteurenKortingPerArtikelZoekenQueryDS",
           DebiteurenKortingPerArtikelZoekenQuery);
    source(DebiteurenKortingPerArtikelgroepDS, "DebiteurenKortingPerArtikelgroepDS",
           DebiteurenKortingPerArtikelgroepTabel);
    source(StandaardBestellingenDS, "StandaardBestellingenDS", StandaardBestellingenTabel, handmatig);
    source(GroothandelDS, "GroothandelDS", GroothandelTabel);
    source(OrderHoofdgegevensDS, "OrderHoofdgegevensDS", OrderHoofdgegevensTabel);
    source(OrderRegelgegevensDS, "OrderRegelgegevensDS", OrderRegelgegevensTabel);
    source(DrogeStofBerekeningDS, "DrogeStofBerekeningDS", DrogeStofBerekeningTabel);
    source(TitulatuurEnAanhefDS, "TitulatuurEnAanhefDS", TitulatuurEnAanhefTabel);
    source(InkoopGrondstoffenDS, "InkoopGrondstoffenDS", InkoopGrondstoffenTabel);
    source(AssortimentDS, "AssortimentDS", AssortimentTabel, handmatig);
    source(FaktuurRegisterDS, "FaktuurRegisterDS", FaktuurRegisterTabel);
    source(VerzamelFaktuurPerDebiteurPerOrderDS, "VerzamelFaktuurPerDebiteurPerOrderDS",
           VerzamelFaktuurPerDebiteurPerOrderTable);
    source(VerzamelFaktuurPerDebiteurPerArtikelDS, "VerzamelFaktuurPerDebiteurPerArtikelDS",
           VerzamelFaktuurPerDebiteurPerArtikelTable);
    source(WeekFaktuurDS, "WeekFaktuurDS", WeekFaktuurTabel);
    source(OverzichtKortingenPerKlantPerArtikelQueryDs, "OverzichtKortingenPerKlantPerArtikelQueryDs",
           OverzichtKortingenPerKlantPerArtikelQuery);
    source(OverzichtDebiteurenKortingPerArtikelStandaardprijsTabelDs,
           "OverzichtDebiteurenKortingPerArtikelStandaardprijsTabelDs",
           OverzichtDebiteurenKortingPerArtikelStandaardprijsTabel);
    source(ReceptenProduktiegroepDataSource, "ReceptenProduktiegroepDataSource", ReceptenProduktiegroepTable);
    source(ReceptenIngredientenProduktiegroepDataSource, "ReceptenIngredientenProduktiegroepDataSource",
           ReceptenIngredientenProduktiegroepTable);
    source(PrijslijstPerDebiteurQueryDS, "PrijslijstPerDebiteurQueryDS", PrijslijstPerDebiteurQuery);
    source(KlokKlantenDS, "KlokKlantenDS", KlokKlantenTabel, handmatig);

    // The fields named are those of the master and are matched with the order of the detail, so
    // the names may differ: strign is ordered on SorteringKode;VolgNr and linked to Kode, which
    // shows the ingredients of the current SorteringenTabel record.
    auto detail = [](db::Table *t, db::DataSource *master, const char *fields) {
        t->setMasterSource(master);
        t->setMasterFields(QString::fromLatin1(fields));
    };
    detail(ReceptenIngredientenTabel, ReceptenDS, "ArtikelKode");
    detail(OrderRegelgegevensTabel, OrderHoofdgegevensDS, "OrderNummer");
    detail(SorteringenIngredientenTabel, SorteringenDS, "Kode");
    // This table and AssortimentTabel share one master, so moving to another wholesaler changes
    // the rows of both.
    detail(InkoopGrondstoffenTabel, GroothandelDS, "GroothandelNummer");
    detail(AssortimentTabel, GroothandelDS, "GroothandelNummer");
    detail(OverzichtDebiteurenKortingPerArtikelStandaardprijsTabel, OverzichtKortingenPerKlantPerArtikelQueryDs,
           "ArtikelKode");
    detail(ReceptenIngredientenProduktiegroepTable, ReceptenProduktiegroepDataSource, "ProduktiegroepKode");
    detail(VerzamelFaktuurtekstregelsPerDebiteurPerOrderTable, VerzamelFaktuurPerDebiteurPerOrderDS,
           "OrderNummer;RegelNummer;ArtikelKode");
    VerdeellijstQuery->setDataSource(OrderHoofdgegevensDS);
    OverzichtBestellingenQuery->setDataSource(OrderHoofdgegevensDS);
}

// The caller can get back a closed database without an exception (the place does not exist) or
// with one (other failures). In neither case is the previous company restored; that takes another
// call with its map.
void THoofddatamodule::ZetZarnDatabaseMap(const QString &map)
{
    ZarnDatabase->close();
    QStringList params = ZarnDatabase->params();
    // Only the first parameter line is replaced, so PATH has to stay the first: a list of PATH=a
    // and a second line becomes PATH=b with that second line unchanged.
    const QString line = QStringLiteral("PATH=") + map;
    if (params.isEmpty())
        params.append(line);
    else
        params[0] = line;
    // The list edited above is a copy; the database sees the new path only through this call.
    ZarnDatabase->setParams(params);
    // A company whose folder (or schema) is missing can still be chosen: its
    // tables fail when their users open them.
    if (db::isServerLocation(map)) {
        // Whether a schema exists shows only on connecting, so here the error itself is the test.
        // Just DatabaseNotFound counts as a missing company; an unreachable server or a refused
        // login goes on to the caller.
        try {
            ZarnDatabase->open();
        } catch (const db::DbError &e) {
            if (e.kind() != db::ErrorKind::DatabaseNotFound)
                throw;
            return;
        }
        // The other PCs see this one working in the company; one that has it
        // shut (its tables being replaced) keeps this one out meanwhile.
        if (QString wie; !bedrijfsgebruik::WerkIn(*ZarnDatabase, &wie)) {
            // Closed before the exception leaves, so that no table can be opened in a company that
            // is shut.
            ZarnDatabase->close();
            // The number in the message comes from the global HuidigBedrijfsNummer and not from
            // map, so it must already be that of the company being opened.
            const QString melding = bedrijfsgebruik::BijgewerktMelding(HuidigBedrijfsNummer, wie);
            throw db::DbError(db::ErrorKind::TableInUse, melding, wie);
        }
    } else if (QFileInfo(map).isDir()) {
        // A folder can be tested beforehand, so a missing one is simply not opened. Working in the
        // company is not registered with WerkIn on this path.
        ZarnDatabase->open();
    }
}

// Works from the inside out: table, databases, session. Each step first asks whether there is
// something to close, so a second call does nothing. The components themselves stay alive.
void THoofddatamodule::SluitAlles()
{
    if (BedrijfsKonstantenTabel->active())
        BedrijfsKonstantenTabel->close();
    for (db::Database *d : ZarnSession->databases())
        if (d->connected())
            d->close();
    if (ZarnSession->active())
        ZarnSession->close();
}

void VrijgevenHoofdDataModule()
{
    if (!HoofdDataModule)
        return;
    // If closing throws, the module is not freed and the pointer stays valid.
    HoofdDataModule->SluitAlles();
    delete HoofdDataModule;
    // Cleared last, so code that runs during SluitAlles still finds the module. From here on
    // NeemInGebruik falls back on the program's own count.
    HoofdDataModule = nullptr;
}

// The copy takes over the database, file, order and filter options, but not the filter itself, the
// master link, cached updates or exclusive use. It has no parent and is not counted as a use: the
// caller owns it and should let go of it before the data module, whose session it uses, is freed.
std::unique_ptr<db::Table> THoofddatamodule::EigenCursor(const db::Table &gedeeld) const
{
    auto t = std::make_unique<db::Table>(gedeeld.database(), gedeeld.tableName());
    t->setSession(ZarnSession);
    // An order is given either by index name or by field list; copying just the field list would
    // lose the order of InkoopGrondstoffenTabel, which is set by name.
    if (!gedeeld.indexName().isEmpty())
        t->setIndexName(gedeeld.indexName());
    else
        t->setIndexFieldNames(gedeeld.indexFieldNames());
    t->setFilterOptions(gedeeld.filterOptions());
    return t;
}

tabelgebruik::Gebruik NeemInGebruik(db::Dataset *tabel)
{
    if (HoofdDataModule)
        return HoofdDataModule->NeemInGebruik(tabel);
    // Static, so that the count survives between calls; a fresh one each time would not know of
    // earlier uses. It is separate from the module's count, and uses taken through one are unknown
    // to the other.
    static tabelgebruik::Teller programma;
    return programma.Neem(tabel);
}

QString THoofddatamodule::AliasPad(const QString &alias) const { return ZarnSession->aliases().path(alias); }

void THoofddatamodule::ErrorHandlerDatabase() {}

// The leading :: picks the common routine; without it the method would call itself without end.
QString THoofddatamodule::KortePadNaam(const QString &pad) const { return ::KortePadNaam(pad); }
