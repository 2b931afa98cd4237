/*
 * Tests the data-bound controls from both sides: events on a control must reach the table's field,
 * and moves or changes in the table must show in the control. Text typed into an edit waits there
 * until the focus leaves, updateRecord() is called or the record is posted, while the lookup box
 * and the check box change the field at once. Whether input may start an edit by itself depends on
 * the source's setAutoEdit(); with it off, the test calls edit() as a window would. Env and any
 * further table or source are declared before Window, so the controls are destroyed before what
 * they are bound to.
 */
#include "platform/controls/dbcontrols.h"
#include "platform/controls/fielderror.h"

#include "fixture.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

using namespace ctltest;
using controls::DBEdit;

namespace {

// Add the bound controls first and call show() last, which puts the plain edit below them. That
// edit is where the focus goes when a control has to be left.
struct Window {
    QWidget w;
    QVBoxLayout *layout = new QVBoxLayout(&w);
    QLineEdit *other = new QLineEdit;
    // Works for a control that has both a data source and a data field. The navigator has no
    // field, so the tests that need one create it by hand.
    template<class T>
    T *add(const char *name, db::DataSource *src, const char *field)
    {
        auto *c = new T;
        c->setObjectName(QString::fromLatin1(name));
        c->setDataSource(src);
        c->setDataField(QString::fromLatin1(field));
        layout->addWidget(c);
        return c;
    }
    void show()
    {
        layout->addWidget(other);
        showActive(&w);
    }
};

TEST(DBEdit, WithoutAutomaticEditTypingWaitsForTheWindow)
{
    Env env(QStringLiteral("noauto"));
    env.source->setAutoEdit(false);
    Window win;
    auto *e = win.add<DBEdit>("ArtikelOmschrijvingDBEdit", env.source.get(), "Omschrijving");
    win.show();
    EXPECT_EQ(e->text(), QStringLiteral("Artikel 1"));

    e->setFocus();
    e->end(false);
    // Both kinds of input are tried: if the keys and the backspace got through, the text would be
    // "Artikel 1x", and with the backspace alone it would lose its 1.
    QTest::keyClicks(e, QStringLiteral("xy"));
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), QStringLiteral("Artikel 1"));
    EXPECT_EQ(env.table->state(), db::DatasetState::Browse);

    // The window puts the table into edit state; now the typing counts.
    env.table->edit();
    // The caret goes to the end again, so that " wit" is added behind the text.
    e->end(false);
    QTest::keyClicks(e, QStringLiteral(" wit"));
    EXPECT_EQ(env.value("Omschrijving"), QStringLiteral("Artikel 1"));  // not before leaving
    win.other->setFocus();
    EXPECT_EQ(env.value("Omschrijving"), QStringLiteral("Artikel 1 wit"));
    env.table->post();
    // Going to the next record and back shows that the text now comes from the posted record and
    // is not just left over in the edit.
    env.table->next();
    EXPECT_EQ(e->text(), QStringLiteral("Artikel 2"));
    env.table->prior();
    EXPECT_EQ(e->text(), QStringLiteral("Artikel 1 wit"));
}

TEST(DBEdit, AutomaticEditStartsWithTheFirstKeyAndPostWritesPendingInput)
{
    Env env(QStringLiteral("auto"));
    Window win;
    auto *e = win.add<DBEdit>("Naam", env.source.get(), "Omschrijving");
    win.show();
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("Brood"));
    // The test never calls edit(), so the table can only have got into this state through the
    // typing.
    EXPECT_EQ(env.table->state(), db::DatasetState::Edit);
    env.table->post();  // the edit still has the focus: posting takes its text
    EXPECT_EQ(env.value("Omschrijving"), QStringLiteral("Brood"));
}

