// The status texts of the open-order list.

#include "production/lijsten/orderlijsten.h"

#include <gtest/gtest.h>

// Checks the status text by itself: 1, 2 and 3 name the step still to come, while 0, 4 and 9 give
// an empty text.
TEST(OrderlijstenStatus, EachOpenStatusSaysWhatStillHasToHappen)
{
    const struct {
        int status;
        const char *tekst;
    } gevallen[] = {
        {1, "Afleverbon/bestelbon maken"}, {2, "Faktureren"}, {3, "Faktuur verwerken"}, {4, ""}, {0, ""}, {9, ""},
    };
    for (const auto &g : gevallen)
        EXPECT_EQ(orderlijsten::StatusTekst(g.status), QString::fromLatin1(g.tekst)) << g.status;
}
