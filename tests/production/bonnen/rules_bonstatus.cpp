// The step after printing: which orders move, to what, with all their lines.

#include "bonfixture.h"

#include "production/bonnen/bonstatus.h"

namespace {

using namespace bonfixture;

// Gives these tests a suite name of their own. The test without a database below needs a different
// one, since GoogleTest does not allow TEST and TEST_F in one suite.
class BonStatus : public OrderMap {};

TEST(BonStatusNaAfdruk, TheInvoiceCodeDecides)
{
    // Blanks around the code do not count: " 0" equals "0" and " " equals empty, and these go to
    // 3. Any other text in the table goes to 2, even an unknown "x".
    const struct {
        const char *kode;
        int status;
    } cases[] = {{"0", 3}, {"", 3}, {" ", 3}, {"1", 2}, {"2", 2}, {"3", 2}, {"x", 2}, {" 0", 3}};
    for (const auto &c : cases)
        EXPECT_EQ(bonnen::StatusNaBonAfdruk(QString::fromLatin1(c.kode)), c.status) << '"' << c.kode << '"';
}

// Sixteen orders, four codes times four statuses, with four kinds of line in each, so that a line
// skipped for its type or its credit code would show.
TEST_F(BonStatus, EachStatusOneOrderMovesWithAllItsLinesOthersStay)
{
    // FaktuurKode "0", empty, blanks, other, each at status 1 to 4.
    const QVariant kodes[] = {QStringLiteral("0"), QVariant(), QStringLiteral(" "), QStringLiteral("1")};
    QList<int> nummers;
    int nummer = 0;
    for (const QVariant &kode : kodes)
        for (int status = 1; status <= 4; ++status) {
            // The number follows from the loops: four times the index of the code plus the status.
            // Order 6 has the null code and status 2.
            ++nummer;
            Order o{nummer};
            o.status = status;
            o.faktuurKode = kode;
            o.afleverBon = QStringLiteral("N");   // only an order form wanted: moved all the same
            Voeg(zarn, o);
            Voeg(zarn, Regel{nummer, 1, 10, status, QStringLiteral("S")});
            Voeg(zarn, Regel{nummer, 2, 11, status, QStringLiteral("B")});   // a sorting's component
            Voeg(zarn, Regel{nummer, 3, 12, status, QStringLiteral("N"), QStringLiteral("C")});   // credit
            Voeg(zarn, Regel{nummer, 4, 0, status, QStringLiteral("T")});
            nummers << nummer;
        }
    // The result counts orders, not lines: orders 1, 5, 9 and 13 start at status 1.
    EXPECT_EQ(bonnen::ZetStatusNaBonAfdruk(zarn, nummers), 4);
    // Starts again from zero, so the same loops arrive at the same order numbers.
    nummer = 0;
    for (const QVariant &kode : kodes)
        for (int status = 1; status <= 4; ++status) {
            ++nummer;
            // Order 13, with code "1", goes to 2; orders 1, 5 and 9 go to 3; the others keep the
            // status they had.
            const int verwacht = status != 1 ? status : (kode.toString() == QLatin1String("1") ? 2 : 3);
            EXPECT_EQ(HoofdStatus(zarn, nummer), verwacht) << nummer;
            // Four copies of the expected status, one per line, so a missing line fails as well.
            EXPECT_EQ(RegelStatussen(zarn, nummer), QList<int>(4, verwacht)) << nummer;
        }
    EXPECT_FALSE(zarn.inTransaction());
}

TEST_F(BonStatus, OnlyTheOrdersAskedForMoveAndASecondRunMovesNothing)
{
    Voeg(zarn, Order{1});
    Voeg(zarn, Regel{1, 1});
    Voeg(zarn, Order{2});
    Voeg(zarn, Regel{2, 1});
    EXPECT_EQ(bonnen::ZetStatusNaBonAfdruk(zarn, {1}), 1);
    EXPECT_EQ(HoofdStatus(zarn, 1), 2);
    EXPECT_EQ(HoofdStatus(zarn, 2), 1);
    EXPECT_EQ(RegelStatussen(zarn, 2), QList<int>{1});
    // Order 1 is at status 2 by now, so the same call finds nothing left to move.
    EXPECT_EQ(bonnen::ZetStatusNaBonAfdruk(zarn, {1}), 0);
    EXPECT_EQ(bonnen::ZetStatusNaBonAfdruk(zarn, {}), 0);
    EXPECT_EQ(bonnen::ZetStatusNaBonAfdruk(zarn, {77}), 0) << "an order gone since printing";
}

// Orders 4 and 6 lie on either side of 5 in the key, so a walk over the lines that starts too
// early or runs on too far would change one of them.
TEST_F(BonStatus, LinesOfOtherOrdersAreLeftAlone)
{
    Voeg(zarn, Order{5});
    Voeg(zarn, Regel{5, 1});
    Voeg(zarn, Regel{5, 2});
    Voeg(zarn, Order{6});
    Voeg(zarn, Regel{6, 1});
    Voeg(zarn, Regel{4, 1});   // a line without its header
    bonnen::ZetStatusNaBonAfdruk(zarn, {5});
    EXPECT_EQ(RegelStatussen(zarn, 5), QList<int>({2, 2}));
    EXPECT_EQ(RegelStatussen(zarn, 6), QList<int>{1});
    EXPECT_EQ(RegelStatussen(zarn, 4), QList<int>{1});
}

TEST_F(BonStatus, AFailureHalfwayAnOrderRollsThatOrderBackAndStops)
{
    for (int n = 1; n <= 3; ++n) {
        Voeg(zarn, Order{n});
        Voeg(zarn, Regel{n, 1});
        Voeg(zarn, Regel{n, 2});
    }
    int geschreven = 0;
    // The callback runs after a line is written, inside the order's transaction, with the order
    // and the number of its lines written so far. Throwing from it breaks the work off between two
    // lines.
    EXPECT_THROW(bonnen::ZetStatusNaBonAfdruk(zarn, {1, 2, 3},
                                              [&](int order, int regels) {
                                                  ++geschreven;
                                                  if (order == 2 && regels == 1)
                                                      throw std::runtime_error("weg");
                                              }),
                 std::runtime_error);
    // Two calls for order 1 and one for order 2; after the exception no further line is written.
    EXPECT_EQ(geschreven, 3);
    EXPECT_FALSE(zarn.inTransaction());
    // Order 1 had its own transaction and stays moved. Order 2 goes back completely, including the
    // line already written, and order 3 is not reached.
    EXPECT_EQ(HoofdStatus(zarn, 1), 2);
    EXPECT_EQ(RegelStatussen(zarn, 1), QList<int>({2, 2}));
    EXPECT_EQ(HoofdStatus(zarn, 2), 1);
    EXPECT_EQ(RegelStatussen(zarn, 2), QList<int>({1, 1}));
    EXPECT_EQ(HoofdStatus(zarn, 3), 1);
}

} // namespace