TEST(DBEdit, NumberKeysOnAFloatField)
{
    // By field type a float takes the number keys and a minus; the strict
    // number-key filter refuses the minus.
    using F = DBEdit::KeyFilter;
    // A typed point is shown as a comma. "1a2b.5" loses its letters and stores 12.5, and under the
    // strict filter "-7.5" loses its minus and stores 7.5.
    const struct {
        F filter;
        const char *typed;
        const char *shown;
        double stored;
    } cases[] = {{F::ByFieldType, "12.5", "12,5", 12.5},
                 {F::ByFieldType, "3,25", "3,25", 3.25},
                 {F::ByFieldType, "1a2b.5", "12,5", 12.5},
                 {F::ByFieldType, "-2.5", "-2,5", -2.5},
                 {F::NumberKeys, "-7.5", "7,5", 7.5}};
    for (const auto &c : cases) {
        Env env(QStringLiteral("float"));
        Window win;
        auto *e = win.add<DBEdit>("ArtikelVerkoopprijsDBEdit", env.source.get(), "Verkoopprijs");
        e->setKeyFilter(c.filter);
        win.show();
        e->setFocus();
        e->selectAll();
        // The stored price is removed first, so that a minus is typed at the very start of the
        // text.
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, QString::fromLatin1(c.typed));
        EXPECT_EQ(e->text(), QString::fromLatin1(c.shown)) << c.typed;
        // Only leaving the edit writes the number, so the stored value is checked after this.
        win.other->setFocus();
        EXPECT_DOUBLE_EQ(env.table->fieldByName(QStringLiteral("Verkoopprijs")).asFloat(), c.stored) << c.typed;
        // Nothing is posted in this test, so the open edit is dropped before the table goes away.
        env.table->cancel();
    }
}

TEST(DBEdit, DisplayFormatWithoutTheFocus)
{
    Env env(QStringLiteral("format"));
    env.table->edit();
    // Large enough to show the thousands separator, and with a single decimal, so that the
    // formatted text and the plain one differ: "1.234,50" against "1234,5".
    env.table->fieldByName(QStringLiteral("Verkoopprijs")).setAsFloat(1234.5);
    env.table->post();
    Window win;
    auto *e = win.add<DBEdit>("ArtikelVerkoopprijsDBEdit", env.source.get(), "Verkoopprijs");
    e->setDisplayFormat(QStringLiteral("#,###0.00"));
    win.show();
    // The format applies only while the edit is without the focus, so the focus is placed
    // explicitly before each comparison.
    win.other->setFocus();
    EXPECT_EQ(e->text(), QStringLiteral("1.234,50"));
    e->setFocus();
    EXPECT_EQ(e->text(), QStringLiteral("1234,5"));
    e->selectAll();
    // The keys replace the plain text. After leaving, 7.25 is shown through the format again,
    // where two decimals make it "7,25".
    QTest::keyClicks(e, QStringLiteral("7.25"));
    win.other->setFocus();
    EXPECT_EQ(e->text(), QStringLiteral("7,25"));
    EXPECT_DOUBLE_EQ(env.table->fieldByName(QStringLiteral("Verkoopprijs")).asFloat(), 7.25);
}

TEST(DBEdit, AValueThatDoesNotFitRaisesTheFieldValidationError)
{
    Env env(QStringLiteral("invalid"));
    Window win;
    auto *e = win.add<DBEdit>("DatumDBEdit", env.source.get(), "Datum");
    win.show();
    e->setFocus();
    // The edit lets these characters in although they are no date; the check comes when the text
    // is written to the field.
    QTest::keyClicks(e, QStringLiteral("32-13-2020"));
    try {
        e->updateRecord();
        FAIL() << "no error";
    } catch (const controls::FieldValidationError &err) {
        // The error carries the field and the control, so that its catcher can tell which input
        // was wrong.
        EXPECT_EQ(err.fieldName(), QStringLiteral("Datum"));
        EXPECT_EQ(err.control(), e);
    }
    // The refused text must leave the field as it was, here without a value.
    EXPECT_TRUE(env.table->fieldByName(QStringLiteral("Datum")).isNull());
    // A good date is taken.
    e->clear();
    // The refused text stays in the edit until it is cleared. The second updateRecord() then shows
    // that a failure does not block later writes.
    QTest::keyClicks(e, QStringLiteral("03-02-2024"));
    e->updateRecord();
    EXPECT_EQ(env.table->fieldByName(QStringLiteral("Datum")).asDate(), QDate(2024, 2, 3));
}

TEST(DBEdit, LeavingWithABadValueRaisesTheErrorAndKeepsTheFocus)
{
    Env env(QStringLiteral("leave"));
    Window win;
    auto *e = win.add<DBEdit>("DatumDBEdit", env.source.get(), "Datum");
    win.show();
    e->setFocus();
    QTest::keyClicks(e, QStringLiteral("31-02-2024"));
    // Raised from the leaving itself; the application's handler catches it
    // around the event.
    EXPECT_THROW(win.other->setFocus(), controls::FieldValidationError);
    // By the time the error reaches the test the focus is with the edit again, and nothing has
    // been written.
    EXPECT_TRUE(e->hasFocus());
    EXPECT_TRUE(env.table->fieldByName(QStringLiteral("Datum")).isNull());
}

