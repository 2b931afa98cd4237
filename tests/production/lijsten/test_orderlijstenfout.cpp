// The distribution, route and open-order lists when printing fails: the
// error is shown, nothing is printed, and the data module's order headers,
// order lines and list queries are left exactly as the rest of the program
// had them (open state, index, range, filter, current record).

#include "orderlijstfixture.h"

#include "core/start/hoofddatamodule.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/printsystem.h"
#include "production/lijsten/openstaandebestellingen.h"
#include "production/lijsten/routelijst.h"
#include "production/lijsten/verdeellijst.h"

namespace {

// What another window may have left on a shared dataset.
struct Stand {
    bool open = false;
    QString index;
    bool bereik = false;
    QString filter;
    bool gefilterd = false;
    QVariant order, regel;

    static Stand Van(db::Table &t)
    {
        Stand s;
        s.open = t.active();
        s.index = t.indexName();
        s.bereik = t.hasRange();
        s.filter = t.filter();
        s.gefilterd = t.filtered();
        if (s.open && !t.eof()) {
            s.order = t.fieldByName(QStringLiteral("OrderNummer")).value();
            if (t.tableName().startsWith(QStringLiteral("ordrg")))
                s.regel = t.fieldByName(QStringLiteral("RegelNummer")).value();
        }
        return s;
    }
    bool operator==(const Stand &) const = default;
};

void PrintTo(const Stand &s, std::ostream *os)
{
    *os << "open=" << s.open << " index=" << s.index.toStdString() << " bereik=" << s.bereik
        << " filter=" << s.filter.toStdString() << " gefilterd=" << s.gefilterd
        << " order=" << s.order.toString().toStdString() << " regel=" << s.regel.toString().toStdString();
}

// Each window with the field that takes its date.
template<class W>
struct Venster;
template<>
struct Venster<TAfdrukkenVerdeellijstForm> {
    static constexpr const char *datum = "AfleverdatumEdit";
};
template<>
struct Venster<TAfdrukkenRoutelijstForm> {
    static constexpr const char *datum = "AfleverdatumEdit";
};
template<>
struct Venster<TAfdrukkenOverzichtBestellingenForm> {
    static constexpr const char *datum = "OrderdatumTotEnMetEdit";
};

template<class W>
class MisluktePrint : public OrderlijstFixture<W> {};

using Vensters = ::testing::Types<TAfdrukkenVerdeellijstForm, TAfdrukkenRoutelijstForm,
                                  TAfdrukkenOverzichtBestellingenForm>;
TYPED_TEST_SUITE(MisluktePrint, Vensters);

TYPED_TEST(MisluktePrint, LeavesTheSharedOrderTablesAndQueriesAsTheyWere)
{
    using F = OrderlijstFixture<TypeParam>;
    const QDate dag = F::Dag;
    // Orders on the list's day, batch and range, with lines, and one outside
    // the headers' range.
    for (int n = 1; n <= 3; ++n) {
        typename F::Order o{n};
        o.orderDatum = dag;
        o.route = n == 3 ? 2 : 1;
        o.volgnummer = n;
        F::Voeg(o);
        F::Voeg(typename F::Regel{n, 1, 10});
        F::Voeg(typename F::Regel{n, 2, 20});
    }

    db::Table &kop = *HoofdDataModule->OrderHoofdgegevensTabel;
    db::Table &regels = *HoofdDataModule->OrderRegelgegevensTabel;
    kop.close();
    kop.setIndexName(QStringLiteral("OpRoute"));
    kop.open();
    kop.setRange({1}, {1});
    kop.setFilter(QStringLiteral("Status = 1"));
    kop.setFiltered(true);
    ASSERT_TRUE(kop.locate(QStringLiteral("OrderNummer"), 2));
    if (!regels.active())
        regels.open();
    ASSERT_TRUE(regels.locate(QStringLiteral("RegelNummer"), 2));
    db::Query *queries[] = {HoofdDataModule->VerdeellijstQuery, HoofdDataModule->OverzichtBestellingenQuery};

    const Stand kopVoor = Stand::Van(kop), regelsVoor = Stand::Van(regels);
    ASSERT_EQ(kopVoor.order, 2);
    ASSERT_EQ(regelsVoor.regel, 2);
    const bool queriesVoor[] = {queries[0]->active(), queries[1]->active()};

    qunsetenv("FACTURERING_RAPPORT_MAP");
    report::StaticPrintSystem geenPrinter;
    this->open();
    this->datum(Venster<TypeParam>::datum, dag.toString(QStringLiteral("dd-MM-yyyy")));
    this->uitvoeren();

    ASSERT_EQ(testenv::script().texts().size(), 1);
    EXPECT_EQ(testenv::script().last()->icon, dlg::Icon::Error) << testenv::script().last()->text.toStdString();
    EXPECT_TRUE(testenv::script().last()->text.contains(QStringLiteral("printer"), Qt::CaseInsensitive))
        << testenv::script().last()->text.toStdString();
    EXPECT_TRUE(this->afdrukken().isEmpty());
    EXPECT_EQ(Stand::Van(kop), kopVoor);
    EXPECT_EQ(Stand::Van(regels), regelsVoor);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(queries[i]->active(), queriesVoor[i]) << i;
    // The window stays usable: a second failing run changes nothing either.
    this->uitvoeren();
    EXPECT_EQ(testenv::script().texts().size(), 1);
    EXPECT_EQ(Stand::Van(kop), kopVoor);
    EXPECT_EQ(Stand::Van(regels), regelsVoor);
}

} // namespace
