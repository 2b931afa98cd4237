#pragma once
// The week invoice: one line per article, price and discount with the
// quantities of the seven days up to the cutoff in columns of their own and
// their total in bold, the week number in the header, and the totals block
// of the per-article invoice.

#include "invoicing/faktuurontwerp.h"

#include <QDate>

class TOntwerpWeekFaktuurForm : public TOntwerpFaktuurForm {
public:
    // Over the data module's week work table unless another is given.
    explicit TOntwerpWeekFaktuurForm(db::Table *werkTabel = nullptr);

    report::Report &WeekFaktuurQuickRep = QuickRep;

    // The day captions of the columns (Kolom1QRLabel ... Kolom7QRLabel) for
    // a week that ends on `totEnMet`.
    void ZetKolomTitels(const QDate &totEnMet);
};