TEST(DBEdit, StillFollowsTheFieldAfterAWriteThatFailedElsewhere)
{
    Env env(QStringLiteral("failed"));
    Window win;
    auto *e = win.add<DBEdit>("Naam", env.source.get(), "Omschrijving");
    win.show();
    // Another listener of the field fails on the first change.
    bool fail = true;
    QObject::connect(env.source.get(), &db::DataSource::fieldChanged, [&fail] {
        // exchange() returns the old value and stores false, so the listener throws on the first
        // change and stays quiet on the next ones.
        if (std::exchange(fail, false))
            throw std::runtime_error("listener");
    });
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("Brood"));
    // The listener's own error comes out of updateRecord() unchanged and is not turned into a
    // validation error.
    EXPECT_THROW(e->updateRecord(), std::runtime_error);
    // A change from outside must show again. An edit that still took itself to be writing after
    // the exception would ignore it and keep "Brood".
    env.table->fieldByName(QStringLiteral("Omschrijving")).setAsString(QStringLiteral("Bol"));
    EXPECT_EQ(e->text(), QStringLiteral("Bol"));
}

TEST(DBEdit, EscUndoesTheTyping)
{
    Env env(QStringLiteral("esc"));
    Window win;
    auto *e = win.add<DBEdit>("Naam", env.source.get(), "Omschrijving");
    win.show();
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("weg"));
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(e->text(), QStringLiteral("Artikel 1"));
    // Leaving writes pending input, so this also shows that Esc dropped the typing and did not
    // just repaint the old text.
    win.other->setFocus();
    EXPECT_EQ(env.value("Omschrijving"), QStringLiteral("Artikel 1"));
}

TEST(DBMemo, WrittenWhenTheRecordIsPosted)
{
    Env env(QStringLiteral("memo"));
    env.source->setAutoEdit(false);
    Window win;
    auto *m = win.add<controls::DBMemo>("EtiketDBMemo", env.source.get(), "Etiket");
    win.show();
    m->setFocus();
    // In browse state the memo takes no text. If the x got in, it would also turn up in the stored
    // value below.
    QTest::keyClicks(m, QStringLiteral("x"));
    EXPECT_TRUE(m->toPlainText().isEmpty());
    env.table->edit();
    QTest::keyClicks(m, QStringLiteral("regel 1"));
    QTest::keyClick(m, Qt::Key_Return);
    QTest::keyClicks(m, QStringLiteral("regel 2"));
    // The memo still has the focus, so posting has to fetch its text. The Return key is stored as
    // a single line feed.
    env.table->post();
    EXPECT_EQ(env.value("Etiket"), QStringLiteral("regel 1\nregel 2"));
}

TEST(DBComboBox, FixedListAndFreeText)
{
    Env env(QStringLiteral("combo"));
    env.source->setAutoEdit(false);
    Window win;
    // The first box takes only values from its list, while the second is made editable and accepts
    // other text as well.
    auto *btw = win.add<controls::DBComboBox>("ArtikelBTWDBComboBox", env.source.get(), "BTW");
    btw->addItems({QStringLiteral("H"), QStringLiteral("L"), QStringLiteral("N")});
    auto *eenheid = win.add<controls::DBComboBox>("ArtikelEenheidDBComboBox", env.source.get(), "Groep");
    eenheid->setEditable(true);
    eenheid->addItems({QStringLiteral("stuks"), QStringLiteral("gewicht")});
    win.show();
    env.table->first();
    EXPECT_EQ(btw->currentText(), QStringLiteral("H"));

    // Browsing: the list does not move.
    btw->setFocus();
    QTest::keyClick(btw, Qt::Key_Down);
    EXPECT_EQ(btw->currentText(), QStringLiteral("H"));

    env.table->edit();
    // The same key that did nothing while browsing now moves from H to L.
    QTest::keyClick(btw, Qt::Key_Down);
    EXPECT_EQ(btw->currentText(), QStringLiteral("L"));
    eenheid->setFocus();
    eenheid->lineEdit()->clear();
    // "doos" is not in the list, so this shows that free text is stored as typed.
    QTest::keyClicks(eenheid->lineEdit(), QStringLiteral("doos"));
    win.other->setFocus();
    env.table->post();
    EXPECT_EQ(env.value("BTW"), QStringLiteral("L"));
    EXPECT_EQ(env.value("Groep"), QStringLiteral("doos"));
}

