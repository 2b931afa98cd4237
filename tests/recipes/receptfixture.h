#pragma once
// A catalogue company that has the recipe tables as well (raw materials,
// recipes per article and per production group), for the recipe windows.
//
//   class Grondstoffen : public ReceptVensterFixture<TOnderhoudGrondstoffenForm> {};

#include "catalogusfixture.h"

#include "recipes/recipetables.h"

class ReceptFixture : public CatalogusFixture {
protected:
    void Tabellen(core::TableCatalog &catalogus) override
    {
        CatalogusFixture::Tabellen(catalogus);
        recipes::registerRecipeTables(catalogus);
    }

    static void grondstof(const char *kode, const char *omschrijving, QVariant droog = {}, QVariant gram = {},
                          QVariant prijs = {})
    {
        voegToe(*HoofdDataModule->GrondstoffenTabel, {{"Kode", kode},
                                                      {"Omschrijving", omschrijving},
                                                      {"PercentageDrogeStof", droog},
                                                      {"Gram", gram},
                                                      {"Prijs", prijs}});
    }
};

template<class W>
using ReceptVensterFixture = VensterFixture<W, ReceptFixture>;
