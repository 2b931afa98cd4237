#pragma once
// The steps that every search dialog on TZoekLijstForm promises alike,
// driven as a user would. Each window's test calls them with its own
// buttons and the place of the table its choice positions.

#include "catalogue/zoeklijst.h"
#include "platform/controls/datasetmodel.h"
#include "platform/controls/dbgrid.h"
#include "platform/db/db.h"
#include "platform/dialogs/dialogs.h"

#include <QPushButton>
#include <QTest>
#include <QVariant>

#include <functional>

#include <gtest/gtest.h>

namespace zoeklijstkit {

// The list reads its rows as they are shown: it is never counted.
inline void LijstTeltNiet(controls::DBGrid *grid)
{
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->datasetModel()->countRows());
}

// "&Afsluiten" chooses nothing: the window closes with Cancel, Geselecteerd
// is false and the table the choice would position stays where `plek` says
// it was. A click on "Selecteren" after that (a focus move while the window
// closes) chooses nothing either.
inline void AfsluitenKiestNiets(TZoekLijstForm *venster, QPushButton *afsluiten, QPushButton *selecteren,
                                const std::function<QVariant()> &plek)
{
    ASSERT_NE(venster, nullptr);
    const QVariant voor = plek();
    QTest::mouseClick(afsluiten, Qt::LeftButton);
    EXPECT_FALSE(venster->Geselecteerd);
    EXPECT_EQ(venster->modalResult(), dlg::mrCancel);
    EXPECT_EQ(plek(), voor);
    venster->SelecterenBitBtnClick();
    QTest::mouseClick(selecteren, Qt::LeftButton);
    EXPECT_FALSE(venster->Geselecteerd) << "a closed search chooses nothing more";
    EXPECT_EQ(venster->modalResult(), dlg::mrCancel);
    EXPECT_EQ(plek(), voor);
}

// The script's answer for a discount search opened from its window: the list
// is not counted and "&Afsluiten" chooses nothing, the window's rows staying on
// the customer they showed.
template <class Zoeken>
std::function<int(QWidget *)> KortingZoekenZonderKeuze(db::Table *rijen)
{
    return [rijen](QWidget *w) {
        auto *z = qobject_cast<Zoeken *>(w);
        EXPECT_TRUE(z);
        if (!z)
            return int(dlg::mrCancel);
        LijstTeltNiet(z->Grid);
        AfsluitenKiestNiets(z, z->AfsluitenBitBtn, z->SelecterenBitBtn, [rijen] {
            return QVariant(rijen->fieldByName(QStringLiteral("DebiteurNummer")).asInteger());
        });
        return int(dlg::mrNone);
    };
}

} // namespace zoeklijstkit
