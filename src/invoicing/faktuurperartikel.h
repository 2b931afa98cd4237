#pragma once
// The collective invoice per customer per article: one line per article,
// price and discount with the customer's own article code, and a totals
// block of net amount, VAT bases, VAT and invoice amount.

#include "invoicing/faktuurontwerp.h"

class TOntwerpVerzamelPerArtikelFaktuurForm : public TOntwerpFaktuurForm {
public:
    // Over the data module's per-article work table unless another is given.
    explicit TOntwerpVerzamelPerArtikelFaktuurForm(db::Table *werkTabel = nullptr);

    report::Report &VerzamelPerArtikelFaktuurQuickRep = QuickRep;
};