TEST(DBComboBox, ItemsAddedAfterBindingShowTheStoredValue)
{
    Env env(QStringLiteral("combolater"));
    env.table->first();
    env.table->edit();
    // Neither value is the first in its list, H or "stuks", so a box that fell back to its first
    // item would be noticed.
    env.table->fieldByName(QStringLiteral("BTW")).setAsString(QStringLiteral("L"));
    env.table->fieldByName(QStringLiteral("Groep")).setAsString(QStringLiteral("doos"));
    env.table->post();
    env.table->first();
    Window win;
    auto *btw = win.add<controls::DBComboBox>("ArtikelBTWDBComboBox", env.source.get(), "BTW");
    auto *eenheid = win.add<controls::DBComboBox>("ArtikelEenheidDBComboBox", env.source.get(), "Groep");
    eenheid->setEditable(true);
    // Adding items makes the first one current; the record's value stays.
    btw->addItems({QStringLiteral("H"), QStringLiteral("L"), QStringLiteral("N")});
    eenheid->addItems({QStringLiteral("stuks"), QStringLiteral("doos")});
    win.show();
    EXPECT_EQ(btw->currentText(), QStringLiteral("L"));
    EXPECT_EQ(eenheid->currentText(), QStringLiteral("doos"));
    win.other->setFocus();
    // Automatic edit is left on here, so a box that took its own filling for user input would have
    // put the table into edit state.
    EXPECT_EQ(env.table->state(), db::DatasetState::Browse) << "showing is no change";
}

TEST(DBLookupComboBox, ShowsOneFieldAndStoresAnother)
{
    Env env(QStringLiteral("lookup"));
    db::Table groups(env.database.get(), QStringLiteral("artgpn.db"));
    groups.open();
    // The key goes into the article and the description is what the user sees, so a stored "GE"
    // must appear as "Gebak".
    for (auto [k, o] : {std::pair{"BR", "Brood"}, std::pair{"GE", "Gebak"}, std::pair{"KO", "Koek"}}) {
        groups.append();
        groups.fieldByName(QStringLiteral("Kode")).setAsString(QString::fromLatin1(k));
        groups.fieldByName(QStringLiteral("Omschrijving")).setAsString(QString::fromLatin1(o));
        groups.post();
    }
    // Puts the group table on "BR", which is not the article's group, so that a move made while
    // the list is read would show below.
    groups.first();
    db::DataSource groupsDS(&groups);
    env.table->edit();
    env.table->fieldByName(QStringLiteral("Groep")).setAsString(QStringLiteral("GE"));
    env.table->post();

    Window win;
    auto *box = win.add<controls::DBLookupComboBox>("ArtikelgroepenkodeDBComboBox", env.source.get(), "Groep");
    // The key field is matched with the value in Groep and the list field supplies the text, both
    // read through the list source.
    box->setKeyField(QStringLiteral("Kode"));
    box->setListField(QStringLiteral("Omschrijving"));
    box->setListSource(&groupsDS);
    win.show();
    EXPECT_EQ(box->currentText(), QStringLiteral("Gebak"));
    EXPECT_EQ(box->count(), 3);
    // Reading the list left the list's own table where it stood.
    EXPECT_EQ(groups.fieldByName(QStringLiteral("Kode")).asString(), QStringLiteral("BR"));

    env.source->setAutoEdit(false);
    box->setFocus();
    // While browsing without automatic edit the key must not move the box, or it would show a
    // group the record does not have.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->currentText(), QStringLiteral("Gebak"));
    env.table->edit();
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->currentText(), QStringLiteral("Koek"));
    // The new key is in the field right after the key press, with no leaving or posting in
    // between.
    EXPECT_EQ(env.value("Groep"), QStringLiteral("KO"));
    env.table->next();
    // A value without a match selects nothing; the previous record's group must not stay visible.
    EXPECT_EQ(box->currentIndex(), -1);  // article 2 has no group
}

TEST(DBCheckBox, TogglesOnlyAnEditableRecord)
{
    Env env(QStringLiteral("check"));
    env.source->setAutoEdit(false);
    Window win;
    auto *c = win.add<controls::DBCheckBox>("ActiefDBCheckBox", env.source.get(), "Actief");
    win.show();
    EXPECT_TRUE(c->isChecked());
    // The click goes to the left end, where the check mark is, because the middle of a wide check
    // box can lie outside the area that reacts.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
    EXPECT_TRUE(c->isChecked());
    // The field is checked as well as the box, since either could change without the other.
    EXPECT_TRUE(env.table->fieldByName(QStringLiteral("Actief")).asBoolean());
    env.table->edit();
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
    EXPECT_FALSE(c->isChecked());
    // The click reaches the field at once, before the record is posted.
    EXPECT_FALSE(env.table->fieldByName(QStringLiteral("Actief")).asBoolean());
    env.table->post();
    env.table->next();
    EXPECT_FALSE(c->isChecked());  // article 2
}

