// The grids' table model keeps Qt's model contract through what the windows
// do to its dataset: appending and inserting, deleting, ranges, filters,
// reading on in blocks and closing. QAbstractItemModelTester checks every
// signal and answer of the model; any complaint fails the case.

#include "platform/controls/datasetmodel.h"

#include "fixture.h"

#include <QAbstractItemModelTester>
#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <functional>

using namespace ctltest;

namespace {

// The tester's complaints, caught while a case runs.
QStringList g_klachten;
QtMessageHandler g_vorige = nullptr;
// The tester (Qt 6.4) runs its checks from its modelReset slot before the
// slot that ends its own record of the reset, so rows that its fetchMore
// reads there are taken for rows inserted during the reset. That one
// complaint, inside the reset signal, is the tester's and not the model's.
bool g_inResetSignaal = false;

void vang(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QLatin1String(context.category) == QLatin1String("qt.modeltest")) {
        if (!(g_inResetSignaal && message.contains(QLatin1String("changeInFlight"))))
            g_klachten << message;
    } else if (g_vorige) {
        g_vorige(type, context, message);
    }
}

struct Geval {
    const char *naam;
    std::function<void(db::Table &)> doe;
    int rijen; // rows the model reports afterwards
};

class ModelContract : public ::testing::TestWithParam<Geval> {};

TEST_P(ModelContract, HoldsWhileTheDatasetChanges)
{
    Env env(QStringLiteral("modeltest"), 12);
    controls::DatasetModel model;
    model.setBlockSize(4);
    model.setDataSource(env.source.get());
    g_klachten.clear();
    g_vorige = qInstallMessageHandler(vang);
    {
        QObject::connect(&model, &QAbstractItemModel::modelReset, [] { g_inResetSignaal = true; });
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        QObject::connect(&model, &QAbstractItemModel::modelReset, [] { g_inResetSignaal = false; });
        GetParam().doe(*env.table);
        QApplication::processEvents();
        // Reading everything that is left, as a view scrolling to the end.
        while (model.canFetchMore({}))
            model.fetchMore({});
        EXPECT_EQ(model.rowCount(), GetParam().rijen);
    }
    qInstallMessageHandler(g_vorige);
    EXPECT_TRUE(g_klachten.isEmpty()) << g_klachten.join('\n').toStdString();
}

void nieuw(db::Table &t, int kode, bool append)
{
    append ? t.append() : t.insert();
    t.fieldByName(QStringLiteral("Kode")).setAsInteger(kode);
    t.fieldByName(QStringLiteral("Omschrijving")).setAsString(QStringLiteral("Nieuw %1").arg(kode));
    t.post();
}

const Geval gevallen[] = {
    {"NothingHappens", [](db::Table &) {}, 12},
    {"Append", [](db::Table &t) { nieuw(t, 20, true); }, 13},
    {"InsertInTheMiddle", [](db::Table &t) { t.locate(QStringLiteral("Kode"), 5); nieuw(t, 100, false); }, 13},
    {"InsertCancelled", [](db::Table &t) { t.insert(); t.cancel(); }, 12},
    {"EditAndPost",
     [](db::Table &t) {
         t.locate(QStringLiteral("Kode"), 3);
         t.edit();
         t.fieldByName(QStringLiteral("Omschrijving")).setAsString(QStringLiteral("Anders"));
         t.post();
     },
     12},
    {"DeleteTheFirst", [](db::Table &t) { t.first(); t.deleteRecord(); }, 11},
    {"DeleteTheLast", [](db::Table &t) { t.last(); t.deleteRecord(); }, 11},
    {"DeleteAll",
     [](db::Table &t) {
         while (!t.isEmpty())
             t.deleteRecord();
     },
     0},
    {"Range", [](db::Table &t) { t.setRange({4}, {7}); }, 4},
    {"RangeAndBack",
     [](db::Table &t) {
         t.setRange({4}, {7});
         t.cancelRange();
     },
     12},
    {"Filter",
     [](db::Table &t) {
         t.setFilter(QStringLiteral("Kode <= 2"));
         t.setFiltered(true);
     },
     2},
    {"FilterChangedAndOff",
     [](db::Table &t) {
         t.setFilter(QStringLiteral("Kode <= 2"));
         t.setFiltered(true);
         t.setFilter(QStringLiteral("Kode > 5"));
         t.setFiltered(false);
     },
     12},
    {"FilterThenAppend",
     [](db::Table &t) {
         t.setFilter(QStringLiteral("Kode > 10"));
         t.setFiltered(true);
         nieuw(t, 30, true);
     },
     3},
    {"Refresh", [](db::Table &t) { t.refresh(); }, 12},
    {"CloseAndOpen",
     [](db::Table &t) {
         t.close();
         t.open();
     },
     12},
    {"Closed", [](db::Table &t) { t.close(); }, 0},
};

INSTANTIATE_TEST_SUITE_P(DatasetModel, ModelContract, ::testing::ValuesIn(gevallen),
                         [](const ::testing::TestParamInfo<Geval> &i) { return std::string(i.param.naam); });

} // namespace
