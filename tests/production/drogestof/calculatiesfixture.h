#pragma once
// A company for the dry-matter and price calculations: raw materials with
// and without grams and price, articles with their costs, and drgstf held
// exclusively.

#include "../produktiefixture.h"

#include "production/drogestof/calculatie.h"

#include <QStringList>

#include <vector>

namespace calculatiesfixture {

using namespace db::fields;
using drogestof::CalculatieRegel;

class Calculaties : public produktiefixture::Bedrijf
{
protected:
    void SetUp() override
    {
        Bedrijf::SetUp();
        // The calculations read the article's costs as well.
        db::deleteTable(zarn, QStringLiteral("art"));
        zarn.createTable(table("art",
                               {integer("Kode"), text("Omschrijving", 30), integer("Drogestof"), real("Gistverlies"),
                                real("Afweegspeling"), real("MinutenPerKG"), real("DiverseKosten%"),
                                real("VerkoopkostenPerKG"), real("WinstOpslag%")},
                               "Kode"));
        Voeg("gsn", {"MEEL", "Tarwebloem", 87, 1000, 2.5});
        Voeg("gsn", {"WATER", "Water", 0, QVariant(), QVariant()});
        Voeg("gsn", {"BOTER", "Roomboter", 82, QVariant(), 4.0});
        Voeg("gsn", {"SUI", "Suiker", 100, 1000, 0});
        // 1: 40 g of dry matter, 2% yeast loss, costs of its own.
        Voeg("art", {1, "Wit brood", 40, 2.0, QVariant(), 10, 5, 0.4, 25});
        // 2: with a loss and an allowance of 0 shown as 0.
        Voeg("art", {2, "Krentenbol", 40, 0.0, 0.0, 0, 0, 0, 0});
        Voeg("art", {3, "Zonder droge stof", 0, QVariant(), QVariant(), 0, 0, 0, 0});
        drgstf.setTableName(QStringLiteral("drgstf"));
        drgstf.setExclusive(true);
        drgstf.open();
    }

    const std::vector<CalculatieRegel> brood{{1, QStringLiteral("MEEL"), 100}, {2, QStringLiteral("WATER"), 60}};

    QStringList Rijen()
    {
        QStringList uit;
        db::Table t(&zarn, QStringLiteral("drgstf"));
        t.open();
        for (; !t.eof(); t.next())
            uit << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(t.fieldByName(QStringLiteral("VolgNummer")).asInteger())
                       .arg(t.fieldByName(QStringLiteral("GrondstofOmschrijving")).asString())
                       .arg(t.fieldByName(QStringLiteral("PercentageDeeg")).asFloat())
                       .arg(t.fieldByName(QStringLiteral("GrammenDeeg")).asInteger())
                       .arg(t.fieldByName(QStringLiteral("PercentageDrogeStof")).asFloat())
                       .arg(t.fieldByName(QStringLiteral("GrammenDrogeStof")).asInteger())
                       .arg(t.fieldByName(QStringLiteral("Prijs")).asFloat());
        return uit;
    }

    db::Table drgstf{&zarn};
};

} // namespace calculatiesfixture