TEST(DBChoiceBox, OneLetterBoundToAField)
{
    Env env(QStringLiteral("choice"));
    Window win;
    auto *b = win.add<controls::DBChoiceBox>("KeuzeComboBox", env.source.get(), "BTW");
    // Replaces the choices, so that the letters match the values the field holds.
    b->setChoices({QStringLiteral("H"), QStringLiteral("L"), QStringLiteral("N")});
    win.show();
    EXPECT_EQ(b->currentText(), QStringLiteral("H"));
    b->setFocus();
    b->lineEdit()->selectAll();
    // The l replaces the selected H and becomes L, and the o and the w are dropped.
    QTest::keyClicks(b->lineEdit(), QStringLiteral("low"));
    EXPECT_EQ(b->currentText(), QStringLiteral("L"));
    // L is one of the choices, so the box can be left, and leaving is what stores it.
    win.other->setFocus();
    EXPECT_EQ(env.value("BTW"), QStringLiteral("L"));
}

TEST(DBLabelAndNavigator, ANewDataSourceReplacesTheOldOne)
{
    Env env(QStringLiteral("resource"));
    // A second table object with a record position of its own. It stands on the last record while
    // the first table is at the start, so the label tells which of the two is followed.
    db::Table other(env.database.get(), QStringLiteral("art.DB"));
    other.open();
    other.last();
    db::DataSource otherDS(&other);
    Window win;
    auto *l = win.add<controls::DBLabel>("DBText1", env.source.get(), "Omschrijving");
    auto *nav = new controls::DBNavigator;
    nav->setDataSource(env.source.get());
    win.layout->addWidget(nav);
    win.show();
    l->setDataSource(&otherDS);
    nav->setDataSource(&otherDS);
    EXPECT_EQ(l->text(), QStringLiteral("Artikel 3"));
    // On the last record there is nothing to go to, so a disabled Next shows that the navigator
    // has taken over the new table's position.
    EXPECT_FALSE(nav->button(controls::DBNavigator::Next)->isEnabled());
    env.table->next();  // the old source no longer reaches them
    EXPECT_EQ(l->text(), QStringLiteral("Artikel 3"));
    EXPECT_FALSE(nav->button(controls::DBNavigator::Next)->isEnabled());
    // The reverse check: a move in the new table does reach both controls.
    other.first();
    EXPECT_EQ(l->text(), QStringLiteral("Artikel 1"));
    EXPECT_TRUE(nav->button(controls::DBNavigator::Next)->isEnabled());
}

TEST(DBLabelAndNavigator, FollowTheRecord)
{
    Env env(QStringLiteral("nav"));
    Window win;
    auto *l = win.add<controls::DBLabel>("DBText1", env.source.get(), "Omschrijving");
    auto *nav = new controls::DBNavigator;
    nav->setObjectName(QStringLiteral("ArtikelDBNavigator"));
    nav->setDataSource(env.source.get());
    win.layout->addWidget(nav);
    win.show();
    auto *first = nav->findChild<QToolButton *>(QStringLiteral("FirstButton"));
    auto *prior = nav->findChild<QToolButton *>(QStringLiteral("PriorButton"));
    auto *next = nav->findChild<QToolButton *>(QStringLiteral("NextButton"));
    auto *last = nav->findChild<QToolButton *>(QStringLiteral("LastButton"));
    EXPECT_EQ(l->text(), QStringLiteral("Artikel 1"));
    // On the first record both ways back are closed. Further down, the last record closes the two
    // ways forward in the same manner.
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(prior->isEnabled());
    EXPECT_TRUE(next->isEnabled());

    QList<int> clicks;
    // Records which button each signal names, so that the order of the clicks can be compared at
    // the end.
    QObject::connect(nav, &controls::DBNavigator::clicked, [&](controls::DBNavigator::Button b) { clicks << b; });
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(l->text(), QStringLiteral("Artikel 2"));
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_EQ(l->text(), QStringLiteral("Artikel 3"));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(last->isEnabled());
    EXPECT_TRUE(prior->isEnabled());
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(l->text(), QStringLiteral("Artikel 1"));
    // The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(clicks, (QList<int>{controls::DBNavigator::Next, controls::DBNavigator::Last,
                                  controls::DBNavigator::First}));

    // Disabled while the window edits.
    nav->setEnabled(false);
    // Calls the navigator directly, past its buttons, so the disabled state has to be respected
    // here as well. Otherwise the label would show "Artikel 2".
    nav->btnClick(controls::DBNavigator::Next);
    EXPECT_EQ(l->text(), QStringLiteral("Artikel 1"));
}

} // namespace
